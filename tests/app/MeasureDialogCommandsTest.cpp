// The measure commands with a dialog, run as the menu runs them: the dialog
// is driven through its controls while it runs modally, the result is read
// from the document, Cancel changes nothing and one Undo takes the whole
// command back. Each dialog is kept as a picture in the artifacts.
#include "MarkedPage.h"
#include "ShellFixture.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "dialogs/commands/AlterazioniInChiave.h"
#include "dialogs/commands/BarraBattute.h"
#include "dialogs/commands/TempoBattuta.h"
#include "edit/structure/MeasureNumbering.h"
#include "model/structure/document/Measure.h"
#include "model/structure/preferences/MeasurePreferences.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "platform/ui/DialogUpDown.h"
#include "platform/ui/ResourceImages.h"
#include "resources/CommandIds.h"
#include "support/ScoreFile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <vector>

namespace {

// A started shell with a score of one page, two systems of three measures
// (numbered 1 to 6), open in a score window.
class MeasureDialogCommandsTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(WriteBuilderScore(folder.filePath("six.zun"), 1, 2, 3));
        document = static_cast<CZunaWinDoc*>(app->OpenDocument(folder.filePath("six.zun")));
        ASSERT_NE(document, nullptr);
        view = document->ScoreView();
        ASSERT_NE(view, nullptr);
        score = view->WindowZuna::GetDocument();
    }

    std::vector<Measure*> Measures() { return DocumentMeasures(score); }
    MeasurePreferences* Record() { return DocumentPreferencesRel::Get<MeasurePreferences>(score); }

    // Runs a command whose dialog of class D the action drives while it runs.
    template <typename D> void RunWithDialog(int command, const std::function<void(D&)>& action) {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            ran = true;
            action(*dialog);
            if (dialog->isVisible()) dialog->OnCancel(); // a failed expectation still ends the run
        });
        ASSERT_TRUE(RunCommand(command));
        EXPECT_TRUE(ran);
    }

    static void Click(ui::Dialog& dialog, int id) {
        static_cast<QAbstractButton*>(dialog.Item(id).Widget())->click();
    }

    // The dialog as it shows, kept under the artifacts.
    static void KeepPicture(ui::Dialog& dialog, const char* name) {
        QDir().mkpath(ZUNA_TEST_ARTIFACTS);
        EXPECT_TRUE(dialog.grab().save(QString(ZUNA_TEST_ARTIFACTS) + "/" + name + ".png"));
    }

    QTemporaryDir folder;
    CZunaWinDoc* document = nullptr;
    CZunaWinView* view = nullptr;
    Document* score = nullptr;
};

TEST_F(MeasureDialogCommandsTest, BarLinesUnchangedSetSingleRightLinesAndTheConnectedFormat) {
    for (Measure* measure : Measures()) {
        measure->SetRightBarline(Measure::Barline(2));
        measure->SetLeftBarConnection(2);
        measure->SetRightBarConnection(1);
    }
    RunWithDialog<DBarraBattuta>(kCmdBarLines, [](DBarraBattuta& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Barres de mesure");
        EXPECT_EQ(dialog.ItemText(MeasureRangeFields::kFromField), "1");
        EXPECT_EQ(dialog.ItemText(MeasureRangeFields::kToField), "1");
        EXPECT_TRUE(dialog.Item(DBarraBattuta::kKindButtons[0]).GetState());
        EXPECT_TRUE(dialog.Item(DBarraBattuta::kFormatButtons[0]).GetState());
        EXPECT_TRUE(dialog.IsItemChecked(DBarraBattuta::kRight));
        auto& facade = dynamic_cast<BarraBattute&>(dialog);
        EXPECT_EQ(facade.GetKind(), 0);
        EXPECT_EQ(facade.GetFormat(), 0);
        EXPECT_EQ(facade.GetSide(), DBarraBattuta::kSideRight);
        Click(dialog, ui::kIdOk);
    });
    const std::vector<Measure*> measures = Measures();
    ASSERT_EQ(measures.size(), 6u);
    EXPECT_EQ(measures[0]->GetRightBarline(), 0);
    for (size_t i = 1; i < measures.size(); ++i)
        EXPECT_EQ(measures[i]->GetRightBarline(), 2) << i;
    for (Measure* measure : measures) {
        EXPECT_EQ(measure->GetLeftBarConnection(), 0);
        EXPECT_EQ(measure->GetRightBarConnection(), 0);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(MeasureDialogCommandsTest, BarLinesOnTheLeftOfABackwardRangeAreOneUndoableStep) {
    const std::vector<uint8_t> before = SavedBytes();
    std::vector<uint8_t> rights;
    for (Measure* measure : Measures())
        rights.push_back(measure->GetRightBarline());
    RunWithDialog<DBarraBattuta>(kCmdBarLines, [](DBarraBattuta& dialog) {
        dialog.SetItemText(MeasureRangeFields::kFromField, "5");
        dialog.SetItemText(MeasureRangeFields::kToField, "2");
        Click(dialog, DBarraBattuta::kLeft);
        Click(dialog, DBarraBattuta::kKindButtons[1]);   // repeat end
        Click(dialog, DBarraBattuta::kFormatButtons[2]); // only between the staves
        EXPECT_FALSE(dialog.Item(DBarraBattuta::kKindButtons[0]).GetState());
        EXPECT_TRUE(dialog.Item(DBarraBattuta::kKindButtons[1]).GetState());
        EXPECT_TRUE(dialog.Item(DBarraBattuta::kFormatButtons[2]).GetState());
        auto& facade = dynamic_cast<BarraBattute&>(dialog);
        EXPECT_EQ(facade.GetSide(), DBarraBattuta::kSideLeft);
        EXPECT_EQ(facade.GetKind(), 1);
        EXPECT_EQ(facade.GetFormat(), 2);
        Click(dialog, ui::kIdOk);
    });
    const std::vector<Measure*> measures = Measures();
    for (size_t i = 0; i < measures.size(); ++i) {
        const int number = measures[i]->GetNumber();
        if (number >= 2 && number <= 5) {
            EXPECT_EQ(measures[i]->GetLeftBarline(), 1) << number;
        }
        EXPECT_EQ(measures[i]->GetLeftBarConnection(), 2) << number;
        EXPECT_EQ(measures[i]->GetRightBarConnection(), 2) << number;
    }
    EXPECT_EQ(Record()->GetBarlineFormat(), DBarraBattuta::kSideLeft);

    // Reopened, the dialog shows the side kept; cancelled, it changes nothing.
    const std::vector<uint8_t> after = SavedBytes();
    RunWithDialog<DBarraBattuta>(kCmdBarLines, [](DBarraBattuta& dialog) {
        EXPECT_TRUE(dialog.IsItemChecked(DBarraBattuta::kLeft));
        Click(dialog, DBarraBattuta::kRight);
        Click(dialog, DBarraBattuta::kKindButtons[2]);
        Click(dialog, ui::kIdCancel);
    });
    EXPECT_EQ(SavedBytes(), after);

    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
}

TEST_F(MeasureDialogCommandsTest, MeasureFieldsKeepTheDocumentsNumbersWithABeep) {
    RunWithDialog<DBarraBattuta>(kCmdBarLines, [](DBarraBattuta& dialog) {
        const struct {
            const char* typed;
            const char* shown;
            int beeps;
        } cases[] = {{"4", "4", 0}, {"99", "6", 1}, {"", "1", 1}, {"0", "1", 1}, {"6", "6", 0}};
        for (const auto& c : cases) {
            const int beeps = dialog.BeepCount();
            dialog.SetItemText(MeasureRangeFields::kToField, c.typed);
            EXPECT_EQ(dialog.ItemText(MeasureRangeFields::kToField), c.shown) << c.typed;
            EXPECT_EQ(dialog.BeepCount() - beeps, c.beeps) << c.typed;
        }
        EXPECT_EQ(dynamic_cast<BarraBattute&>(dialog).GetToMeasure(), 6);
        // The arrows stop at the last measure.
        auto* arrows = static_cast<ui::DialogUpDown*>(dialog.Item(MeasureRangeFields::kToSpin).Widget());
        arrows->UpArrow()->click();
        EXPECT_EQ(dialog.ItemText(MeasureRangeFields::kToField), "6");
        arrows->DownArrow()->click();
        EXPECT_EQ(dialog.ItemText(MeasureRangeFields::kToField), "5");
        Click(dialog, ui::kIdCancel);
    });
}

TEST_F(MeasureDialogCommandsTest, TheDialogsAreKeptAsPictures) {
    BarraBattute barlines(score, view);
    barlines.CreateModeless();
    KeepPicture(barlines, "dialog-bar-lines");
    AlterazioniInChiave key(score, view);
    key.CreateModeless();
    for (int step = 0; step < 3; ++step)
        static_cast<ui::DialogUpDown*>(key.Item(DAlterazioniChiave::kKeyArrows).Widget())
            ->DownArrow()
            ->click();
    KeepPicture(key, "dialog-key-signature");
    TempoBattuta meter(score, view);
    meter.CreateModeless();
    Click(meter, DTempoBattuta::kMeterButtons[8]);
    KeepPicture(meter, "dialog-time-signature");

    // Every picture of the three dialogs on one sheet, a row per kind: the
    // bar-line kinds and formats, the meters, released then pressed, and the keys.
    const std::vector<std::vector<int>> rows = {
        {210, 212, 214, 216, 218, 220, 156, 154, 158},
        {211, 213, 215, 217, 219, 221, 157, 155, 159},
        {175, 177, 179, 181, 183, 185, 187, 189, 191, 193, 195},
        {176, 178, 180, 182, 184, 186, 188, 190, 192, 194, 196},
        {364, 365, 366, 367, 368, 369, 370, 352},
        {371, 358, 359, 360, 361, 362, 363},
    };
    constexpr int kCell = 150;
    QImage sheet(kCell * 11, kCell * int(rows.size()), QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (size_t row = 0; row < rows.size(); ++row)
        for (size_t column = 0; column < rows[row].size(); ++column) {
            const QImage picture = ui::ResourceImages::Image(rows[row][column]);
            EXPECT_FALSE(picture.isNull()) << rows[row][column];
            painter.drawImage(QPoint(int(column) * kCell + 4, int(row) * kCell + 4), picture);
        }
    painter.end();
    EXPECT_TRUE(sheet.save(QString(ZUNA_TEST_ARTIFACTS) + "/measure-dialog-pictures.png"));
}

} // namespace
