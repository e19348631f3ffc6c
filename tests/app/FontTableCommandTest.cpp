// "Table des polices" from the menu: a document face that is not installed
// is drawn with the face the user gives it in the table, and the table comes
// back in the next run of the program.
#include "ModalDialog.h"
#include "ShellFixture.h"

#include "app/BorrowedDeviceContext.h"
#include "app/RegistryPreferences.h"
#include "dialogs/commands/DFont.h"
#include "port/FontList.h"
#include "port/FontPair.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"

#include <QListWidget>

#include <cstring>
#include <string>

namespace {

constexpr const char* kMissingFace = "Partitura Inesistente";

class FontTableCommandTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        FontList::Instance().Clear();
        FontList::Instance().Add(kMissingFace, "?");
        FontList::Instance().Add("Zuna Serif", "Zuna Serif");
        FontList::Instance().Add("zuna serif", "?");
    }
    void TearDown() override {
        FontList::Instance().Clear();
        ShellFixture::TearDown();
    }
    static int RowOf(ui::Dialog& dialog, int list, const char* text) {
        ui::DialogControl control = dialog.Item(list);
        for (int row = 0; row < control.Count(); ++row)
            if (control.ItemText(row) == QString::fromUtf8(text)) return row;
        return -1;
    }
    static void Choose(ui::Dialog& dialog, int list, const char* text) {
        const int row = RowOf(dialog, list, text);
        ASSERT_GE(row, 0) << text;
        static_cast<QListWidget*>(dialog.Item(list).Widget())->setCurrentRow(row);
    }
    bool RunTable(const std::function<void(DFont&)>& action) {
        return DriveModalDialog<DFont>([&] { RunCommand(kCmdFontTable); }, action);
    }
    // The width of a text in that face as the score window's port draws it.
    static int32_t WidthIn(CZunaWinView& view, const char* face) {
        BorrowedDeviceContext bracket(view);
        WinPort* port = view.GetPort();
        port->SetFontName(face);
        port->SetTextSize(600);
        return port->StringWidth("Wide text");
    }
    static std::string SystemNameOf(const char* face) {
        for (FontPair* pair = FontList::Instance().First(); pair; pair = pair->next)
            if (std::strcmp(pair->docFontName, face) == 0) return pair->sysFontName;
        return "";
    }
};

} // namespace

TEST_F(FontTableCommandTest, AChosenFaceDrawsTheMissingFaceAndOutlivesTheRun) {
    // The command needs a score window, as every command of its menu.
    CZunaWinView* view = OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun"));
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(FontList::Instance().Lookup(kMissingFace), kMissingFace);
    ASSERT_TRUE(RunTable([](DFont& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Table des polices");
        EXPECT_TRUE(dialog.IsItemChecked(DFont::kAll));
        EXPECT_GE(dialog.Item(DFont::kDocumentFonts).Count(), 3); // the minuet's faces joined them
        Choose(dialog, DFont::kDocumentFonts, kMissingFace);
        EXPECT_EQ(dialog.Item(DFont::kSystemFonts).CurSel(),
                  RowOf(dialog, DFont::kSystemFonts, DFont::kSystemFontRow));
        Choose(dialog, DFont::kSystemFonts, "Zuna Sans");
        dialog.OnOK();
    }));
    EXPECT_STREQ(FontList::Instance().Lookup(kMissingFace), "Zuna Sans");
    EXPECT_EQ(SystemNameOf("zuna serif"), "?");
    // Text in the missing face now draws as the chosen face does.
    EXPECT_EQ(WidthIn(*view, kMissingFace), WidthIn(*view, "Zuna Sans"));
    EXPECT_NE(WidthIn(*view, kMissingFace), WidthIn(*view, "Zuna Serif"));

    ASSERT_TRUE(SavePreferences());
    FontList::Instance().Clear();
    ASSERT_TRUE(LoadPreferences());
    EXPECT_STREQ(FontList::Instance().Lookup(kMissingFace), "Zuna Sans");
    EXPECT_EQ(SystemNameOf("Zuna Serif"), "Zuna Serif");
}

TEST_F(FontTableCommandTest, TheFilterShowsTheFacesLeftToTheSystemAndCancelKeepsTheTable) {
    ASSERT_NE(OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun")), nullptr);
    ASSERT_TRUE(RunTable([](DFont& dialog) {
        ClickItem(dialog, DFont::kOnlyMissing);
        EXPECT_EQ(RowOf(dialog, DFont::kDocumentFonts, "Zuna Serif"), -1);
        EXPECT_GE(RowOf(dialog, DFont::kDocumentFonts, "zuna serif"), 0);
        EXPECT_EQ(dialog.Item(DFont::kDocumentFonts).CurSel(), -1);
        // With no face selected a system font changes nothing.
        Choose(dialog, DFont::kSystemFonts, "Zuna Sans");
        Choose(dialog, DFont::kDocumentFonts, "zuna serif");
        Choose(dialog, DFont::kSystemFonts, "Zuna Serif");
        dialog.OnCancel();
    }));
    EXPECT_EQ(SystemNameOf("zuna serif"), "?");
    EXPECT_EQ(SystemNameOf(kMissingFace), "?");
    ASSERT_TRUE(RunTable([](DFont& dialog) {
        ClickItem(dialog, DFont::kOnlyMissing);
        Choose(dialog, DFont::kDocumentFonts, "zuna serif");
        Choose(dialog, DFont::kSystemFonts, "Zuna Serif");
        dialog.OnOK();
    }));
    EXPECT_EQ(SystemNameOf("zuna serif"), "Zuna Serif");
    EXPECT_EQ(SystemNameOf(kMissingFace), "?");
    // "Police de système" gives the face back to the system.
    ASSERT_TRUE(RunTable([](DFont& dialog) {
        Choose(dialog, DFont::kDocumentFonts, "zuna serif");
        EXPECT_EQ(dialog.Item(DFont::kSystemFonts).CurSel(),
                  RowOf(dialog, DFont::kSystemFonts, "Zuna Serif"));
        Choose(dialog, DFont::kSystemFonts, DFont::kSystemFontRow);
        dialog.OnOK();
    }));
    EXPECT_EQ(SystemNameOf("zuna serif"), "?");
}
