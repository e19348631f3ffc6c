/*
 * Turns button clicks into staves added to or removed from the score of the DNuovo wizard, whose
 * preview, staff chain and staff list it uses. Adding and deleting take the same path: the old
 * drawing is forgotten, the score is changed while a device context is open, then the preview is
 * redrawn, the list refilled and the focus moved to the wizard's OK button. The two number fields
 * only feed _lines and _staves, which the custom button reads. Confirming or cancelling the tab is
 * passed on to the wizard.
 */
#include "dialogs/options/D_Nuovo_Sub_A.h"

#include "dialogs/commands/StaffDialogPictures.h"
#include "dialogs/options/CZunaWinPreview.h"
#include "dialogs/options/DNuovo.h"
#include "edit/structure/FirstSystemIndents.h"
#include "edit/structure/StaffAddition.h"
#include "edit/structure/StaffGroups.h"
#include "edit/structure/StaffRemoval.h"
#include "platform/ui/ResourceImages.h"
#include "platform/ui/UserMessage.h"
#include "port/WinPort.h"
#include "resources/StringIds.h"

#include <QAbstractButton>

namespace {

using ui::ControlKind;
using AInDNuovoSubA = D_Nuovo_Sub_A;

constexpr int kDNuovoSubAStavesBox = 2001;
constexpr int kDeleteBox = 2002;
constexpr int kDNuovoSubACustomBox = 2003;
constexpr QSize kIconSize(22, 27);

ui::DialogTemplate StavesTemplate() {
    // clang-format off
    ui::DialogTemplate t{.id = AInDNuovoSubA::kTemplate, .child = true, .laidOut = true};
    // A cell given with a box is counted inside that box, which is why {0, 0} occurs several
    // times. The three boxes themselves stand one below the other in the tab's own grid. The
    // custom button spans two rows, beside the fields for lines and staves.
    t.controls = {
        {.id = kDNuovoSubAStavesBox, .kind = ControlKind::GroupBox, .text = "Portées", .cell = {0, 0, 1, 2}},
        {.id = AInDNuovoSubA::kSimple, .kind = ControlKind::Button, .text = "simple", .cell = {0, 0}, .box = kDNuovoSubAStavesBox},
        {.id = AInDNuovoSubA::kDouble, .kind = ControlKind::Button, .text = "double", .cell = {0, 1}, .box = kDNuovoSubAStavesBox},
        {.id = AInDNuovoSubA::kVoice, .kind = ControlKind::Button, .text = "voix", .cell = {1, 0}, .box = kDNuovoSubAStavesBox},
        {.id = AInDNuovoSubA::kOrgan, .kind = ControlKind::Button, .text = "orgue", .cell = {1, 1}, .box = kDNuovoSubAStavesBox},
        {.id = kDeleteBox, .kind = ControlKind::GroupBox, .text = "Effacer", .cell = {1, 0, 1, 2}},
        {.id = AInDNuovoSubA::kDelete, .kind = ControlKind::Button, .text = "supprimer la portée", .cell = {0, 0}, .box = kDeleteBox},
        {.id = kDNuovoSubACustomBox, .kind = ControlKind::GroupBox, .text = "Portée personnalisée", .cell = {2, 0, 1, 2}},
        {.id = AInDNuovoSubA::kCustom, .kind = ControlKind::Button, .text = "personnalisée", .cell = {0, 0, 2, 1}, .box = kDNuovoSubACustomBox},
        {.id = -1, .kind = ControlKind::Static, .text = "lignes", .cell = {0, 1}, .box = kDNuovoSubACustomBox},
        {.id = AInDNuovoSubA::kLines, .kind = ControlKind::Edit, .rect = QRect(0, 0, 24, 0), .style = ui::kDigitsOnly, .cell = {0, 2}, .box = kDNuovoSubACustomBox},
        {.id = -1, .kind = ControlKind::Static, .text = "portées", .cell = {1, 1}, .box = kDNuovoSubACustomBox},
        {.id = AInDNuovoSubA::kStaves, .kind = ControlKind::Edit, .rect = QRect(0, 0, 24, 0), .style = ui::kDigitsOnly, .cell = {1, 2}, .box = kDNuovoSubACustomBox},
    };
    // clang-format on
    return t;
}

} // namespace

D_Nuovo_Sub_A::D_Nuovo_Sub_A(DNuovo* parent) : ui::Dialog(StavesTemplate()), _parent(parent) {
    RegisterStaffDialogPictures();
    OnNotify(kSimple, ui::Notification::Clicked, [this] { AddStaff(SingleStaffRequest()); });
    OnNotify(kDouble, ui::Notification::Clicked, [this] { AddStaff(DoubleStaffRequest()); });
    OnNotify(kVoice, ui::Notification::Clicked, [this] { AddStaff(VoiceStaffRequest()); });
    OnNotify(kOrgan, ui::Notification::Clicked, [this] { AddStaff(OrganStaffRequest()); });
    // The two members are read when the button is clicked, not when the handler is installed, so
    // the request carries the latest bounded numbers.
    OnNotify(kCustom, ui::Notification::Clicked, [this] { AddStaff(CustomStaffRequest(_lines, _staves)); });
    OnNotify(kDelete, ui::Notification::Clicked, [this] { DeleteSelectedStaves(); });
    // An empty field or a number below 1 becomes 1, one above the bound the bound, with a beep.
    OnNotify(kLines, ui::Notification::Changed,
             [this] { _lines = int16_t(BoundItemInt(kLines, 1, kMaxLines)); });
    SetNumberField(kLines, 1, kMaxLines, QStringLiteral("lignes"));
    SetNumberField(kStaves, 1, kMaxStaves, QString::fromUtf8("portées"));
    OnNotify(kStaves, ui::Notification::Changed,
             [this] { _staves = int16_t(BoundItemInt(kStaves, 1, kMaxStaves)); });
}

bool D_Nuovo_Sub_A::OnInitDialog() {
    const std::pair<int, int> icons[] = {{kSimple, kPictureStaffSimple}, {kDouble, kPictureStaffDouble},
                                         {kVoice, kPictureStaffVoice},   {kOrgan, kPictureStaffOrgan},
                                         {kDelete, kPictureStaffDelete}, {kCustom, kPictureStaffCustom}};
    for (auto [button, picture] : icons) {
        Item(button).SetImage(ui::ResourceImages::Image(picture));
        // The icon size is a property of QAbstractButton, so the widget is cast first; one of
        // another type is skipped.
        if (auto* push = qobject_cast<QAbstractButton*>(Item(button).Widget())) push->setIconSize(kIconSize);
    }
    // These numbers repeat the initial values of _lines and _staves, one staff of five lines.
    // Change them together, so that the fields and the members agree from the start.
    SetItemInt(kLines, 5);
    SetItemInt(kStaves, 1);
    _parent->FillStaffList();
    return true;
}

// The base version is not called: confirming concerns the whole wizard and not this tab alone.
// OnCancel follows the same rule.
void D_Nuovo_Sub_A::OnOK() {
    _parent->OnOK();
}

void D_Nuovo_Sub_A::OnCancel() {
    _parent->OnCancel();
}

void D_Nuovo_Sub_A::AddStaff(const StaffRequest& request) {
    CZunaWinPreview* preview = _parent->Preview();
    if (!preview || !IsValidStaffRequest(request)) return;
    // The number of entries by which the request raises StaffCount: two for voice and organ, one
    // for the other kinds, a custom request of several staves included. A count equal to it after
    // the addition means that the score was empty before. A first organ gives 2 == 2, but an organ
    // added after a simple staff gives 3, and the meters are left alone.
    const int added = request.kind == StaffRequest::kVoice || request.kind == StaffRequest::kOrgan ? 2 : 1;
    _parent->ForgetDrawing();
    {
        // The context lives only in this block, so it is gone before DrawPreview runs. This also
        // holds when the addition fails and the method returns early.
        CZunaWinPreview::DeviceContext dc(*preview);
        if (!AddStaves(preview->GetPort(), _parent->GetDocument(), {request})) return;
        // The first staves of the score: every measure gets its meter.
        if (StaffCount(_parent->GetDocument()) == added) _parent->SetPreviewTimeSignatures();
        UpdateFirstSystemIndents(preview->GetPort(), _parent->GetDocument());
    }
    _parent->DrawPreview();
    _parent->FillStaffList();
    _parent->Item(ui::kIdOk).SetFocus();
}

// The selection is counted before anything is removed, because the score must keep at least one
// staff: with 3 selected of 3, the message is shown and nothing is deleted. With no line selected
// in a score that has staves, the loop removes nothing.
void D_Nuovo_Sub_A::DeleteSelectedStaves() {
    CZunaWinPreview* preview = _parent->Preview();
    if (!preview) return;
    ui::DialogControl list = _parent->Item(DNuovo::kStaffList);
    _parent->ForgetDrawing();
    {
        CZunaWinPreview::DeviceContext dc(*preview);
        const int32_t staves = StaffCount(_parent->GetDocument());
        int selected = 0;
        for (int line = 0; line < _parent->StaffCount(); ++line)
            if (list.IsSelected(line)) ++selected;
        if (selected < staves) {
            int removed = 0;
            for (int line = 0; line - removed < _parent->StaffCount(); ++line)
                if (list.IsSelected(line - removed)) {
                    RemoveListedStaff(line - removed);
                    ++removed;
                }
        } else {
            ui::UserMessage::ShowString(kStrCannotDeleteAllStaves);
        }
    }
    _parent->DrawPreview();
    _parent->FillStaffList();
    _parent->Item(ui::kIdOk).SetFocus();
}

// Keeps the score, the chain, the wizard's count and the list in step, so one index means the same
// staff in the chain and in the list. An index outside the chain is ignored. The preview must
// exist, as DeleteSelectedStaves makes sure before it calls.
void D_Nuovo_Sub_A::RemoveListedStaff(int index) {
    std::vector<AllStaff*>& chain = _parent->StaffChain();
    if (index < 0 || index >= int(chain.size())) return;
    CZunaWinPreview* preview = _parent->Preview();
    AllStaff* group = chain[size_t(index)];
    RemoveStaves(preview->GetPort(), preview->GetSheet(), _parent->GetDocument(), {group});
    // The pointer leaves the chain directly after the removal, so that no later step meets a staff
    // that is no longer in the score.
    chain.erase(chain.begin() + index);
    _parent->SetStaffCount(int16_t(_parent->StaffCount() - 1));
    // The line goes too, so that the following lines keep their indices.
    _parent->DeleteListLine(index);
}
