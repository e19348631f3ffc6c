/*
 * Lists the staves of a score and records what the user asks for, connections between staves or
 * new attributes for one staff, as an ordered list of changes. The document is read here for the
 * names and starting values, while the requests gather in _changes. Names and attributes shown
 * later are worked out from the document plus those requests, so the dialog reflects its own
 * pending edits. The attributes dialog is reached through a function pointer that has to be set
 * beforehand.
 */
#include "dialogs/commands/DSettaggiPentagramma.h"
#include "platform/HookSlots.h"

#include "dialogs/commands/ScoreDialogPictures.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/AllMultiStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemStaffRel.h"
#include "model/structure/staves/AllStaff.h"
#include "model/structure/staves/Connection.h"
#include "model/structure/staves/MultiStaff.h"
#include "platform/gdi/Windows1252.h"
#include "platform/ui/ResourceImages.h"

#include <QAbstractButton>
#include <QLayout>
#include <QListWidget>

#include <string_view>

namespace {

using ui::ControlKind;
using DInDSettaggiPentagramma = DSettaggiPentagramma;

constexpr int kTitle = 2001;
constexpr int kDSettaggiPentagrammaListHeight = 90;
constexpr int kButtons = 5;
// Runs parallel to kButtonPictures: the same index gives a button its id, its picture and its
// column in the template.
constexpr int kButtonIds[kButtons] = {
    DInDSettaggiPentagramma::kConnectLine, DInDSettaggiPentagramma::kConnectBrace,
    DInDSettaggiPentagramma::kConnectBracket, DInDSettaggiPentagramma::kConnectBracketBrace,
    DInDSettaggiPentagramma::kConnectNone};
constexpr int kButtonPictures[kButtons] = {kPictureConnectLine, kPictureConnectBrace, kPictureConnectBracket,
                                           kPictureConnectBracketBrace, kPictureConnectNone};
const char* const kDSettaggiPentagrammaUntitled = "Sans titre";

// One pointer shared by all instances of the dialog. While it is null, a double click records
// nothing.
DInDSettaggiPentagramma::StaffAttributesOpener gOpener = nullptr;
// The registration runs during static initialisation, but the lambda reads gOpener when it is
// called, so it reports the state at that moment.
[[maybe_unused]] const bool kSlotInDSettaggiPentagramma =
    HookSlots::Register("staff attributes opener", [] { return gOpener != nullptr; });

ui::DialogTemplate StaffSettingsTemplate() {
    // The pictures are registered here, ahead of OnInitDialog, which fetches them by number for
    // the buttons.
    RegisterConnectionPictures();
    // clang-format off
    ui::DialogTemplate t{.id = DInDSettaggiPentagramma::kTemplate, .caption = "Configurations des portées", .controls = {
        {.id = kTitle, .kind = ControlKind::Static, .text = "Portées", .cell = {0, 0, 1, kButtons}},
        {.id = DInDSettaggiPentagramma::kStaffList, .kind = ControlKind::ListBox, .rect = {0, 0, 0, kDSettaggiPentagrammaListHeight}, .style = ui::kExtendedSelect, .cell = {1, 0, 1, kButtons}},
    }, .laidOut = true};
    // clang-format on
    for (int i = 0; i < kButtons; ++i)
        t.controls.push_back({.id = kButtonIds[i], .kind = ControlKind::Button, .cell = {2, i}});
    t.controls.push_back({.kind = ControlKind::Static,
                          .text = "Configuration des portées: double-cliquez sur un nom de portée\nConnexion "
                                  "inter-portée: sélectionnez et cliquez sur l'icône désirée",
                          .cell = {3, 0, 1, kButtons}});
    t.controls.push_back({.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"});
    t.controls.push_back({.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"});
    return t;
}

} // namespace

void DSettaggiPentagramma::SetStaffAttributesOpener(StaffAttributesOpener opener) {
    gOpener = opener;
}

DSettaggiPentagramma::DSettaggiPentagramma(Document* document, WindowZuna*, QWidget* parent)
    : ui::Dialog(StaffSettingsTemplate(), parent), _document(document) {
    // The title stands centred over the list.
    for (QLayout* layout : findChildren<QLayout*>())
        layout->setAlignment(Item(kTitle).Widget(), Qt::AlignHCenter | Qt::AlignVCenter);
    using Kind = Change::Kind;
    OnNotify(kConnectLine, ui::Notification::Clicked,
             [this] { Connect(Kind::kConnect, {Connection::kLine}); });
    OnNotify(kConnectBrace, ui::Notification::Clicked,
             [this] { Connect(Kind::kConnect, {Connection::kBrace}); });
    OnNotify(kConnectBracket, ui::Notification::Clicked,
             [this] { Connect(Kind::kConnect, {Connection::kBracket}); });
    OnNotify(kConnectBracketBrace, ui::Notification::Clicked, [this] {
        // Both kinds go into a single change, so one press stays one request.
        Connect(Kind::kConnect, {Connection::kBracket, Connection::kBrace});
    });
    OnNotify(kConnectNone, ui::Notification::Clicked, [this] { Connect(Kind::kUnjoin, {}); });
    OnNotify(kStaffList, ui::Notification::DoubleClicked, [this] { OnDoubleClick(); });
}

bool DSettaggiPentagramma::OnInitDialog() {
    for (int i = 0; i < kButtons; ++i) {
        // Each button uses two consecutive picture numbers, the one in the table and the next.
        Item(kButtonIds[i])
            .SetImages(ui::ResourceImages::Image(kButtonPictures[i]),
                       ui::ResourceImages::Image(kButtonPictures[i] + 1));
        // They act at once and stay released.
        if (auto* button = qobject_cast<QAbstractButton*>(Item(kButtonIds[i]).Widget()))
            button->setCheckable(false);
    }
    FillStaffList();
    return true;
}

// Rebuilds the list box and _staves together, so that a line number indexes both. The staves come
// from a single system of the first page, the one a new cursor gives for Previous(). Without a
// document, a page or a system, both are left empty.
void DSettaggiPentagramma::FillStaffList() {
    _staves.clear();
    Item(kStaffList).ResetContent();
    Page* first = _document ? Children<DocumentPageRel>(_document).Next() : nullptr;
    System* last = first ? Children<PageSystemRel>(first).Previous() : nullptr;
    if (!last) return;
    for (MultiStaff* entry : Children<SystemStaffRel>(last)) {
        // Entries without an AllStaff get no line, so a line number can be lower than the entry's
        // position in the system.
        if (!entry->GetAllStaff()) continue;
        // The staff must be stored before its line is added, because GetStaffName looks it up in
        // _staves by that index.
        _staves.push_back(entry->GetAllStaff());
        Item(kStaffList).AddString(GetStaffName(int(_staves.size()) - 1));
    }
}

// Gives the name last asked for in this dialog, or else the staff's stored name. An asked name
// that is empty shows the untitled text and does not fall back to the stored one.
QString DSettaggiPentagramma::GetStaffName(int line) const {
    if (line < 0 || line >= int(_staves.size())) return QString::fromUtf8(kDSettaggiPentagrammaUntitled);
    const NomiSizeValues* asked = AskedAttributes(_staves[size_t(line)]);
    const std::string_view name = asked ? std::string_view(asked->name) : _staves[size_t(line)]->GetName();
    // Names are kept in the document's 8-bit code page.
    return name.empty() ? QString::fromUtf8(kDSettaggiPentagrammaUntitled)
                        : gdi::TextFromWindows1252(name.data(), int(name.size()));
}

// Records one request for all selected staves. Requests are appended and not merged, so connecting
// and then unjoining the same staves leaves two changes, in the order of the presses.
void DSettaggiPentagramma::Connect(Change::Kind kind, const std::vector<uint8_t>& kinds) {
    std::vector<AllStaff*> groups;
    for (int line : Item(kStaffList).SelectedItems())
        if (line >= 0 && line < int(_staves.size())) groups.push_back(_staves[size_t(line)]);
    // The lines come in list order, the staves' order top down; a press
    // without a selected line does nothing.
    if (!groups.empty()) _changes.push_back(Change{kind, groups, kinds, {}});
}

// Searches from the newest change back, so the latest request for a staff wins. The result is null
// if there was none; otherwise it points into _changes and is valid only until that vector next
// grows.
const NomiSizeValues* DSettaggiPentagramma::AskedAttributes(AllStaff* group) const {
    for (auto change = _changes.rbegin(); change != _changes.rend(); ++change)
        if (change->kind == Change::Kind::kAttributes && change->groups.front() == group)
            return &change->values;
    return nullptr;
}

// Starts from the document's values and replays the attribute requests from oldest to newest. If A
// was asked to be 80 and B was then set to 60 with sameSize, A shows 60 but keeps its own asked
// name. In the opposite order A shows 80, because a request for the staff itself replaces
// everything.
NomiSizeValues DSettaggiPentagramma::ShownAttributes(AllStaff* group) const {
    MultiStaff* entry = Children<AllMultiStaffRel>(group).Next();
    NomiSizeValues shown = DNomiSize::ValuesOf(_document, group, entry ? entry->FirstStaff() : nullptr);
    for (const Change& change : _changes) {
        if (change.kind != Change::Kind::kAttributes) continue;
        const NomiSizeValues& asked = change.values;
        if (change.groups.front() == group) {
            shown = asked;
            continue;
        }
        if (asked.sameSize) shown.size = asked.size;
        if (asked.sameDistance) shown.distance = asked.distance;
        // The two flags are taken over even when they are false, so the latest request decides
        // them for every staff.
        shown.sameSize = asked.sameSize;
        shown.sameDistance = asked.sameDistance;
    }
    return shown;
}

void DSettaggiPentagramma::OnDoubleClick() {
    auto* list = qobject_cast<QListWidget*>(Item(kStaffList).Widget());
    const int line = list ? list->currentRow() : -1;
    // A double click that names no staff of the list is ignored.
    if (line < 0 || line >= int(_staves.size())) return;
    AllStaff* group = _staves[size_t(line)];
    NomiSizeValues values;
    // The opener gets the current values, pending requests included, and fills a separate object.
    // That object is recorded only when the opener returns true, so a refused edit leaves _changes
    // as it was.
    const NomiSizeValues shown = ShownAttributes(group);
    if (gOpener && gOpener(_document, group, &shown, values))
        _changes.push_back(Change{Change::Kind::kAttributes, {group}, {}, values});
    // Changing the text of this one item, and not refilling the list, leaves the other lines and
    // the selection alone.
    if (QListWidgetItem* item = list->item(line)) item->setText(GetStaffName(line));
}
