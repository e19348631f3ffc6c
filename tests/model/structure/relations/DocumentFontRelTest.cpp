/*
 * Checks how a document shares its fonts: acquiring looks for one with the same face, size and
 * style and counts a further reference, or links a new one, and the last release takes the font
 * out of the document. The tests also cover undo of these changes, finding a like font in another
 * document, and the copy made for part extraction. A recording port stands in for the drawing
 * surface, so the port calls can be counted and read back.
 */
#include "model/structure/relations/DocumentFontRel.h"
#include "model/marks/TextFixture.h"
#include "model/structure/document/ExtractionPools.h"
#include "model/structure/relations/RelationObjects.h"
#include "support/RecordingPort.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class DocumentFontRelTest : public TextFixture {
public:
    void SetUp() override {
        TextFixture::SetUp();
        document = New<Document>();
    }
    // Leaves out what a test does not care about: size 189, style 0 and, when no document is
    // given, the fixture's own.
    ZunaFont* Acquire(const char* face, int32_t size = 189, int8_t style = 0, Document* in = nullptr) {
        return DocumentFontRel::AcquireFont(&port, in ? in : document, face, size, style);
    }
    std::vector<ZunaFont*> Fonts(Document* of = nullptr) {
        return ChildrenOf<DocumentFontRel>(of ? of : document);
    }

    RecordingPort port;
    Document* document = nullptr;
};

} // namespace

TEST_F(DocumentFontRelTest, SameFaceSizeAndStyleShareOneFontUntilTheLastRelease) {
    // Read before the first font is acquired, so the comparison at the end covers what the font
    // and its link took from the pool.
    const uint32_t freeBytes = Pool().FreeBytes();
    ZunaFont* first = Acquire("Times New Roman");
    ZunaFont* second = Acquire("Times New Roman");
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->GetRefCount(), 2);
    EXPECT_EQ(Fonts(), std::vector<ZunaFont*>{first});
    EXPECT_LE(port.CallsNamed("NewFont").size(), 1u) << "one shared port font per face";

    DocumentFontRel::ReleaseFont(first);
    // The first release only lowers the count from 2 to 1; the font must stay linked because the
    // second holder still uses it.
    EXPECT_EQ(Fonts(), std::vector<ZunaFont*>{first});
    EXPECT_EQ(first->GetRefCount(), 1);
    DocumentFontRel::ReleaseFont(second);
    EXPECT_TRUE(Fonts().empty());
    EXPECT_EQ(Pool().FreeBytes(), freeBytes);
}

// Each case differs from the base in one respect only. The face is compared whole and by case, so
// "arial", "Arial " with its blank and "Aria" are all different faces, and size 190 is not rounded
// to 189.
TEST_F(DocumentFontRelTest, AFontDifferingInFaceSizeOrStyleIsANewOne) {
    ZunaFont* base = Acquire("Arial", 189, 0);
    struct Case {
        const char* face;
        int32_t size;
        int8_t style;
    } cases[] = {
        {"arial", 189, 0}, {"Arial ", 189, 0}, {"Aria", 189, 0}, {"Arial", 190, 0}, {"Arial", 189, 1}};
    std::vector<ZunaFont*> expected{base};
    for (const Case& c : cases) {
        ZunaFont* font = Acquire(c.face, c.size, c.style);
        EXPECT_NE(font, base) << c.face << " " << c.size << " " << int(c.style);
        EXPECT_EQ(font->GetRefCount(), 1);
        expected.push_back(font);
    }
    EXPECT_EQ(Fonts(), expected);
    // The match is found although five other fonts were added since, and its count rises to 2.
    EXPECT_EQ(Acquire("Arial", 189, 0), base);
    EXPECT_EQ(base->GetRefCount(), 2);
}

TEST_F(DocumentFontRelTest, AcquireLikeFindsOrMakesTheSameFontInAnotherDocument) {
    Document* other = New<Document>();
    ZunaFont* source = Acquire("Courier New", 250, 2);
    // Face, size and style are taken from the source, but the search runs in the other document,
    // so fonts are not shared between documents. The source gains no reference, as its count of 1
    // shows at the end.
    ZunaFont* copy = DocumentFontRel::AcquireLike(&port, other, source);
    EXPECT_NE(copy, source);
    EXPECT_EQ(Fonts(other), std::vector<ZunaFont*>{copy});
    EXPECT_EQ(copy->GetFace(), "Courier New");
    EXPECT_EQ(DocumentFontRel::GetSize(copy), 250);
    EXPECT_EQ(DocumentFontRel::GetStyle(copy), 2);
    EXPECT_EQ(DocumentFontRel::AcquireLike(&port, other, source), copy);
    EXPECT_EQ(copy->GetRefCount(), 2);
    EXPECT_EQ(source->GetRefCount(), 1);
}

TEST_F(DocumentFontRelTest, UndoTakesBackAnAcquisitionAndALastRelease) {
    ZunaFont* font = nullptr;
    Step([&] { font = Acquire("Brunatelo"); });
    MemoryManager::Instance()->Undo();
    EXPECT_TRUE(Fonts().empty());
    MemoryManager::Instance()->Redo();
    // Redo brings the font back at its old address, so the pointer kept from before the undo can
    // be used again.
    EXPECT_EQ(Fonts(), std::vector<ZunaFont*>{font});

    // The count is 1 here, so this release unlinks the font. Undo has to restore the link, the
    // count and the face together.
    Step([&] { DocumentFontRel::ReleaseFont(font); });
    EXPECT_TRUE(Fonts().empty());
    MemoryManager::Instance()->Undo();
    EXPECT_EQ(Fonts(), std::vector<ZunaFont*>{font});
    EXPECT_EQ(font->GetRefCount(), 1);
    EXPECT_EQ(font->GetFace(), "Brunatelo");
    // Emptying the log makes its first entry the call that SelectInPort causes, and not one from
    // the acquisition.
    port.Clear();
    font->SelectInPort(&port, 100); // the run-time font came back with the record and is still alive
    EXPECT_EQ(port.Log().front(), "SetFont(\"Brunatelo\")");
}

TEST_F(DocumentFontRelTest, SetSizeIsUndone) {
    ZunaFont* font = Acquire("Arial", 100);
    // The change runs in a step of its own, so Undo takes back the size and leaves the earlier
    // acquisition in place.
    Step([&] { DocumentFontRel::SetSize(font, 120); });
    EXPECT_EQ(DocumentFontRel::GetSize(font), 120);
    MemoryManager::Instance()->Undo();
    EXPECT_EQ(DocumentFontRel::GetSize(font), 100);
}

TEST_F(DocumentFontRelTest, ReleasingNoFontStops) {
    EXPECT_DEATH(DocumentFontRel::ReleaseFont(nullptr), AssertionText("font", "DocumentFontRel", 41));
}

// Part extraction copies a document's fonts into its own pool: the copy has
// the face, size and style, no document and no reference, and the source's
// pool is current again afterwards, recording as before.
TEST_F(DocumentFontRelTest, AFontIsCopiedIntoTheExtractionPoolUnlinkedAndUncounted) {
    ZunaFont* font = Acquire("Courier New", 240, 2);
    NewMemoryPool* saved = &Pool();
    NewMemoryPool* extraction = MemoryManager::Instance()->NewPool(0);
    // The source's pool is made current again after the new pool is created, so the later check
    // compares with a known state: CopyForExtraction must switch to the other pool and back by
    // itself.
    MemoryManager::Instance()->SetCurrentPool(saved);
    SetExtractionPools(saved, extraction);
    ZunaFont* copy = DocumentFontRel::CopyForExtraction(&port, font);
    // The pair is global, so it is cleared as soon as the copy is made; other tests count on no
    // extraction pools being set.
    SetExtractionPools(nullptr, nullptr);

    ASSERT_NE(copy, nullptr);
    // BlockOf tells whether an address belongs to a pool. Asking both pools shows that the copy
    // lies in the extraction pool and not in the source's.
    EXPECT_NE(extraction->BlockOf(copy), nullptr);
    EXPECT_EQ(saved->BlockOf(copy), nullptr);
    EXPECT_EQ(&Pool(), saved);
    EXPECT_TRUE(saved->UndoEnabled());
    EXPECT_EQ(copy->GetFace(), "Courier New");
    EXPECT_EQ(copy->GetSize(), 240);
    EXPECT_EQ(copy->GetStyle(), 2);
    EXPECT_EQ(copy->GetRefCount(), 0);
    EXPECT_EQ(copy->_document.Source(), nullptr);
    EXPECT_EQ(Fonts(), std::vector<ZunaFont*>{font});
    EXPECT_EQ(copy->RunTimeFont(), font->RunTimeFont()) << "the face's shared port font";
}

// A font made directly has no face until one is given, and null is the regular answer for it. A
// caller of CopyForExtraction has to expect that.
TEST_F(DocumentFontRelTest, AFontWithoutAFaceIsNotCopied) {
    // No extraction pools are set: a copy would stop the program.
    EXPECT_EQ(DocumentFontRel::CopyForExtraction(&port, New<ZunaFont>()), nullptr);
}
