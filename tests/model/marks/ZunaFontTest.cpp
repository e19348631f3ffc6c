#include "model/marks/ZunaFont.h"
#include "TextFixture.h"
#include "port/WinFont.h"
#include "port/WinPort.h"
#include "store/PersistentClasses.h"
#include "support/PersistentFrameChecks.h"
#include "support/RecordingPort.h"
#include "support/Surface.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class ZunaFontTest : public TextFixture {
public:
    ZunaFont* NewFont(const char* face, int32_t size, int8_t style) {
        ZunaFont* font = new ZunaFont(face, size, style, &port);
        port.Clear();
        return font;
    }
    static const char* FaceOf(const WFont* font) { return dynamic_cast<const WinFont*>(font)->FaceName(); }
    static Administrator& Creator() { return *ZunaFont::Record.Creator(); }

    RecordingPort port;
};

// A window port on a surface, 1500 page units to 72 pixels at zoom 100.
struct SurfacePort : Surface {
    SurfacePort() : Surface(300, 200), port(nullptr, 1500, 1500, 72, 72) {
        TestApplication();
        port._zoomRatio = 100;
        port.SetHDC(&dc);
    }
    WinPort port;
};

} // namespace

// The port makes a face's font only on the first use of the face in the
// program, so the test takes a face that no other test of the program uses:
// it passes whatever ran before it in the same process.
TEST_F(ZunaFontTest, ConstructionCopiesTheFaceAndMakesTheRunTimeFontAtOnce) {
    const char* const face = "Zuna Construction Test Face";
    ZunaFont* font = new ZunaFont(face, 189, 2, &port);
    EXPECT_EQ(port.Log(), std::vector<std::string>{"NewFont(\"" + std::string(face) + "\")"});
    EXPECT_EQ(font->GetFace(), face);
    EXPECT_EQ(font->GetSize(), 189);
    EXPECT_EQ(font->GetStyle(), 2);
    EXPECT_EQ(font->GetRefCount(), 0);
    EXPECT_STREQ(FaceOf(font->RunTimeFont()), face);
    EXPECT_FALSE(font->_document.IsLinked());
    delete font;
}

TEST_F(ZunaFontTest, SelectInPortScalesTheSizeByThePercentage) {
    struct Case {
        int32_t size;
        int8_t style;
        int32_t percentage;
        int32_t textSize;
    } cases[] = {
        {12, 0, 150, 18},
        {12, 1, 33, 3}, // trunc(3.96)
        {189, 2, 100, 189},
        {150, 0, 400, 600}, // a text inside a staff of line space 400
        {-12, -1, 150, -18},
        {12, 0, 0, 0},
        {2000000000, 0, 400, ZunaFont::kMaxTextSize}, // a damaged size stops at the page's range
        {-2000000000, 0, 400, -ZunaFont::kMaxTextSize},
    };
    for (const Case& c : cases) {
        ZunaFont* font = NewFont("Courier New", c.size, c.style);
        font->SelectInPort(&port, c.percentage);
        EXPECT_EQ(port.Log(), (std::vector<std::string>{"SetFont(\"Courier New\")",
                                                        "SetTextSize(" + std::to_string(c.textSize) + ")",
                                                        "SetTextStyle(" + std::to_string(c.style) + ")"}))
            << c.size << " " << c.percentage;
        delete font;
    }
}

// The run-time font is the face's one shared port font, made on the first use
// of the face in the program and taken again afterwards.
TEST_F(ZunaFontTest, SelectInPortTakesTheSharedFontOfAMissingRunTimeFont) {
    ZunaFont* font = NewFont("Courier New", 100, 0);
    WFont* shared = font->RunTimeFont();
    ASSERT_NE(shared, nullptr);
    font->_font = nullptr;
    port.Clear();
    font->SelectInPort(&port, 100);
    EXPECT_EQ(font->RunTimeFont(), shared);
    EXPECT_EQ(port.Log(),
              (std::vector<std::string>{"SetFont(\"Courier New\")", "SetTextSize(100)", "SetTextStyle(0)"}));
    delete font;
}

TEST_F(ZunaFontTest, SettersTouchAndDeletionFreesTheFace) {
    const uint32_t freeBytes = Pool().FreeBytes();
    ZunaFont* font = NewFont("Courier New", 100, 0);
    Step([&] {
        font->SetSize(250);
        font->SetRefCount(3);
    });
    MemoryManager::Instance()->Undo();
    EXPECT_EQ(font->GetSize(), 100);
    EXPECT_EQ(font->GetRefCount(), 0);
    delete font;
    EXPECT_EQ(Pool().FreeBytes(), freeBytes);
}

// As after a load: the virtual-table word and the run-time font hold values
// of another run; slot 2 and then slot 1 make the font whole again with the
// face's shared port font, and slot 5 takes it the same way.
TEST_F(ZunaFontTest, CreatorSlotsRebuildALoadedFont) {
    ZunaFont* font = NewFont("Varentolo", 189, 1);
    WFont* made = font->RunTimeFont();
    std::vector<uint8_t> before(34);
    std::memcpy(before.data(), font, 34);
    std::memset(reinterpret_cast<char*>(font), 0xEE, 4);
    std::memset(reinterpret_cast<char*>(font) + 26, 0xEE, 4);

    Creator().RestoreVirtualTables(font);
    Creator().AfterLoad(font);
    WFont* loaded = font->RunTimeFont();
    ASSERT_NE(loaded, nullptr);
    EXPECT_STREQ(FaceOf(loaded), "Varentolo");
    std::vector<uint8_t> after(34);
    std::memcpy(after.data(), font, 34);
    std::memcpy(before.data() + 26, after.data() + 26, 4); // only the run-time font differs
    EXPECT_EQ(after, before);

    EXPECT_EQ(loaded, made); // the same shared font: a save after a reload writes the same word
    Creator().Slot5(font);
    EXPECT_EQ(font->RunTimeFont(), loaded);
    EXPECT_STREQ(FaceOf(font->RunTimeFont()), "Varentolo");
    EXPECT_TRUE(port.Calls().empty()) << "no port is needed after a load";
    delete font;
}

// A face read from a damaged file: no terminating 0 in its block, or no face at all.
TEST_F(ZunaFontTest, ADamagedFaceGivesABoundedRunTimeFont) {
    ZunaFont* font = NewFont("Arial", 100, 0);
    char* text = font->_face->_text;
    const uint32_t size = BlockSize(text);
    std::memset(text, 'q', size);
    Creator().AfterLoad(font);
    EXPECT_EQ(std::string(FaceOf(font->RunTimeFont())), std::string(size, 'q'));
    delete font;

    ZunaFont* faceless = NewFont("Arial", 100, 0);
    delete faceless->_face;
    faceless->_face = nullptr;
    Creator().AfterLoad(faceless);
    EXPECT_STREQ(FaceOf(faceless->RunTimeFont()), "");
    faceless->_font = nullptr;
    faceless->SelectInPort(&port, 100);
    ASSERT_NE(faceless->RunTimeFont(), nullptr);
    EXPECT_STREQ(FaceOf(faceless->RunTimeFont()), "");
    delete faceless;
}

TEST_F(ZunaFontTest, FrameRecordAndCreator) {
    EXPECT_STREQ(ZunaFont::Record.Name(), "ZunaFont");
    EXPECT_EQ(ZunaFont::Record.Size(), 34);
    const PointerFieldList& pointers = *ZunaFont::Record.PointerFields();
    std::vector<int32_t> offsets;
    for (int i = 0; i < pointers.Size(); ++i)
        offsets.push_back(pointers.At(i));
    EXPECT_EQ(offsets, (std::vector<int32_t>{4, 8, 12, 16}));
    EXPECT_EQ(BuiltRecordFor(12), &ZunaFont::Record);
    EXPECT_EQ(BytesWrittenByRestore(Creator(), 34), WordBytes({0}));

    const std::vector<uint8_t> swapped = ExpectedSwapImage(
        34, {Word32(4), Word32(8), Word32(12), Word32(16), Word32(20), Word32(26), Word32(30)});
    EXPECT_EQ(SwappedImage(Creator(), 34), swapped);
    std::vector<uint8_t> twice = swapped;
    Creator().SwapBytes(twice.data());
    EXPECT_EQ(twice, ExpectedSwapImage(34, {}));
    EXPECT_EQ(Creator().Slot0(nullptr), 0);
    Creator().AfterLoad(nullptr);
    Creator().Slot5(nullptr);
}

// On a real surface: selecting a font draws exactly as naming its face, size
// and style on the port does, for text and for music-font characters.
TEST_F(ZunaFontTest, SelectInPortDrawsAsTheFaceSizeAndStyleDo) {
    struct Case {
        const char* face;
        int32_t size;
        int8_t style;
        int32_t percentage;
        int32_t textSize;
        unsigned char music; // a character of the music font, or 0 for a text
    } cases[] = {
        {"DejaVu Sans", 600, 0, 100, 600, 0}, {"DejaVu Sans", 300, 1, 200, 600, 0},
        {"DejaVu Sans", 600, 2, 50, 300, 0},  {"Brunatelo", 189, 0, 400, 756, 38},
        {"Varentolo", 600, 0, 200, 1200, 87},
    };
    for (const Case& c : cases) {
        SurfacePort selected, named;
        ZunaFont* font = new ZunaFont(c.face, c.size, c.style, &selected.port);
        font->SelectInPort(&selected.port, c.percentage);
        named.port.SetFontName(c.face);
        named.port.SetTextSize(c.textSize);
        named.port.SetTextStyle(c.style);
        for (SurfacePort* s : {&selected, &named}) {
            if (c.music)
                s->port.DrawChar(c.music, 1500, 3000, 'l');
            else
                s->port.DrawString("Hg", 750, 3000);
        }
        EXPECT_GT(selected.InkCount(), 20) << c.face;
        EXPECT_EQ(selected.image, named.image) << c.face << " " << c.size;
        delete font;
    }
}

TEST_F(ZunaFontTest, TheSizeScalesTheDrawnText) {
    SurfacePort small, large;
    ZunaFont* font = new ZunaFont("DejaVu Sans", 500, 0, &small.port);
    font->SelectInPort(&small.port, 100);
    font->SelectInPort(&large.port, 200);
    small.port.DrawString("H", 750, 3000);
    large.port.DrawString("H", 750, 3000);
    const int smallHeight = small.InkBounds().bottom - small.InkBounds().top;
    const int largeHeight = large.InkBounds().bottom - large.InkBounds().top;
    EXPECT_NEAR(largeHeight, 2 * smallHeight, 2);
    delete font;
}
