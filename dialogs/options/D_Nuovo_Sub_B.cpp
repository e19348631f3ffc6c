/*
 * Shapes the score of the DNuovo wizard: the connection signs of the selected staves, the systems
 * on the page, the measures in a system and the way bar lines join the staves. A change in a
 * number field passes through CheckedCount, which answers 0 when there is nothing to act on;
 * otherwise the count is stored and the score is dealt anew. The connection, system and measure
 * edits run while a device context of the preview is open, after the old drawing is forgotten, and
 * the preview is redrawn once that context is gone.
 */
#include "dialogs/options/D_Nuovo_Sub_B.h"

#include "dialogs/commands/MeasureDialogPictures.h"
#include "dialogs/commands/ScoreDialogPictures.h"
#include "dialogs/options/CZunaWinPreview.h"
#include "dialogs/options/DNuovo.h"
#include "edit/structure/BarlineRanges.h"
#include "edit/structure/FirstSystemIndents.h"
#include "edit/structure/MeasureDeletion.h"
#include "edit/structure/MeasureInsertion.h"
#include "edit/structure/MeasureNumbering.h"
#include "edit/structure/MeasureReflow.h"
#include "edit/structure/StaffConnectionRuns.h"
#include "edit/structure/SystemDealing.h"
#include "edit/structure/SystemGeometry.h"
#include "edit/structure/SystemStartSymbols.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/MeasurePreferences.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/staves/Connection.h"
#include "platform/ui/ResourceImages.h"
#include "platform/ui/UserMessage.h"
#include "port/WinPort.h"
#include "resources/StringIds.h"
#include "store/MemoryManager.h"

#include <algorithm>

namespace {

using ui::ControlKind;
using BInDNuovoSubB = D_Nuovo_Sub_B;

constexpr int kConnectionBox = 2001;
constexpr int kDNuovoSubBSystemsBox = 2002;
constexpr int kDNuovoSubBMeasuresBox = 2003;
// The values a field is reset to after the no-staff message.
constexpr int16_t kNoStaffSystems = 1;
constexpr int16_t kNoStaffMeasures = 3;
// The bar-line connections: through the staves and gaps, on each staff, only in the gaps.
constexpr uint8_t kThrough = 0;
constexpr uint8_t kEachStaff = 1;
constexpr uint8_t kBetween = 2;
constexpr uint8_t kSingleBarline = 0;

struct PictureButton {
    int id;
    int picture;
};
const PictureButton kPictureButtons[] = {
    {BInDNuovoSubB::kJoinLine, kPictureConnectLine},
    {BInDNuovoSubB::kJoinBrace, kPictureConnectBrace},
    {BInDNuovoSubB::kJoinBracket, kPictureConnectBracket},
    {BInDNuovoSubB::kJoinBoth, kPictureConnectBracketBrace},
    {BInDNuovoSubB::kJoinNone, kPictureConnectNone},
    {BInDNuovoSubB::kBarEachStaff, kPictureFormatEachStaff},
    {BInDNuovoSubB::kBarThrough, kPictureFormatThrough},
    {BInDNuovoSubB::kBarBetween, kPictureFormatBetween},
};

ui::DialogTemplate SystemsTemplate() {
    // clang-format off
    ui::DialogTemplate t{.id = BInDNuovoSubB::kTemplate, .child = true, .laidOut = true};
    // The connection and bar-line buttons have no text here; OnInitDialog gives them their
    // pictures. The cells of the buttons and fields are counted inside their box.
    t.controls = {
        {.id = kConnectionBox, .kind = ControlKind::GroupBox, .text = "Connexion", .cell = {0, 0, 1, 2}},
        {.id = BInDNuovoSubB::kJoinLine, .kind = ControlKind::Button, .cell = {0, 0}, .box = kConnectionBox},
        {.id = BInDNuovoSubB::kJoinBrace, .kind = ControlKind::Button, .cell = {0, 1}, .box = kConnectionBox},
        {.id = BInDNuovoSubB::kJoinBracket, .kind = ControlKind::Button, .cell = {0, 2}, .box = kConnectionBox},
        {.id = BInDNuovoSubB::kJoinBoth, .kind = ControlKind::Button, .cell = {0, 3}, .box = kConnectionBox},
        {.id = BInDNuovoSubB::kJoinNone, .kind = ControlKind::Button, .cell = {0, 4}, .box = kConnectionBox},
        {.id = kDNuovoSubBSystemsBox, .kind = ControlKind::GroupBox, .text = "Systèmes", .cell = {1, 0, 1, 2}},
        {.id = -1, .kind = ControlKind::Static, .text = "n.", .cell = {0, 0}, .box = kDNuovoSubBSystemsBox},
        {.id = BInDNuovoSubB::kSystems, .kind = ControlKind::Edit, .rect = QRect(0, 0, 24, 0), .style = ui::kDigitsOnly, .cell = {0, 1}, .box = kDNuovoSubBSystemsBox},
        {.id = -1, .kind = ControlKind::Static, .text = "par page", .cell = {0, 2}, .box = kDNuovoSubBSystemsBox},
        {.id = kDNuovoSubBMeasuresBox, .kind = ControlKind::GroupBox, .text = "Mesures", .cell = {2, 0, 1, 2}},
        {.id = -1, .kind = ControlKind::Static, .text = "n.", .cell = {0, 0}, .box = kDNuovoSubBMeasuresBox},
        {.id = BInDNuovoSubB::kMeasures, .kind = ControlKind::Edit, .rect = QRect(0, 0, 24, 0), .style = ui::kDigitsOnly, .cell = {0, 1}, .box = kDNuovoSubBMeasuresBox},
        {.id = -1, .kind = ControlKind::Static, .text = "par système", .cell = {0, 2}, .box = kDNuovoSubBMeasuresBox},
        {.id = BInDNuovoSubB::kBarEachStaff, .kind = ControlKind::Button, .cell = {1, 0}, .box = kDNuovoSubBMeasuresBox},
        {.id = BInDNuovoSubB::kBarThrough, .kind = ControlKind::Button, .cell = {1, 1}, .box = kDNuovoSubBMeasuresBox},
        {.id = BInDNuovoSubB::kBarBetween, .kind = ControlKind::Button, .cell = {1, 2}, .box = kDNuovoSubBMeasuresBox},
    };
    // clang-format on
    return t;
}

} // namespace

// The counts are read from the preferences once, so a preference changed later does not reach a
// tab that already exists.
D_Nuovo_Sub_B::D_Nuovo_Sub_B(DNuovo* parent)
    : ui::Dialog(SystemsTemplate()), _parent(parent), _systems(int16_t(GetPrefSystemsPerPage())),
      _measures(int16_t(GetPrefMeasuresPerSystem())) {
    RegisterBarlinePictures();
    RegisterConnectionPictures();
    OnNotify(kJoinLine, ui::Notification::Clicked, [this] { Connect({Connection::kLine}); });
    OnNotify(kJoinBrace, ui::Notification::Clicked, [this] { Connect({Connection::kBrace}); });
    OnNotify(kJoinBracket, ui::Notification::Clicked, [this] { Connect({Connection::kBracket}); });
    // Bracket and brace are passed in one call, so that Connect can test both before it toggles
    // either.
    OnNotify(kJoinBoth, ui::Notification::Clicked, [this] {
        Connect({Connection::kBracket, Connection::kBrace});
    });
    OnNotify(kBarEachStaff, ui::Notification::Clicked, [this] { SetBarlineConnection(kEachStaff); });
    OnNotify(kBarThrough, ui::Notification::Clicked, [this] { SetBarlineConnection(kThrough); });
    OnNotify(kBarBetween, ui::Notification::Clicked, [this] { SetBarlineConnection(kBetween); });
    OnNotify(kJoinNone, ui::Notification::Clicked, [this] { Item(kJoinNone).SetState(false); });
    SetNumberField(kSystems, 1, kMaxCount, QString::fromUtf8("systèmes par page"));
    SetNumberField(kMeasures, 1, kMaxCount, QString::fromUtf8("mesures par système"));
    OnNotify(kSystems, ui::Notification::Changed, [this] { SystemsChanged(); });
    OnNotify(kMeasures, ui::Notification::Changed, [this] { MeasuresChanged(); });
}

bool D_Nuovo_Sub_B::OnInitDialog() {
    // Each button takes two images, numbered picture and picture + 1, so the two resources of a
    // button must keep adjacent numbers.
    for (const PictureButton& button : kPictureButtons)
        Item(button.id).SetImages(ui::ResourceImages::Image(button.picture),
                                  ui::ResourceImages::Image(button.picture + 1));
    // The score has no staff yet: each field's first change is passed over.
    SetItemInt(kSystems, _systems);
    SetItemInt(kMeasures, _measures);
    return true;
}

// As with cancelling below, the decision belongs to the wizard, and the base version is not
// called.
void D_Nuovo_Sub_B::OnOK() {
    _parent->OnOK();
}

void D_Nuovo_Sub_B::OnCancel() {
    _parent->OnCancel();
}

// Line n of the wizard's list stands for entry n of the staff chain, so the selected staves are
// collected in chain order. The buttons are released even when no staff is selected, and the
// preview is drawn in that case too.
void D_Nuovo_Sub_B::Connect(const std::vector<uint8_t>& kinds) {
    ui::DialogControl list = _parent->Item(DNuovo::kStaffList);
    std::vector<AllStaff*> selected;
    const std::vector<AllStaff*>& chain = _parent->StaffChain();
    for (int line = 0; line < int(chain.size()); ++line)
        if (list.IsSelected(line)) selected.push_back(chain[size_t(line)]);
    // The connection buttons act and spring back.
    for (int button : {kJoinLine, kJoinBrace, kJoinBracket, kJoinBoth, kJoinNone})
        Item(button).SetState(false);
    CZunaWinPreview* preview = _parent->Preview();
    if (!selected.empty() && preview) {
        _parent->ForgetDrawing();
        // Declared inside the if block, so the context ends with it, before the preview is drawn.
        CZunaWinPreview::DeviceContext dc(*preview);
        // Each button toggles its connections over the selected staves; the
        // preview is drawn again whole afterwards.
        bool valid = true;
        // All kinds are tested before the first change. For bracket and brace together, a
        // selection that suits only one of them gets neither.
        for (uint8_t kind : kinds)
            valid = valid && IsConnectableRun(_parent->GetDocument(), selected, kind);
        if (valid)
            ToggleStaffConnectionKinds(preview->GetPort(), nullptr, _parent->GetDocument(), selected, kinds);
    }
    _parent->DrawPreview();
}

// Gives the count to act on, or 0 when the caller must leave the score alone. Each branch that
// corrects the field also returns 0: the number written by SetItemInt is a change of its own,
// which comes back here and is accepted then. The flag passedOver belongs to the calling field and
// keeps its state between calls, so each field needs its own.
int16_t D_Nuovo_Sub_B::CheckedCount(int field, uint8_t& passedOver, int16_t noStaffValue, int tooSmallMessage,
                                    int askMessage) {
    const int typed = Item(field).LeadingInt();
    if (!DNuovo::PageHasStaff(_parent->PreviewPage())) {
        // While the page has no staff, changes go in pairs: the first is passed over in silence,
        // the next one shows the message and resets the field.
        if (passedOver == 0) {
            passedOver = 1;
            return 0;
        }
        ui::UserMessage::ShowString(kStrNoStaffInDocument);
        // Cleared before the field is set, so that the change made by SetItemInt finds 0 and is
        // passed over. Left at 1, that change would show the message again.
        passedOver = 0;
        SetItemInt(field, noStaffValue);
        return 0;
    }
    if (typed < 1) {
        ui::UserMessage::ShowString(tooSmallMessage);
        SetItemInt(field, 1);
        return 0;
    }
    // Counts from 1 to kAskAbove are accepted without a question.
    if (typed > kAskAbove) {
        // Past the bound the count is not asked about: it is the bound, with a beep.
        if (typed > kMaxCount) {
            Beep();
            SetItemInt(field, kMaxCount);
            return 0;
        }
        // Refusing puts kAskAbove into the field. That number is not above the limit itself, so it
        // raises no second question.
        if (ui::UserMessage::ShowString(askMessage, ui::MessageButtons::OkCancel) != ui::MessageResult::Ok) {
            SetItemInt(field, kAskAbove);
            return 0;
        }
    }
    // The number lies between 1 and kMaxCount here, since all others have returned above.
    return int16_t(typed);
}

void D_Nuovo_Sub_B::SystemsChanged() {
    const int16_t count =
        CheckedCount(kSystems, _systemsPassedOver, kNoStaffSystems, kStrSystemsTooFew, kStrAskManySystems);
    if (count == 0) return;
    // The count is kept even when there is no preview page on which to apply it.
    _systems = count;
    CZunaWinPreview* preview = _parent->Preview();
    if (!preview || !preview->GetPage()) return;
    _parent->ForgetDrawing();
    {
        CZunaWinPreview::DeviceContext dc(*preview);
        SetPageSystemCount(preview, preview->GetPage(), count);
        // Runs after the number of systems has changed, so the indents are worked out for the
        // systems as they now stand.
        UpdateFirstSystemIndents(preview->GetPort(), _parent->GetDocument());
    }
    _parent->DrawPreview();
}

void D_Nuovo_Sub_B::MeasuresChanged() {
    const int16_t count = CheckedCount(kMeasures, _measuresPassedOver, kNoStaffMeasures, kStrMeasuresTooFew,
                                       kStrAskManyMeasures);
    if (count == 0) return;
    _measures = count;
    ApplyMeasuresPerSystem(count);
}

// Fits the number of measures to the systems already there, then deals them. Take two systems of 3
// measures, numbered 1 to 6. A count of 4 wants 8: two measures are added at the end, and 1 to 8
// are dealt by fours. A count of 2 wants 4: the six are dealt by twos into three systems, then two
// measures are deleted from number 5 on, and the third system goes with them.
void D_Nuovo_Sub_B::ApplyMeasuresPerSystem(int16_t count) {
    CZunaWinPreview* preview = _parent->Preview();
    Document* document = _parent->GetDocument();
    if (!preview || !document) return;
    _parent->ForgetDrawing();
    {
        CZunaWinPreview::DeviceContext dc(*preview);
        // Both end numbers belong to the score, hence the 1: a score numbered 5 to 16 has 12
        // measures.
        const int32_t total =
            LastMeasureNumber(document) -
            DocumentPreferencesRel::Get<MeasurePreferences>(document)->GetFirstMeasureNumber() + 1;
        // The systems are counted over all pages and before any dealing, because dealing can
        // change their number.
        int32_t systems = 0;
        for (Page* page : Children<DocumentPageRel>(document))
            systems += PageSystemRel::CountSystems(page);
        const int32_t wanted = int32_t(count) * systems;
        const int32_t last = LastMeasureNumber(document);
        MemoryManager* manager = MemoryManager::Instance();
        // The edit stays open over the insertion, dealing, deletion and the refresh of the start
        // symbols. A return added between here and EndEdit would leave it open.
        manager->BeginEdit();
        const auto first =
            int16_t(DocumentPreferencesRel::Get<MeasurePreferences>(document)->GetFirstMeasureNumber());
        // The score holds `count` measures in each of the systems it has:
        // measures are added at its end before they are dealt, or dealt
        // first and the surplus taken from its end (the systems that were
        // dealt beyond the first ones go with it).
        if (wanted > total) {
            InsertMeasures(preview, int16_t(wanted - total), int16_t(last));
            // The last number is read again because the insertion has raised it; with the older
            // value in last, the new measures would not be dealt.
            SetMeasuresPerSystem(preview, first, int16_t(LastMeasureNumber(document)), count);
        } else {
            SetMeasuresPerSystem(preview, first, int16_t(last), count);
            // The first surplus measure has the number first + wanted: with first 5 and wanted 12,
            // measures 5 to 16 stay and deletion starts at 17. When wanted equals total, dealing
            // is all that is needed.
            if (wanted < total) DeleteMeasures(preview, int16_t(total - wanted), int16_t(first + wanted));
        }
        // This step and the refresh of the start symbols come after the dealing and deletion, so
        // they work on the systems that remain.
        ShiftSystemsToLeftMargin(document);
        RefreshSystemStartSymbols(document);
        manager->EndEdit();
        UpdateFirstSystemIndents(preview->GetPort(), document);
    }
    _parent->DrawPreview();
}

// The three buttons exclude each other: each is set by comparing its own value with the chosen
// one, so the one pressed before is released. This happens before the test for measures, so the
// choice is shown even in a score that has none.
void D_Nuovo_Sub_B::SetBarlineConnection(uint8_t connection) {
    // The chosen way stays shown pressed.
    Item(kBarThrough).SetState(connection == kThrough);
    Item(kBarEachStaff).SetState(connection == kEachStaff);
    Item(kBarBetween).SetState(connection == kBetween);
    Document* document = _parent->GetDocument();
    if (!document || DocumentMeasures(document).empty()) return;
    const auto from =
        int16_t(DocumentPreferencesRel::Get<MeasurePreferences>(document)->GetFirstMeasureNumber());
    const auto to = int16_t(LastMeasureNumber(document));
    // The start and end bar lines of the whole score, from its first number to its last, are made
    // single before the connection is set.
    SetStartBarlines(document, kSingleBarline, from, to);
    SetEndBarlines(document, kSingleBarline, from, to);
    // Both sides of a measure get the same value, so the right side of one measure agrees with the
    // left side of the next.
    for (Measure* measure : DocumentMeasures(document)) {
        measure->SetLeftBarConnection(connection);
        measure->SetRightBarConnection(connection);
    }
    // The steps above need only the document and its measures, so no device context is opened for
    // them.
    _parent->DrawPreview();
}
