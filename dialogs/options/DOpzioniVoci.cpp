/*
 * Edits the voice settings on copies and writes them to the document's record only on OK. Two
 * arrays hold an up flag for each voice, and the stem and tie lists show the choice for the voice
 * selected. Picking a voice loads both choices from its flags; picking a direction updates the
 * choice and that voice's flag together. In the members voices and directions count from 0, in the
 * record from 1, so each passage between them shifts by one.
 */
#include "dialogs/options/DOpzioniVoci.h"

#include "model/structure/preferences/VoicePref.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "store/MemoryManager.h"

namespace {

using ui::ControlKind;
using DInDOpzioniVoci = DOpzioniVoci;

constexpr int kVoicesBox = 2001;

ui::DialogTemplate VoicesTemplate() {
    // clang-format off
    return {.id = DInDOpzioniVoci::kTemplate, .caption = "Configuration des voix", .controls = {
        {.id = kVoicesBox, .kind = ControlKind::GroupBox, .text = "Voix", .cell = {0, 0}},
        {.kind = ControlKind::Static, .text = "Voix sélectionnées", .cell = {0, 0}, .box = kVoicesBox},
        {.id = DInDOpzioniVoci::kVoiceList, .kind = ControlKind::ComboBox, .cell = {0, 1}, .box = kVoicesBox},
        {.kind = ControlKind::Static, .text = "Forcer la direction des hampes", .cell = {1, 0}, .box = kVoicesBox},
        {.id = DInDOpzioniVoci::kStemList, .kind = ControlKind::ComboBox, .cell = {1, 1}, .box = kVoicesBox},
        {.kind = ControlKind::Static, .text = "Forcer la direction des liaisons", .cell = {2, 0}, .box = kVoicesBox},
        {.id = DInDOpzioniVoci::kTieList, .kind = ControlKind::ComboBox, .cell = {2, 1}, .box = kVoicesBox},
        {.id = DInDOpzioniVoci::kSingleVoiceOff, .kind = ControlKind::CheckBox, .text = "désactiver ces options pour une voix unique dans la portée", .cell = {1, 0}},
        {.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"},
    }, .laidOut = true};
    // clang-format on
}

// A stored direction 1 (up) or 2 (down) as its entry; any other selects none.
int16_t DirectionEntry(int16_t direction) {
    // A stored 2 becomes entry 1, "bas". The -1 also tells OnOK later that there is no direction
    // to write.
    return direction == 1 || direction == 2 ? int16_t(direction - 1) : int16_t(-1);
}

} // namespace

DOpzioniVoci::DOpzioniVoci(Document* document, QWidget* parent)
    : ui::Dialog(VoicesTemplate(), parent), _document(document) {
    if (const auto* voices = DocumentPreferencesRel::Get<VoicePref>(document)) {
        const int16_t voice = voices->GetVoiceSelection();
        // A stored voice 3 becomes index 2. The index must stay within 0 to 7, because the
        // handlers below use it on the flag arrays unchecked.
        _voice = voice >= 1 && voice <= kVoices ? int16_t(voice - 1) : 0;
        _stemChoice = DirectionEntry(voices->GetStemDirection());
        _tieChoice = DirectionEntry(voices->GetTieDirection());
        _singleVoiceOff = voices->GetSingleVoiceOff() != 0 ? 1 : 0;
        // The calls pass no size, so kVoices must match the number of flags the record works with.
        voices->GetStemFlags(_stemUp.data());
        voices->GetTieFlags(_tieUp.data());
    }
    OnNotify(kVoiceList, ui::Notification::SelectionChanged, [this] {
        const int entry = Item(kVoiceList).CurSel();
        // With no entry selected the index is negative; leaving here keeps the previous voice and
        // its choices.
        if (entry < 0 || entry >= kVoices) return;
        _voice = int16_t(entry);
        // A flag has only two states, so after a voice is picked both choices are set, even if the
        // record's direction had selected no entry.
        _stemChoice = _stemUp[size_t(_voice)] != 0 ? kUp : kDown;
        _tieChoice = _tieUp[size_t(_voice)] != 0 ? kUp : kDown;
        ShowVoice();
    });
    OnNotify(kStemList, ui::Notification::SelectionChanged, [this] {
        const int entry = Item(kStemList).CurSel();
        if (entry != kUp && entry != kDown) return;
        _stemChoice = int16_t(entry);
        // The flag is stored at once for the current voice, so switching to another voice and back
        // shows the direction chosen here.
        _stemUp[size_t(_voice)] = entry == kUp ? 1 : 0;
    });
    OnNotify(kTieList, ui::Notification::SelectionChanged, [this] {
        const int entry = Item(kTieList).CurSel();
        if (entry != kUp && entry != kDown) return;
        _tieChoice = int16_t(entry);
        _tieUp[size_t(_voice)] = entry == kUp ? 1 : 0;
    });
    OnNotify(kSingleVoiceOff, ui::Notification::Clicked,
             [this] { _singleVoiceOff = IsItemChecked(kSingleVoiceOff) ? 1 : 0; });
}

bool DOpzioniVoci::OnInitDialog() {
    ui::Dialog::ProgramChange change(this);
    for (int voice = 1; voice <= kVoices; ++voice)
        Item(kVoiceList).AddString(QStringLiteral("Voix %1").arg(voice));
    // The order of the entries is their meaning: "haut" must be entry 0 (kUp) and "bas" entry 1
    // (kDown). The lists must be filled before ShowVoice selects in them.
    for (int list : {kStemList, kTieList}) {
        Item(list).AddString(QStringLiteral("haut"));
        Item(list).AddString(QStringLiteral("bas"));
    }
    CheckItem(kSingleVoiceOff, _singleVoiceOff != 0);
    ShowVoice();
    return true;
}

void DOpzioniVoci::ShowVoice() {
    ui::Dialog::ProgramChange change(this);
    Item(kVoiceList).SetCurSel(_voice);
    Item(kStemList).SetCurSel(_stemChoice);
    Item(kTieList).SetCurSel(_tieChoice);
}

void DOpzioniVoci::OnOK() {
    ui::Dialog::OnOK();
    // The record is fetched again and not kept from the constructor; without one nothing is
    // written. This return stands before BeginEdit, so a begun edit step always reaches its
    // EndEdit.
    auto* voices = DocumentPreferencesRel::Get<VoicePref>(_document);
    if (!voices) return;
    // One edit step, so that Undo takes the settings back.
    MemoryManager* manager = MemoryManager::Instance();
    manager->BeginEdit();
    voices->SetVoiceSelection(_voice + 1);
    // A direction the user never chose stays as the record had it.
    if (_stemChoice >= 0) voices->SetStemDirection(_stemChoice + 1);
    if (_tieChoice >= 0) voices->SetTieDirection(_tieChoice + 1);
    voices->SetSingleVoiceOff(_singleVoiceOff);
    voices->SetStemFlags(_stemUp.data());
    voices->SetTieFlags(_tieUp.data());
    // Comes after all the setters, so that the complete settings are published, and before
    // EndEdit, so that this belongs to the same step.
    voices->Apply();
    manager->EndEdit();
}
