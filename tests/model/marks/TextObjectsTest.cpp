// Texts on pages and staves: their records, lines, drawing, rectangles and
// hit tests, copies into another document, deletion with their fonts and
// anchors, and damaged texts (long words, a final carriage return, no font).
#include "TextScoreFixture.h"
#include "model/notes/Pause.h"
#include "model/notes/StaffSymbolPlace.h"
#include "model/structure/contexts/StaffMeasureSymbolContext.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/RelationRoles.h"
#include "store/PersistentClasses.h"
#include "support/PersistentFrameChecks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class TextObjectsTest : public TextScoreFixture {
protected:
    void SetUp() override {
        TextScoreFixture::SetUp();
        // The recording port draws no glyph: its texts are laid out from
        // their ascent alone, with no ink beyond it.
        port.charBounds = Rect{0, 0, 0, 0};
    }
    int32_t Ox() const { return ThePage()->GetLeftMargin(); }
    int32_t Oy() const { return ThePage()->GetTopMargin(); }
    std::vector<MarkText*> Anchors(MeasureStaffText* text) {
        std::vector<MarkText*> anchors;
        for (MarkText* anchor : Children<MeasureStaffTextMarkTextRel>(text))
            anchors.push_back(anchor);
        return anchors;
    }
};

TEST_F(TextObjectsTest, ClassesAreRegisteredWithTheirRecordsPointersAndSwaps) {
    const RecordCase cases[] = {
        {GenericText::Record, "GenericText", 14, 92, {4, 8}, {Word32(4), Word32(8)}, {0}},
        {PageText::Record,
         "PageText",
         32,
         101,
         {4, 8, 20},
         {Word32(4), Word32(8), Word32(20), Word32(24), Word32(28)},
         {0}},
        {MeasureStaffText::Record,
         "MeasureStaffText",
         36,
         93,
         {4, 8, 20, 24},
         {Word32(4), Word32(8), Word32(20), Word32(24), Word32(28), Word32(32)},
         {0}},
        {MarkText::Record,
         "MarkText",
         20,
         96,
         {4, 8, 12, 16},
         {Word32(4), Word32(8), Word32(12), Word32(16)},
         {0}},
    };
    for (const RecordCase& c : cases)
        ExpectRecord(c);
}

// A carriage return ends a line; only a line feed right after it goes with
// it; the text's end closes the last line, empty after a final return.
TEST_F(TextObjectsTest, ALineEndsAtACarriageReturnAndItsLineFeed) {
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {""}},
        {"Allegro", {"Allegro"}},
        {"Allegro\r\nma non troppo", {"Allegro", "ma non troppo"}},
        {"a\rb", {"a", "b"}},
        {"a\r", {"a", ""}},
        {"a\r\n", {"a", ""}},
        {"a\n\rb", {"a\n", "b"}},
        {"\r\r\n\r", {"", "", "", ""}},
        {"a\r\rb", {"a", "", "b"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GenericText::Lines(c.text), c.lines) << c.text;
}

// A text of two lines: the second h + 100 lower, the line feed not drawn;
// the rectangle reaches one text height below the last baseline and is hit
// only strictly inside.
TEST_F(TextObjectsTest, APageTextDrawsItsLinesFromThePagesTextOrigin) {
    PageText* text = OnPage(10, 20, "Sonata\r\nOp. 7");
    port.Clear();
    text->Draw(&port, nullptr, false);
    EXPECT_EQ(port.CallsNamed("SetOrigin").front().args, (std::vector<long long>{-Ox(), -Oy()}));
    EXPECT_EQ(port.CallsNamed("SetOrigin").back().args, (std::vector<long long>{0, 0}));
    EXPECT_EQ(port.CallsNamed("SetTextSize").at(0).args, std::vector<long long>{120});
    EXPECT_EQ(Strings(), (std::vector<Drawn>{{"Sonata", 10, 20}, {"Op. 7", 10, 20 + kAscent + 100}}));

    const Rect r{10 + Ox(), 20 - kAscent + Oy(), 10 + 60 + Ox(), 20 + kAscent + (kAscent + 100) + Oy()};
    EXPECT_EQ(Filed(text), r);
    EXPECT_EQ(text->PageRect(&port), r);
    EXPECT_TRUE(text->HitTest(&port, nullptr, r.left + 1, r.top + 1));
    EXPECT_FALSE(text->HitTest(&port, nullptr, r.left, r.top + 1));
    EXPECT_FALSE(text->HitTest(&port, nullptr, r.left + 1, r.bottom));
    EXPECT_FALSE(text->IntersectsRegion(&port, nullptr, nullptr));

    // One line of four characters at (10, 20): {10, 12, 50, 28} from the origin.
    PageText* one = OnPage(10, 20, "abcd");
    EXPECT_EQ(Filed(one), (Rect{10 + Ox(), 12 + Oy(), 50 + Ox(), 28 + Oy()}));
    EXPECT_EQ(one->GetText(), "abcd");
    EXPECT_EQ(one->GetFont()->GetSize(), 120);
    Point at{0, 0};
    one->GetPosition(at);
    EXPECT_EQ(at, (Point{10, 20}));
}

// In a measure of left 100, width 1100, header 100 on a staff with top 300
// and line space 10, stored (500, -2000) puts the first baseline at (700,
// 280); the font's size is read in hundredths of the line space.
TEST_F(TextObjectsTest, AStaffTextStandsInItsMeasureAtItsLineSpace) {
    MeasureStaffText* text = OnStaff(1, 500, -2000, "dolce\rcantabile");
    port.Clear();
    text->DrawAt(&port, 100, 1100, 100, 300, 10);
    EXPECT_EQ(port.CallsNamed("SetTextSize").at(0).args, std::vector<long long>{12});
    EXPECT_EQ(Strings(), (std::vector<Drawn>{{"dolce", 700, 280}, {"cantabile", 700, 280 + kAscent + 100}}));

    port.Clear();
    text->Draw(&port, ThePage(), false);
    const StaffSymbolPlace place(&port, text);
    const int32_t x = place.X(500), y = place.Y(-2000);
    EXPECT_EQ(port.CallsNamed("SetOrigin").front().args,
              (std::vector<long long>{place.originH, place.originV}));
    EXPECT_EQ(Strings(), (std::vector<Drawn>{{"dolce", x, y}, {"cantabile", x, y + kAscent + 100}}));
    const Rect r = Filed(text);
    EXPECT_EQ(r, (Rect{x - Dh(), y - kAscent - Dv(), x + 90 - Dh(), y + kAscent + kAscent + 100 - Dv()}));
    EXPECT_TRUE(text->HitTest(&port, ThePage(), r.left + 1, r.bottom - 1));
    EXPECT_FALSE(text->HitTest(&port, ThePage(), r.right, r.bottom - 1));
    EXPECT_FALSE(text->IntersectsRegion(&port, ThePage(), nullptr));

    // Asked for another page it draws nothing; its staff-measure slots answer its values.
    port.Clear();
    text->Draw(&port, nullptr, false);
    EXPECT_TRUE(Strings().empty());
    Point offset{0, 0};
    text->GetOffset(offset);
    EXPECT_EQ(offset, (Point{500, -2000}));
    EXPECT_EQ(text->GetGlyph(), nullptr);
    EXPECT_EQ(text->GetScale(), 100);
    EXPECT_EQ(text->GetText(), "dolce\rcantabile");
}

// Copies never share the source's text object or font: the font is taken in
// the destination by face, size and style. A staff text with two anchors
// gives a copy with one, linked to the copy only.
TEST_F(TextObjectsTest, CopiesTakeTheirFontInTheDestinationDocument) {
    Document* other = OtherDocument();
    PageText* title = OnPage(100, 200, "Sonatina", Font(300, 1));
    MeasureStaffText* text = OnStaff(0, 250, -1500, "espressivo");
    auto* second = new MarkText();
    MeasureStaffTextMarkTextRel::Link(text, second);
    AllStaffMarkTextRel::Link(score->PianoGroup(), second);

    PageText* titleCopy = title->CloneToDocument(&port, other);
    ASSERT_NE(titleCopy->GetFont(), title->GetFont());
    EXPECT_EQ(titleCopy->GetFont(), DocumentFontRel::FindFont(other, kFace, 300, 1));
    EXPECT_EQ(titleCopy->GetFont()->GetRefCount(), 1);
    EXPECT_EQ(titleCopy->GetText(), "Sonatina");
    Point at{0, 0};
    titleCopy->GetPosition(at);
    EXPECT_EQ(at, (Point{100, 200}));

    const MeasureStaffCrd target(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    auto* textCopy = dynamic_cast<MeasureStaffText*>(text->CloneToDocument(&port, other, target));
    ASSERT_NE(textCopy, nullptr);
    EXPECT_EQ(textCopy->GetFont(), DocumentFontRel::FindFont(other, kFace, 120, 0));
    EXPECT_EQ(textCopy->GetText(), "espressivo");
    ASSERT_EQ(Anchors(textCopy).size(), 1u);
    EXPECT_EQ(AllStaffMarkTextRel::GetAllStaff(Anchors(textCopy)[0]), nullptr);
    Point offset{0, 0};
    textCopy->GetOffset(offset);
    EXPECT_EQ(offset, (Point{250, -1500}));

    // Paste copies into the destination of the current copy between documents.
    SetSymbolCopyDocuments(Doc(), other);
    PageText* pasted = title->Clone(&port);
    MeasureStaffText* pastedText = text->Clone(&port);
    EXPECT_EQ(pasted->GetFont(), titleCopy->GetFont());
    EXPECT_EQ(titleCopy->GetFont()->GetRefCount(), 2);
    EXPECT_EQ(pastedText->GetFont(), textCopy->GetFont());
    EXPECT_EQ(title->GetFont()->GetRefCount(), 1);
}

// Deleting a text gives back its font (the last reference deletes it) and
// its words; a staff text's anchors go first. Undo brings everything back.
TEST_F(TextObjectsTest, DeletingATextGivesBackItsFontAndAnchors) {
    PageText* title = OnPage(100, 200, "Sonatina", Font(300, 1));
    MeasureStaffText* text = OnStaff(0, 250, -1500, "espressivo");
    ZunaFont* shared = text->GetFont();
    const int32_t count = shared->GetRefCount();
    Manager().BeginEdit();
    PagePageTextRel::Unlink(title);
    delete title;
    text->DeleteAnchors();
    MeasureStaffMeasStaffSymRel::Unlink(text);
    delete text;
    Manager().EndEdit();
    EXPECT_EQ(DocumentFontRel::FindFont(Doc(), kFace, 300, 1), nullptr);
    EXPECT_EQ(HoldersOf(shared), count - 1);
    EXPECT_TRUE(Children<AllStaffMarkTextRel>(score->ViolinGroup()).begin() ==
                Children<AllStaffMarkTextRel>(score->ViolinGroup()).end());
    Manager().Undo();
    EXPECT_EQ(shared->GetRefCount(), count);
    ASSERT_NE(DocumentFontRel::FindFont(Doc(), kFace, 300, 1), nullptr);
    EXPECT_EQ(DocumentFontRel::FindFont(Doc(), kFace, 300, 1)->GetRefCount(), 1);
    EXPECT_EQ(title->GetText(), "Sonatina");
    EXPECT_EQ(Anchors(text).size(), 1u);
}

TEST_F(TextObjectsTest, PositionSettersAreUndone) {
    PageText* title = OnPage(100, 200, "Sonatina");
    MeasureStaffText* text = OnStaff(0, 250, -1500, "espressivo");
    Manager().BeginEdit();
    title->SetPosition(1, 2);
    text->SetOffset(3, 4);
    Manager().EndEdit();
    Manager().Undo();
    Point at{0, 0}, offset{0, 0};
    title->GetPosition(at);
    text->GetOffset(offset);
    EXPECT_EQ(at, (Point{100, 200}));
    EXPECT_EQ(offset, (Point{250, -1500}));
}

// Words of any length are drawn whole from where they lie; a final carriage
// return ends a line and reads nothing past the words.
TEST_F(TextObjectsTest, LongWordsAndAFinalCarriageReturnAreDrawnWhole) {
    const std::string longLine(1000, 'x');
    const std::string manyLines = std::string(300, 'a') + "\r\n" + std::string(300, 'b');
    for (const std::string& words : {longLine, manyLines, std::string("fine\r")}) {
        SCOPED_TRACE(words.size());
        PageText* text = OnPage(0, 0, words.c_str());
        port.Clear();
        text->Draw(&port, nullptr, false);
        std::string drawn;
        for (const Drawn& line : Strings())
            drawn += line.text;
        std::string expected;
        for (const std::string& line : GenericText::Lines(words))
            expected += line;
        EXPECT_EQ(drawn, expected);
        const Rect r = Filed(text);
        const auto breaks = static_cast<int32_t>(GenericText::Lines(words).size()) - 1;
        EXPECT_EQ(r.bottom - r.top, 2 * kAscent + breaks * (kAscent + 100));
    }
}

// A text whose font or text object is missing (a damaged file) draws
// nothing, files no rectangle and is never hit.
TEST_F(TextObjectsTest, ATextWithoutFontOrTextObjectDrawsNothing) {
    auto* fontless = new PageText(new GenericText(nullptr, "Titre"), 10, 20);
    PagePageTextRel::Link(ThePage(), fontless);
    auto* empty = new PageText(nullptr, 10, 20);
    PagePageTextRel::Link(ThePage(), empty);
    auto* staffText = new MeasureStaffText(new GenericText(nullptr, "dolce"), 0, 0);
    MeasureStaffMeasStaffSymRel::InsertOrdered(Cell(0), staffText);
    port.Clear();
    for (DrawPatch* object : std::vector<DrawPatch*>{fontless, empty, staffText}) {
        object->Draw(&port, ThePage(), false);
        EXPECT_TRUE(Filed(object).EmptyRect());
        EXPECT_FALSE(object->HitTest(&port, ThePage(), 15, 15));
    }
    EXPECT_TRUE(Strings().empty());
    EXPECT_EQ(fontless->GetFont(), nullptr);
    EXPECT_EQ(empty->GetText(), "");
    // Copies of them copy what there is.
    EXPECT_EQ(fontless->CloneToDocument(&port, Doc())->GetText(), "Titre");
    EXPECT_EQ(empty->CloneToDocument(&port, Doc())->GetFont(), nullptr);
}

// Every text class in one score: checked, saved and reloaded byte for byte.
TEST_F(TextObjectsTest, AScoreOfTextsLyricsAndSymbolsIsSavedAndReloadedByteForByte) {
    OnPage(2000, 300, "Sonatina\r\nfor violin and piano");
    OnStaff(0, 100, -1500, "dolce\rcantabile");
    ChordSpec spec;
    Lyric(ScoreBuilder::ChordOf(score->Chord(&port, MeasureAt(1), spec)), "Glo-");
    RestSpec rest;
    Lyric(score->Rest(&port, MeasureAt(2), rest), "ah\roh", 20, 900);
    Symbol(3, "_Pedale_", 100, 6000, 2);
    EXPECT_EQ(DocumentCheck::FirstFault(Pool()), nullptr);

    const std::vector<uint8_t> saved = SaveBytes();
    ASSERT_EQ(LoadBytes(saved), LoadResult::Loaded);
    EXPECT_EQ(DocumentCheck::FirstFault(Pool()), nullptr);
    EXPECT_EQ(SaveBytes(), saved);
}

// A text object whose words or font lead to another kind of object, or a
// lyric whose text object does, is a damaged document.
TEST_F(TextObjectsTest, TextPointersThatLeadElsewhereAreFaults) {
    for (int damage = 0; damage < 3; ++damage) {
        SCOPED_TRACE(damage);
        Manager().NewPool(0);
        MemoryManager::ResumeRecording();
        score.emplace().Pages({1}).AllPreferences(&port).Staves(&port).Measures(1);
        PageText* text = OnPage(0, 0, "Titre");
        GenericText* words = text->GetGenericText();
        // The font or the words of the text object made the page text; the page text's text object its font.
        void* wrong = damage == 2 ? static_cast<void*>(text->GetFont()) : static_cast<void*>(text);
        auto* bytes =
            reinterpret_cast<char*>(damage == 2 ? static_cast<void*>(text) : static_cast<void*>(words));
        const int32_t offset = damage == 0 ? 4 : damage == 1 ? 8 : 20;
        void* kept = nullptr;
        std::memcpy(&kept, bytes + offset, sizeof kept);
        std::memcpy(bytes + offset, &wrong, sizeof wrong);
        EXPECT_NE(DocumentCheck::FirstFault(Pool()), nullptr);
        std::memcpy(bytes + offset, &kept, sizeof kept);
        EXPECT_EQ(DocumentCheck::FirstFault(Pool()), nullptr);
    }
}

} // namespace
