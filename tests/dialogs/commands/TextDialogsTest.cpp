// "Insertion de texte" and "Insertion de paroles" as their commands read
// them: opened on the document's records, driven through their controls.
#include "dialogs/commands/DLiriche.h"
#include "dialogs/commands/FontChoiceLists.h"
#include "dialogs/commands/Testo.h"
#include "model/marks/ZunaFont.h"
#include "model/structure/preferences/LirichePref.h"
#include "model/structure/preferences/TextPref.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"
#include "support/WidgetPicture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

using FInTextDialogsTest = FontChoiceLists;

// The tests write to the text and lyrics records first and build a dialog afterwards, since a
// dialog shows what the records hold when it opens. What the user would do then goes through
// Choose, Click or the field's text, and the getters are read last.
class TextDialogsTest : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        score = std::make_unique<ScoreBuilder>();
        score->Pages({1}).AllPreferences(nullptr).Measures(2);
        document = score->GetDocument();
    }
    void TearDown() override {
        score.reset();
        ScoreFixture::TearDown();
    }
    TextPref* Text() { return DocumentPreferencesRel::Get<TextPref>(document); }
    LirichePref* Lyrics() { return DocumentPreferencesRel::Get<LirichePref>(document); }
    // The size is in the dialogs' unit of 21 to the point, and the style is a code (0 normal, 1
    // bold, 2 italic), not a row of the style list.
    void UseFont(const char* face, int32_t size, int8_t style) {
        Text()->SetFont(DocumentFontRel::AcquireFont(nullptr, document, face, size, style));
    }
    // A row chosen as the user chooses it.
    static void Choose(ui::Dialog& dialog, int list, int row) {
        // As setCurrentIndex does not emit activated in Qt, the signal is sent by hand after the
        // row is set. The cast is unchecked, so the id must name a combo box.
        auto* combo = static_cast<QComboBox*>(dialog.Item(list).Widget());
        combo->setCurrentIndex(row);
        emit combo->activated(row);
    }
    static void Click(ui::Dialog& dialog, int id) {
        static_cast<QAbstractButton*>(dialog.Item(id).Widget())->click();
    }

    std::unique_ptr<ScoreBuilder> score;
    Document* document = nullptr;
};

} // namespace

TEST_F(TextDialogsTest, ANewDocumentOpensTheTextDialogEmptyInNineNormalTiedToAllStaves) {
    Testo dialog(document);
    dialog.CreateModeless();
    EXPECT_EQ(dialog.windowTitle(), "Insertion de texte");
    EXPECT_EQ(dialog.ItemText(Testo::kTextField), "");
    EXPECT_EQ(dialog.ItemText(FInTextDialogsTest::kStyleList), "Normal");
    EXPECT_EQ(dialog.ItemText(FInTextDialogsTest::kSizeList), "9");
    EXPECT_TRUE(dialog.IsItemChecked(DTesto::kAllStaves));
    EXPECT_FALSE(dialog.IsItemChecked(DTesto::kOneStaff));
    EXPECT_FALSE(dialog.IsItemChecked(DTesto::kPage));
    ui::DialogControl fonts = dialog.Item(FInTextDialogsTest::kFontList);
    const int row = FInTextDialogsTest::FontRow(fonts, "Times New Roman");
    // The fonts depend on the machine. With none installed the list is empty and has no selection,
    // which is -1; otherwise the selected row is the one FontRow finds for the face.
    EXPECT_EQ(fonts.CurSel(), fonts.Count() ? row : -1);
    EXPECT_EQ(dialog.GetTextKind(), TextPref::kAllStaves);
    EXPECT_EQ(dialog.GetStyle(), 0);
    // 9 points x 21 = 189.
    EXPECT_EQ(dialog.GetSize(), 189);
    // The field is empty, yet the text read from it is a single blank.
    EXPECT_EQ(dialog.GetText(), " ");
    if (fonts.Count()) {
        EXPECT_EQ(dialog.GetFontName(), fonts.ItemText(row).toStdString());
    }
}

TEST_F(TextDialogsTest, ASizeOrStyleOffTheListsShowsNineAndNormal) {
    // 400 is about 19 points, between the listed 18 and 24, and 5 is none of the style codes 0 to
    // 2, so neither has a row.
    UseFont("Times New Roman", 400, 5);
    Testo dialog(document);
    dialog.CreateModeless();
    EXPECT_EQ(dialog.ItemText(FInTextDialogsTest::kSizeList), "9");
    EXPECT_EQ(dialog.ItemText(FInTextDialogsTest::kStyleList), "Normal");
    // The getters return what the lists show and not the record's 400 and 5, so whoever reads the
    // dialog gets only listed values.
    EXPECT_EQ(dialog.GetSize(), 189);
    EXPECT_EQ(dialog.GetStyle(), 0);
}

TEST_F(TextDialogsTest, TheListsGiveTheStyleCodesAndSizesOfTheirRows) {
    // In points, at 21 units each: 7, 9, 10, 12, 14, 18, 24, 36 and 72.
    const int16_t sizes[FInTextDialogsTest::kSizeRows] = {147, 189, 210, 252, 294, 378, 504, 756, 1512};
    Testo dialog(document);
    dialog.CreateModeless();
    for (int row = 0; row < FInTextDialogsTest::kSizeRows; ++row) {
        Choose(dialog, FInTextDialogsTest::kSizeList, row);
        EXPECT_EQ(dialog.GetSize(), sizes[row]);
        // SizeRow is the way back from a size to its row, so the two directions must agree for the
        // listed sizes.
        EXPECT_EQ(FInTextDialogsTest::SizeRow(sizes[row]), row);
    }
    // The rows are not in the order of the codes: row 1 is italic with code 2 and row 2 is bold
    // with code 1.
    const int16_t styles[] = {0, 2, 1}; // "Normal", "Italique", "Gras"
    for (int row = 0; row < 3; ++row) {
        Choose(dialog, FInTextDialogsTest::kStyleList, row);
        EXPECT_EQ(dialog.GetStyle(), styles[row]);
    }
}

TEST_F(TextDialogsTest, TheRadioButtonsChooseWhatTheTextIsTiedTo) {
    Testo dialog(document);
    dialog.CreateModeless();
    Click(dialog, DTesto::kPage);
    EXPECT_EQ(dialog.GetTextKind(), TextPref::kPage);
    Click(dialog, DTesto::kOneStaff);
    EXPECT_EQ(dialog.GetTextKind(), TextPref::kSelectedStaff);
    // This button is the one checked at opening, so it is clicked last, when another has replaced
    // it.
    Click(dialog, DTesto::kAllStaves);
    EXPECT_EQ(dialog.GetTextKind(), TextPref::kAllStaves);
}

TEST_F(TextDialogsTest, TheRecordsTextAndKindShowAndAnOddKindOpensAsAllStaves) {
    // The record separates lines with CR LF while the field shows a bare LF; GetText puts the CR
    // back, so a text that is opened and read unchanged equals the record's.
    Text()->SetDefaultText("dolce\r\ncantabile");
    Text()->SetTextKind(TextPref::kPage);
    {
        // The inner block ends this dialog before the record changes and a second one opens on it.
        Testo dialog(document);
        dialog.CreateModeless();
        EXPECT_EQ(dialog.ItemText(Testo::kTextField), "dolce\ncantabile");
        EXPECT_TRUE(dialog.IsItemChecked(DTesto::kPage));
        EXPECT_EQ(dialog.GetText(), "dolce\r\ncantabile");
    }
    // 7 is no known kind, and the dialog must answer with a valid one instead of handing 7 on.
    Text()->SetTextKind(7);
    Testo dialog(document);
    dialog.CreateModeless();
    EXPECT_TRUE(dialog.IsItemChecked(DTesto::kAllStaves));
    EXPECT_EQ(dialog.GetTextKind(), TextPref::kAllStaves);
}

TEST_F(TextDialogsTest, TheFieldKeepsItsFirst254CharactersAndAnEmptyFieldIsABlank) {
    Testo dialog(document);
    dialog.CreateModeless();
    // 300 characters go in and the first 254 come out; the remaining 46 are cut off.
    dialog.SetItemText(Testo::kTextField, QString(300, u'a'));
    EXPECT_EQ(dialog.GetText(), std::string(254, 'a'));
    dialog.SetItemText(Testo::kTextField, QString::fromUtf8("crescendo è"));
    // The text comes back with one byte per character: è is the single byte E8, not the two bytes
    // of UTF-8. It stands last in the literal because a hex escape would also take in hex digits
    // that follow it.
    EXPECT_EQ(dialog.GetText(), "crescendo \xE8");
    dialog.SetItemText(Testo::kTextField, "");
    EXPECT_EQ(dialog.GetText(), " ");
}

TEST_F(TextDialogsTest, TheLyricsDialogShowsTheRecordsSyllablesAndReadsTheField) {
    Lyrics()->SetText("la/li/lo");
    DLiriche dialog(document);
    dialog.CreateModeless();
    EXPECT_EQ(dialog.windowTitle(), "Insertion de paroles");
    EXPECT_EQ(dialog.ItemText(DLiriche::kTextField), "la/li/lo");
    // Lyrics have no choice of what they are tied to, so the radio buttons of the text dialog are
    // absent here.
    EXPECT_FALSE(dialog.HasItem(DTesto::kAllStaves));
    dialog.SetItemText(DLiriche::kTextField, "Ky/ri/e");
    // Row 1 is "Italique", hence the style code 2 below.
    Choose(dialog, FInTextDialogsTest::kStyleList, 1);
    EXPECT_EQ(dialog.GetText(), "Ky/ri/e");
    EXPECT_EQ(dialog.GetStyle(), 2);
    // The lyrics follow the same rule as the text dialog: an empty field is read as one blank.
    dialog.SetItemText(DLiriche::kTextField, "");
    EXPECT_EQ(dialog.GetText(), " ");
}

TEST_F(TextDialogsTest, TheDialogsAreKeptAsPictures) {
    // Both records get a text so that the pictures show filled fields.
    Text()->SetDefaultText("dolce e cantabile");
    Lyrics()->SetText("Ky/ri/e e/lei/son");
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    Testo text(document);
    text.CreateModeless();
    // The image is kept in a variable because the same picture is saved and then searched for
    // controls that were not drawn.
    const QImage textPicture = text.grab().toImage();
    EXPECT_TRUE(textPicture.save(QString(ZUNA_TEST_ARTIFACTS) + "/dialog-text.png"));
    DLiriche lyrics(document);
    lyrics.CreateModeless();
    const QImage lyricsPicture = lyrics.grab().toImage();
    EXPECT_TRUE(lyricsPicture.save(QString(ZUNA_TEST_ARTIFACTS) + "/dialog-lyrics.png"));
    // Every label and labelled button of both dialogs is drawn.
    EXPECT_EQ(BlankLabelledControls(text, textPicture), std::vector<std::string>{});
    // Comparing with an empty list makes a failure print the names of the blank controls.
    EXPECT_EQ(BlankLabelledControls(lyrics, lyricsPicture), std::vector<std::string>{});
}

TEST_F(TextDialogsTest, TheFontListNamesFacesOnlyAndLeavesOutTheMusicFonts) {
    Testo dialog(document);
    dialog.CreateModeless();
    ui::DialogControl fonts = dialog.Item(FInTextDialogsTest::kFontList);
    // On a machine without fonts the list is empty and the loop checks nothing, so the test passes
    // there.
    for (int row = 0; row < fonts.Count(); ++row) {
        const QString face = fonts.ItemText(row);
        // Qt writes a family offered by several foundries as "Family [Foundry]"; the list must
        // hold the bare face name.
        EXPECT_FALSE(face.contains(QStringLiteral(" ["))) << face.toStdString();
        EXPECT_NE(face, "Brunatelo");
        EXPECT_NE(face, "Varentolo");
    }
}
