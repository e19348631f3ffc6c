// One rule for the number fields of every dialog, tried through the started
// program with keys typed into the shown field: an empty, unreadable or
// out-of-range number is refused with a beep and a message giving the field's
// bounds, whether it is confirmed with OK, with Enter or by moving the focus,
// and the dialog stays open with the field in focus; a value stored outside
// the bounds is kept while its field is not changed; and the option dialogs
// whose rows have "Enregistrer" store at OK what their fields show.
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "StaffDialogShell.h"
#include "dialogs/commands/DModificaPagina.h"
#include "dialogs/commands/DTempoBattuta.h"
#include "dialogs/options/DNumeriBattuta.h"
#include "dialogs/options/DOpzioniGruppiIrregolari.h"
#include "dialogs/options/DOpzioniLegature.h"
#include "dialogs/options/DOpzioniNote.h"
#include "dialogs/options/DOpzioniSpaziatura.h"
#include "dialogs/options/DPrefPage.h"
#include "dialogs/options/DPreferenze.h"
#include "dialogs/options/DValoriDinamiche.h"
#include "dialogs/options/OptionDialog.h"
#include "dialogs/options/OptionTabsDialog.h"
#include "model/structure/preferences/AuxNotePref.h"
#include "model/structure/preferences/IrregPref.h"
#include "model/structure/preferences/NotePref.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/preferences/TiePref.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabBar>
#include <QValidator>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kNumberFieldRuleTestTabs = 1000;
constexpr int kNumberFieldRuleTestZoomField = 1013;
constexpr int kNumberFieldRuleTestBracketGapField = 1018;
constexpr int kNumberFieldRuleTestStemHeightField = 1014;

// How a typed value is confirmed.
enum class Confirmation { Ok, Enter, FocusMoved };
constexpr Confirmation kConfirmations[] = {Confirmation::Ok, Confirmation::Enter, Confirmation::FocusMoved};

const char* NameOf(Confirmation confirmation) {
    switch (confirmation) {
    case Confirmation::Ok:
        return "OK";
    case Confirmation::Enter:
        return "Enter";
    case Confirmation::FocusMoved:
        return "focus moved";
    }
    return "";
}

// The dialog (the one shown, or a page inside it) that holds a field.
using PageOf = std::function<ui::Dialog&(ui::Dialog& shown)>;

ui::Dialog& Shown(ui::Dialog& shown) {
    return shown;
}
PageOf PreferencesPage(int page) {
    return [page](ui::Dialog& shown) -> ui::Dialog& { return *dynamic_cast<DPreferenze&>(shown).Page(page); };
}
PageOf OptionPageOf(int page) {
    return
        [page](ui::Dialog& shown) -> ui::Dialog& { return *dynamic_cast<OptionDialog&>(shown).Page(page); };
}
PageOf TabPage(int page) {
    return [page](ui::Dialog& shown) -> ui::Dialog& {
        return dynamic_cast<OptionTabsDialog&>(shown).Page(page);
    };
}

void SendKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

// Shows the page of the field (its tab, as a click on the tab does), gives
// the field the focus and types the text over what it held, key by key.
void TypeInto(ui::Dialog& shown, ui::Dialog& page, int field, const QString& text) {
    if (&page != &shown && shown.HasItem(kNumberFieldRuleTestTabs)) {
        auto* tabs = static_cast<QTabBar*>(shown.Item(kNumberFieldRuleTestTabs).Widget());
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            if (page.isVisible()) break;
        }
    }
    shown.activateWindow();
    QWidget* widget = page.Item(field).Widget();
    widget->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    SendKey(widget, Qt::Key_A, Qt::ControlModifier);
    SendKey(widget, Qt::Key_Backspace);
    for (QChar character : text)
        SendKey(widget, character.toUpper().unicode(), Qt::NoModifier, QString(character));
}

// Another control of the window that takes the focus: not the field, nor
// "OK" and "Annuler".
QWidget* AnotherControl(ui::Dialog& shown, QWidget* field) {
    for (QWidget* widget : shown.findChildren<QWidget*>()) {
        if (widget == field || !widget->isVisible() || !widget->isEnabled()) continue;
        if (!(widget->focusPolicy() & Qt::TabFocus)) continue;
        if (widget == shown.Item(ui::kIdOk).Widget() || widget == shown.Item(ui::kIdCancel).Widget())
            continue;
        return widget;
    }
    return nullptr;
}

void Confirm(ui::Dialog& shown, QWidget* field, Confirmation confirmation) {
    switch (confirmation) {
    case Confirmation::Ok:
        ClickItem(shown, ui::kIdOk);
        break;
    case Confirmation::Enter:
        SendKey(field, Qt::Key_Return);
        break;
    case Confirmation::FocusMoved:
        if (QWidget* next = AnotherControl(shown, field)) next->setFocus(Qt::TabFocusReason);
        break;
    }
    QApplication::processEvents();
}

class NumberFieldRuleTest : public StaffDialogShell {
public:
    template <typename Record> Record* Get() const { return DocumentPreferencesRel::Get<Record>(score); }

protected:
    static bool StepOpen() { return MemoryManager::Instance()->CurrentPool()->InStep(); }
};

TEST_F(NumberFieldRuleTest, AnEmptyUnreadableOrOutOfRangeNumberIsRefusedWithItsBoundsHoweverConfirmed) {
    struct Case {
        int command;
        PageOf page;
        int field;
        const char* typed;
        const char* refusal; // the message, or its start where a bound depends on the score
    };
    const SavedValue& tie = DOpzioniLegature::Row(DOpzioniLegature::kVerticalOffset);
    const SavedValue& tuplet = DOpzioniGruppiIrregolari::OffsetRow(DOpzioniGruppiIrregolari::kVerticalOffset);
    const std::string tieBounds = "entre " + std::to_string(tie.lower) + " et " + std::to_string(tie.upper);
    const std::string tupletBounds =
        "entre " + std::to_string(tuplet.lower) + " et " + std::to_string(tuplet.upper);
    const Case cases[] = {
        // "Mise en page": an emptied series number, a margin that does not fit, a custom size too small.
        {kCmdPageLayout, Shown, DModificaPagina::kSeriesAField, "",
         "« A » : entrez un nombre entier entre 0 et 5."},
        {kCmdPageLayout, Shown, DModificaPagina::kSeriesBField, "",
         "« B » : entrez un nombre entier entre 0 et 5."},
        {kCmdPageLayout, Shown, DModificaPagina::kTopField, "99999",
         "« haut » : entrez un nombre entier entre 0 et "},
        {kCmdPageLayout, Shown, DModificaPagina::kLeftField, "",
         "« gauche » : entrez un nombre entier entre 0 et "},
        {kCmdPageLayout, Shown, DModificaPagina::kHeightField, "100",
         "« hauteur » : entrez un nombre entier entre 5950 et "},
        // "Indication de mesure": an unreadable numerator, an emptied denominator.
        {kCmdTimeSignature, Shown, DTempoBattuta::kIrregularNumeratorField, "x-1,5",
         "Entrez un nombre entier entre 1 et 99."},
        {kCmdTimeSignature, Shown, DTempoBattuta::kIrregularDenominatorField, "",
         "Entrez un nombre entier entre 1 et 128."},
        // "Préférences": a zoom of 0, a gap past its bound, an emptied stem height.
        {kCmdPreferences, PreferencesPage(0), kNumberFieldRuleTestZoomField, "0",
         "« Valeur de zoom par défaut » : entrez un nombre entier entre 20 et 400."},
        {kCmdPreferences, PreferencesPage(2), kNumberFieldRuleTestBracketGapField, "99999",
         "« Espacement entre le crochet et la portée » : entrez un nombre entier entre 0 et 10000."},
        {kCmdPreferences, PreferencesPage(3), kNumberFieldRuleTestStemHeightField, "",
         "« Hauteur des hampes par défaut (pour les nouvelles entrées) » : entrez un nombre entier entre 0 "
         "et "
         "10000."},
        // "Configuration des dynamiques": velocities of 1 .. 127.
        {kCmdDynamicsOptions, Shown, DValoriDinamiche::kFields[0], "",
         "« pppp » : entrez un nombre entier entre 1 et 127."},
        // The option dialogs: an emptied distance, spacing, size and offsets.
        {kCmdMeasureNumbers, OptionPageOf(DNumeriBattuta::kPageD), DNumeriBattuta::kDistanceField, "",
         "entrez un nombre entier entre 0 et 5000."},
        {kCmdSpacingOptions, OptionPageOf(DOpzioniSpaziatura::kPageNotes), DOpzioniSpaziatura::kSecondField,
         "", "entrez un nombre entier entre 0 et 500."},
        {kCmdNoteOptions, TabPage(0), DOpzioniNote::Row(DOpzioniNote::kHeadSize).field, "",
         "entrez un nombre entier entre "},
        {kCmdTieOptions, Shown, tie.field, "", tieBounds.c_str()},
        {kCmdTupletOptions, TabPage(2), tuplet.field, "", tupletBounds.c_str()},
    };
    const std::vector<uint8_t> before = SavedBytes();
    const int16_t zoom = GetPrefDefaultZoom();
    for (const Case& c : cases)
        for (Confirmation confirmation : kConfirmations) {
            const std::string what = std::string(c.typed) + " (" + NameOf(confirmation) + ")";
            bool ran = false;
            WithDialog<ui::Dialog>([&] { ASSERT_TRUE(RunCommand(c.command)); },
                                   [&](ui::Dialog& shown) {
                                       ran = true;
                                       ui::Dialog& page = c.page(shown);
                                       TypeInto(shown, page, c.field, QString::fromUtf8(c.typed));
                                       ASSERT_EQ(page.ItemText(c.field), QString::fromUtf8(c.typed)) << what;
                                       const int beeps = page.BeepCount();
                                       messages.clear();
                                       QWidget* field = page.Item(c.field).Widget();
                                       Confirm(shown, field, confirmation);
                                       EXPECT_TRUE(shown.isVisible()) << what;
                                       EXPECT_EQ(page.BeepCount() - beeps, 1) << what;
                                       ASSERT_EQ(messages.size(), 1u) << what;
                                       EXPECT_NE(messages[0].find(c.refusal), std::string::npos)
                                           << messages[0] << " / " << what;
                                       EXPECT_EQ(QApplication::focusWidget(), field) << what;
                                       EXPECT_EQ(page.ItemText(c.field), QString::fromUtf8(c.typed)) << what;
                                       ClickItem(shown, ui::kIdCancel);
                                   });
            EXPECT_TRUE(ran) << what;
            EXPECT_FALSE(StepOpen()) << what;
            EXPECT_EQ(SavedBytes(), before) << what;
            EXPECT_EQ(GetPrefDefaultZoom(), zoom) << what;
        }
}

// "Configuration des dynamiques" bounds a velocity to 1 .. 127 as "Changer la
// vélocité" does: 0 typed becomes 1, with a beep.
TEST_F(NumberFieldRuleTest, AVelocityOfZeroBecomesOne) {
    WithDialog<DValoriDinamiche>([&] { ASSERT_TRUE(RunCommand(kCmdDynamicsOptions)); },
                                 [&](DValoriDinamiche& dialog) {
                                     TypeInto(dialog, dialog, DValoriDinamiche::kFields[3], "0");
                                     EXPECT_EQ(dialog.ItemText(DValoriDinamiche::kFields[3]), "1");
                                     EXPECT_EQ(dialog.BeepCount(), 1);
                                     ClickItem(dialog, ui::kIdCancel);
                                 });
}

// A velocity stored outside the bounds is shown as it is and kept by an OK
// that did not change its field.
TEST_F(NumberFieldRuleTest, AStoredValueOutsideTheBoundsIsKeptUnlessEdited) {
    std::array<int16_t, 12> velocities{};
    for (int entry = 1; entry <= 12; ++entry)
        velocities[size_t(entry - 1)] = Get<AuxNotePref>()->GetVelocityEntry(entry);
    velocities[0] = 0;
    velocities[1] = 300;
    Get<AuxNotePref>()->SetVelocities(velocities);
    WithDialog<DValoriDinamiche>([&] { ASSERT_TRUE(RunCommand(kCmdDynamicsOptions)); },
                                 [&](DValoriDinamiche& dialog) {
                                     EXPECT_EQ(dialog.ItemText(DValoriDinamiche::kFields[0]), "0");
                                     EXPECT_EQ(dialog.ItemText(DValoriDinamiche::kFields[1]), "300");
                                     TypeInto(dialog, dialog, DValoriDinamiche::kFields[4], "64");
                                     SendKey(dialog.Item(DValoriDinamiche::kFields[4]).Widget(),
                                             Qt::Key_Return);
                                     EXPECT_FALSE(dialog.isVisible());
                                     EXPECT_EQ(dialog.BeepCount(), 0);
                                 });
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Get<AuxNotePref>()->GetVelocityEntry(1), 0);
    EXPECT_EQ(Get<AuxNotePref>()->GetVelocityEntry(2), 300);
    EXPECT_EQ(Get<AuxNotePref>()->GetVelocityEntry(5), 64);
}

// "Configuration Notes-Barres-Accidents", "Liaisons" and the tuplets' options
// store at OK, or Enter, what their fields show, in the command's one step.
TEST_F(NumberFieldRuleTest, OkStoresWhatTheSavedValueFieldsShow) {
    struct Case {
        int command;
        PageOf page;
        int field;
        std::function<int32_t(NumberFieldRuleTest&)> stored;
    };
    const Case cases[] = {
        {kCmdNoteOptions, TabPage(0), DOpzioniNote::Row(DOpzioniNote::kHeadSize).field,
         [](NumberFieldRuleTest& test) { return test.Get<NotePref>()->GetHeadSize(); }},
        {kCmdTieOptions, Shown, DOpzioniLegature::Row(DOpzioniLegature::kVerticalOffset).field,
         [](NumberFieldRuleTest& test) { return test.Get<TiePref>()->GetVerticalOffset(); }},
        {kCmdTupletOptions, TabPage(2),
         DOpzioniGruppiIrregolari::OffsetRow(DOpzioniGruppiIrregolari::kHorizontalOffset).field,
         [](NumberFieldRuleTest& test) { return test.Get<IrregPref>()->GetHorizontalOffset(); }},
    };
    const std::vector<uint8_t> before = SavedBytes();
    for (const Case& c : cases)
        for (Confirmation confirmation : {Confirmation::Ok, Confirmation::Enter}) {
            const int32_t typed = c.stored(*this) + 7;
            WithDialog<ui::Dialog>([&] { ASSERT_TRUE(RunCommand(c.command)); },
                                   [&](ui::Dialog& shown) {
                                       ui::Dialog& page = c.page(shown);
                                       TypeInto(shown, page, c.field, QString::number(typed));
                                       Confirm(shown, page.Item(c.field).Widget(), confirmation);
                                       EXPECT_FALSE(shown.isVisible()) << NameOf(confirmation);
                                   });
            EXPECT_FALSE(StepOpen());
            EXPECT_EQ(c.stored(*this), typed) << c.command << " " << NameOf(confirmation);
            ASSERT_TRUE(RunCommand(kCmdEditUndo));
            EXPECT_EQ(SavedBytes(), before) << c.command << " " << NameOf(confirmation);
        }
}

// The label of the tab that shows the page, "-" for the dialog itself.
std::string TabOf(ui::Dialog& shown, ui::Dialog& page) {
    if (&page == &shown || !shown.HasItem(kNumberFieldRuleTestTabs)) return "-";
    auto* tabs = static_cast<QTabBar*>(shown.Item(kNumberFieldRuleTestTabs).Widget());
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        if (page.isVisible()) return tabs->tabText(tab).toStdString();
    }
    return "?";
}

// What a field does with a text set into it: kept for the confirmation to
// refuse, or replaced at once (the text it shows then).
std::string AnswerTo(ui::Dialog& page, int id, const QString& text) {
    page.SetItemText(id, text);
    const QString shown = page.ItemText(id);
    if (shown == text) return page.IsRefused(id) ? "refused when confirmed" : "taken";
    return "becomes \"" + shown.toStdString() + "\" at once, with a beep";
}

// Every field of the dialogs that takes digits only is a number field; the
// census of their bounds, and of what an empty and an out-of-range number
// get, is kept under the artifacts as number-fields.md.
TEST_F(NumberFieldRuleTest, EveryDigitsOnlyFieldOfTheDialogsIsANumberField) {
    const int commands[] = {
        kCmdPageLayout,
        kCmdTimeSignature,
        kCmdPreferences,
        kCmdDynamicsOptions,
        kCmdMeasureNumbers,
        kCmdSpacingOptions,
        kCmdNoteOptions,
        kCmdTieOptions,
        kCmdTupletOptions,
        kCmdTimeSignatureOptions,
        kCmdTempoMarkOptions,
        kCmdInstrumentNameOptions,
        kCmdRepeatOptions,
        kCmdGraceNotes,
        kCmdAddPages,
        kCmdAddMeasures,
        kCmdAddStaves,
        kCmdRemoveMeasures,
        kCmdRemovePages,
        kCmdGoToPage,
        kCmdZoomOther,
        kCmdMeasuresPerSystem,
        kCmdSystemsPerPage,
        kCmdBarLines,
        kCmdKeySignature,
        kCmdSpacing,
        kCmdTempo,
        kCmdTransposition,
        kCmdArticulations,
        kCmdCodas,
        kCmdEndings,
        kCmdTuplets,
        kCmdChangeVelocity,
        kCmdStaffSetup,
        kCmdRecordingSetup,
    };
    std::string table = "| dialog | page | field | name | bounds | emptied | below | above |\n"
                        "|---|---|---|---|---|---|---|---|\n";
    for (int command : commands) {
        DriveModalDialog<ui::Dialog>(
            [&] { RunCommand(command); },
            [&](ui::Dialog& shown) {
                std::vector<ui::Dialog*> dialogs{&shown};
                for (ui::Dialog* page : shown.findChildren<ui::Dialog*>())
                    dialogs.push_back(page);
                for (QLineEdit* edit : shown.findChildren<QLineEdit*>()) {
                    if (edit->isReadOnly() || !edit->validator()) continue;
                    bool numbered = false;
                    for (ui::Dialog* dialog : dialogs)
                        for (const auto& [id, field] : dialog->NumberFields())
                            numbered = numbered || dialog->Item(id).Widget() == edit;
                    EXPECT_TRUE(numbered)
                        << shown.windowTitle().toStdString() << " " << edit->text().toStdString();
                }
                for (size_t index = 0; index < dialogs.size(); ++index) {
                    ui::Dialog& dialog = *dialogs[index];
                    for (const auto& [id, field] : dialog.NumberFields()) {
                        const QString before = dialog.ItemText(id);
                        const std::string emptied = AnswerTo(dialog, id, QString());
                        const std::string below =
                            field.Lower() > 0 ? AnswerTo(dialog, id, QString::number(field.Lower() - 1))
                                              : "(no sign typed)";
                        const std::string above =
                            AnswerTo(dialog, id, QString::number(qlonglong(field.Upper()) + 1));
                        dialog.SetItemText(id, before);
                        table += "| " + shown.windowTitle().toStdString() + " | " + TabOf(shown, dialog) +
                                 " | " + std::to_string(id) + " | " +
                                 ui::NumberField::NameOf(field.Label()).toStdString() + " | " +
                                 std::to_string(field.Lower()) + " .. " + std::to_string(field.Upper()) +
                                 " | " + emptied + " | " + below + " | " + above + " |\n";
                    }
                }
            });
    }
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    QFile out(QString(ZUNA_TEST_ARTIFACTS) + "/number-fields.md");
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(table.c_str());
}

} // namespace
