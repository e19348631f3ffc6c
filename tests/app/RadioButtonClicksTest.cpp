// Every radio button of every dialog, clicked as the user clicks it, on the
// real dialog opened over a score: the clicked button shows checked and, of
// its group, only it; a click changes no other group. Each dialog states how
// many groups of radio buttons its pages hold, so that a group split by the
// fields between its buttons (one checked button too many) shows.
#include "ShellFixture.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "dialogs/commands/DAggiungiBattuta.h"
#include "dialogs/commands/DAggiungiPagina.h"
#include "dialogs/commands/DAlterazioniChiave.h"
#include "dialogs/commands/DApplicaArticolazioni.h"
#include "dialogs/commands/DBarraBattuta.h"
#include "dialogs/commands/DBattutePerSistema.h"
#include "dialogs/commands/DFont.h"
#include "dialogs/commands/DImpostaToolbar.h"
#include "dialogs/commands/DModificaPagina.h"
#include "dialogs/commands/DSistemiPerPagina.h"
#include "dialogs/commands/DTempoBattuta.h"
#include "dialogs/commands/DTempoMetronomo.h"
#include "dialogs/commands/DTesto.h"
#include "dialogs/commands/DTrasponi.h"
#include "dialogs/commands/DValoriDinamica.h"
#include "dialogs/options/DAcciaccature.h"
#include "dialogs/options/DNumeriBattuta.h"
#include "dialogs/options/DOpzioniAutoraggruppa.h"
#include "dialogs/options/DOpzioniGruppiIrregolari.h"
#include "dialogs/options/DOpzioniSottogruppi.h"
#include "dialogs/options/DOpzioniTempoMetronomo.h"
#include "midi/DSettaggiMidi.h"
#include "support/ScoreFile.h"

#include <QCoreApplication>
#include <QRadioButton>
#include <QTemporaryDir>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The radio buttons of the dialog and of the pages it holds.
std::vector<QRadioButton*> RadioButtonsOf(ui::Dialog& dialog) {
    // findChildren searches the whole tree below the dialog, so buttons nested in pages are found
    // too. The copy fixes one order, and the test uses the index in it as each button's identity.
    const QList<QRadioButton*> found = dialog.findChildren<QRadioButton*>();
    return std::vector<QRadioButton*>(found.begin(), found.end());
}

// The result runs parallel to the list passed in: entry i belongs to button i. Two snapshots can
// be compared index by index only if both come from the same list.
std::vector<bool> CheckedStates(const std::vector<QRadioButton*>& radios) {
    std::vector<bool> states;
    for (QRadioButton* radio : radios)
        states.push_back(radio->isChecked());
    return states;
}

int CountChecked(const std::vector<bool>& states) {
    int checked = 0;
    // Each bool adds as 0 or 1, so true, false, true gives 2.
    for (bool state : states)
        checked += state;
    return checked;
}

// Gives the test a two-way hold on one open score, the view and the document behind it, because
// some dialogs are built from one and some from the other.
class RadioButtonClicksTest : public ShellFixture {
protected:
    // The base set-up comes first because app is used below. A failed ASSERT here leaves SetUp at
    // once, and GoogleTest then skips the test body, so the body can use view and score without
    // checking them.
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("score.zun");
        ASSERT_TRUE(WriteBuilderScore(path, 2, 2, 2));
        // A static_cast keeps a null pointer null, so the next line still catches a score that did
        // not open. The cast does not check the document's type.
        auto* document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
        ASSERT_NE(document, nullptr);
        view = document->ScoreView();
        ASSERT_NE(view, nullptr);
        score = view->WindowZuna::GetDocument();
    }

    // Deletes the score file with the fixture object, after TearDown has run.
    QTemporaryDir folder;
    CZunaWinView* view = nullptr;
    Document* score = nullptr;
};

} // namespace

TEST_F(RadioButtonClicksTest, AClickChecksTheClickedButtonAndOnlyItInItsGroup) {
    const std::array<int16_t, DImpostaToolbar::kButtons> noCodes{};
    // Each dialog is built only when its open function is called, so no two rows' dialogs exist
    // together. The lambdas capture by reference, so noCodes must outlive the table.
    const struct {
        const char* name;
        std::function<std::unique_ptr<ui::Dialog>()> open;
        // The number of buttons expected to be checked at once in the second round, over all
        // groups together.
        int groups;
    } dialogs[] = {
        {"Mise en page", [&] { return std::make_unique<DModificaPagina>(score, view->GetPage()); }, 1},
        {"Ajout de pages", [&] { return std::make_unique<DAggiungiPagina>(score); }, 1},
        {"Ajout de mesures", [&] { return std::make_unique<DAggiungiBattuta>(score); }, 1},
        {"Armure", [&] { return std::make_unique<DAlterazioniChiave>(score); }, 3},
        {"Articulations", [&] { return std::make_unique<DApplicaArticolazioni>(score); }, 1},
        {"Barres de mesure", [&] { return std::make_unique<DBarraBattuta>(score); }, 1},
        {"Mesures par système", [&] { return std::make_unique<DBattutePerSistema>(score); }, 1},
        {"Polices", [&] { return std::make_unique<DFont>(); }, 1},
        {"Barre d'outils", [&] { return std::make_unique<DImpostaToolbar>(noCodes); }, 1},
        {"Systèmes par page", [&] { return std::make_unique<DSistemiPerPagina>(view); }, 1},
        {"Indication de mesure", [&] { return std::make_unique<DTempoBattuta>(score); }, 1},
        {"Métronome", [&] { return std::make_unique<DTempoMetronomo>(score); }, 1},
        {"Texte", [&] { return std::make_unique<DTesto>(score); }, 1},
        {"Transposition", [&] { return std::make_unique<DTrasponi>(score); }, 2},
        {"Vélocités", [&] { return std::make_unique<DValoriDinamica>(score); }, 1},
        {"Petites notes", [&] { return std::make_unique<DAcciaccature>(score); }, 2},
        {"Numéros de mesure", [&] { return std::make_unique<DNumeriBattuta>(score); }, 3},
        {"Regroupement automatique", [&] { return std::make_unique<DOpzioniAutoraggruppa>(score); }, 5},
        {"Groupes irréguliers", [&] { return std::make_unique<DOpzioniGruppiIrregolari>(score); }, 2},
        {"Sous-groupes", [&] { return std::make_unique<DOpzioniSottogruppi>(score); }, 3},
        {"Indications métronomiques", [&] { return std::make_unique<DOpzioniTempoMetronomo>(score); }, 2},
        {"Réglages MIDI", [&] { return std::make_unique<DSettaggiMidi>(); }, 1},
    };
    for (const auto& d : dialogs) {
        std::unique_ptr<ui::Dialog> dialog = d.open();
        // Opened modeless, so control returns here and the test can do the clicking itself.
        dialog->CreateModeless(true);
        QCoreApplication::processEvents();
        const std::vector<QRadioButton*> radios = RadioButtonsOf(*dialog);
        // With no buttons the loops below would pass without testing anything. This ASSERT ends
        // the whole test, so later rows are not tried, while the EXPECTs below let the run go on.
        ASSERT_FALSE(radios.empty()) << d.name;
        // Twice round: the first round gives every group a checked button.
        for (int round = 0; round < 2; ++round)
            for (size_t i = 0; i < radios.size(); ++i) {
                // Asked again before each click, since an earlier click may have enabled or
                // disabled this button. QAbstractButton::click does nothing on a disabled one.
                if (!radios[i]->isEnabled()) continue;
                const std::vector<bool> before = CheckedStates(radios);
                radios[i]->click();
                const std::vector<bool> after = CheckedStates(radios);
                const std::string what =
                    std::string(d.name) + ": \"" + radios[i]->text().toStdString() + "\"";
                EXPECT_TRUE(after[i]) << what;
                // Besides the clicked button, only the one checked before in
                // its group changes: it is cleared.
                int cleared = 0;
                for (size_t j = 0; j < radios.size(); ++j) {
                    if (j == i || after[j] == before[j]) continue;
                    // The states differ here, so this fails exactly when another button became
                    // checked.
                    EXPECT_TRUE(before[j] && !after[j]) << what;
                    ++cleared;
                }
                // Zero is allowed: the clicked button was already checked, or its group had none
                // checked before.
                EXPECT_LE(cleared, 1) << what;
                // In the first round, groups not yet reached may still have no checked button:
                // with three groups, the first click can leave a count of 1.
                if (round == 1) {
                    EXPECT_EQ(CountChecked(after), d.groups) << what;
                }
            }
        dialog->hide();
    }
}
