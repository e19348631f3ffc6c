#include "dialogs/options/DNuovo.h"

#include "dialogs/options/CZunaWinPreview.h"
#include "edit/notes/TimeSignatureInsertion.h"
#include "edit/structure/MeasureNumbering.h"
#include "edit/structure/PageInsertion.h"
#include "edit/structure/SystemDealing.h"
#include "edit/structure/SystemGeometry.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemStaffRel.h"
#include "model/structure/staves/AllStaff.h"
#include "model/structure/staves/MultiStaff.h"
#include "platform/gdi/Windows1252.h"
#include "platform/ui/UserMessage.h"
#include "port/WinPort.h"
#include "resources/StringIds.h"
#include "store/MemoryManager.h"

#include <QListWidget>
#include <QStackedLayout>

#include <algorithm>

namespace {

using ui::ControlKind;
using DInDNuovo = DNuovo;

constexpr int kDNuovoStavesBox = 2001;
constexpr int kPreviewBox = 2002;
const char* const kDNuovoTabLabels[] = {"A", "B", "C"};
constexpr int kDNuovoPageCount = 3;
const char* const kDNuovoUntitled = "Sans titre";

// The preview: its first rectangle in the area, the box the page is fitted
// into and the area it is centred in, in pixels.
constexpr int kPreviewLeft = 30;
constexpr int kPreviewTop = 10;
constexpr int kPreviewRight = 290;
constexpr int kPreviewBottom = 360;
constexpr int kFitWidth = 260;
constexpr int kFitHeight = 350;
constexpr int kAreaWidth = 300;
constexpr int kAreaHeight = 382;
constexpr double kDNuovoPercent = 100.0;
// The width of the staff list in dialog units.
constexpr int kDNuovoListWidth = 150;

ui::DialogTemplate NewDocumentTemplate() {
    // clang-format off
    ui::DialogTemplate t{.id = DInDNuovo::kTemplate, .caption = "Nouveau document", .laidOut = true};
    t.controls = {
        {.id = kDNuovoStavesBox, .kind = ControlKind::GroupBox, .text = "Portées", .cell = {0, 0}},
        {.id = DInDNuovo::kStaffList, .kind = ControlKind::ListBox, .rect = QRect(0, 0, kDNuovoListWidth, 0), .style = ui::kExtendedSelect, .cell = {0, 0}, .box = kDNuovoStavesBox},
        {.id = DInDNuovo::kTabs, .kind = ControlKind::Tab, .cell = {1, 0}},
        {.id = DInDNuovo::kPageHost, .kind = ControlKind::Static, .cell = {2, 0}},
        {.id = kPreviewBox, .kind = ControlKind::GroupBox, .text = "Aperçu", .cell = {0, 1, 3, 1}},
        {.id = DInDNuovo::kPreviewArea, .kind = ControlKind::Static, .cell = {0, 0}, .box = kPreviewBox},
        {.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"},
    };
    // clang-format on
    return t;
}

Page* FirstPage(Document* document) {
    for (Page* page : Children<DocumentPageRel>(document))
        return page;
    return nullptr;
}

System* LastSystemInDNuovo(Page* page) {
    System* last = nullptr;
    if (page)
        for (System* system : Children<PageSystemRel>(page))
            last = system;
    return last;
}

QString NameOfInDNuovo(AllStaff* group) {
    const std::string_view name = group ? group->GetName() : std::string_view();
    if (name.empty()) return QString::fromUtf8(kDNuovoUntitled);
    return gdi::TextFromWindows1252(name.data(), int(name.size()));
}

} // namespace

DNuovo::DNuovo(Shell shell, QWidget* parent)
    : ui::Dialog(NewDocumentTemplate(), parent), _stavesPage(this), _systemsPage(this), _formatPage(this),
      _shell(std::move(shell)) {
    OnNotify(kTabs, ui::Notification::SelectionChanged, [this] { ShowPage(Item(kTabs).CurSel()); });
    OnNotify(kStaffList, ui::Notification::DoubleClicked,
             [this] { EditStaffOfLine(Item(kStaffList).CurSel()); });
}

DNuovo::~DNuovo() {
    // A wizard that ends without OK or Cancel leaves nothing behind either.
    if (_preview) DiscardPreview();
}

bool DNuovo::OnInitDialog() {
    MemoryManager* manager = MemoryManager::Instance();
    _oldPageHeight = Document::_pageHeight;
    _oldPageWidth = Document::_pageWidth;
    _pool = manager->NewPool(0);
    manager->SetCurrentPool(_pool);
    QWidget* area = Item(kPreviewArea).Widget();
    area->setFixedSize(kAreaWidth, kAreaHeight);
    _preview = new CZunaWinPreview(_pool, kPreviewLeft, kPreviewTop, kPreviewRight, kPreviewBottom, 0, area);
    // Nothing the wizard does is undone step by step: the new window starts
    // with recording on again. Recording is switched off only once the
    // preview is the current window, so that the score open before keeps its
    // own undo bookkeeping (its sheet would otherwise stop recording for good).
    MemoryManager::SuspendRecording();
    _document = new Document(1);
    CreateDefaultDocumentFonts(_preview->GetPort(), _document);
    Document::_pageHeight = kNewPageHeight;
    Document::_pageWidth = kNewPageWidth;
    _preview->SetDocument(_document);
    _previewPage = InsertPages(_document, 0, 1, _preview->GetPort());
    if (_previewPage) {
        _previewPage->SetRightMargin(kNewRightMargin);
        _previewPage->SetBottomMargin(kNewBottomMargin);
        _previewPage->SetTopMargin(kNewTopMargin);
        _previewPage->SetLeftMargin(kNewLeftMargin);
    }
    _preview->SetPage(_previewPage);
    SetSystemsPerPage(_preview, 1);
    if (_previewPage) SetPageSystemCount(_preview, _previewPage, int16_t(GetPrefSystemsPerPage()));

    ui::DialogControl tabs = Item(kTabs);
    for (const char* label : kDNuovoTabLabels)
        tabs.AddTab(QString::fromUtf8(label));
    // The pages stand one over the other inside the page host, which takes
    // the size of the largest.
    QWidget* host = Item(kPageHost).Widget();
    auto* stack = new QStackedLayout(host);
    stack->setContentsMargins(0, 0, 0, 0);
    for (ui::Dialog* page : {static_cast<ui::Dialog*>(&_systemsPage), static_cast<ui::Dialog*>(&_formatPage),
                             static_cast<ui::Dialog*>(&_stavesPage)}) {
        page->CreateChild(host);
        stack->addWidget(page);
    }
    host->setMinimumSize(stack->sizeHint());
    ShowPage(0);
    return true;
}

void DNuovo::ShowPage(int index) {
    if (index < 0 || index >= kDNuovoPageCount) return;
    ui::Dialog* pages[kDNuovoPageCount] = {&_stavesPage, &_systemsPage, &_formatPage};
    if (auto* stack = qobject_cast<QStackedLayout*>(Item(kPageHost).Widget()->layout()))
        stack->setCurrentWidget(pages[index]);
    for (int page = 0; page < kDNuovoPageCount; ++page)
        pages[page]->setVisible(page == index);
    if (Item(kTabs).CurSel() != index) Item(kTabs).SetCurSel(index);
}

void DNuovo::FillStaffList() {
    ui::DialogControl list = Item(kStaffList);
    _staffChain.clear();
    list.ResetContent();
    _staffCount = 0;
    System* system = LastSystemInDNuovo(FirstPage(_document));
    if (!system) return;
    for (MultiStaff* entry : Children<SystemStaffRel>(system)) {
        AllStaff* group = entry->GetAllStaff();
        _staffChain.push_back(group);
        list.AddString(NameOfInDNuovo(group));
        ++_staffCount;
    }
}

bool DNuovo::PageHasStaff(Page* page) {
    if (!page) return false;
    for (System* system : Children<PageSystemRel>(page)) {
        for (MultiStaff* entry : Children<SystemStaffRel>(system)) {
            (void)entry;
            return true;
        }
        return false;
    }
    return false;
}

void DNuovo::SetPreviewTimeSignatures() {
    if (!_document || !_preview) return;
    const std::vector<Measure*> measures = DocumentMeasures(_document);
    if (measures.empty()) return;
    // The numbers the measures carry, first and last, as the insertion finds them.
    const int16_t first = measures.front()->GetNumber();
    const int16_t last = measures.back()->GetNumber();
    constexpr int16_t kFour = 4;
    constexpr uint8_t kCommonTime = 6;
    InsertTimeSignature(_preview->GetPort(), _preview->GetSheet(), _document, first, last, kFour, kFour,
                        kCommonTime, kFour, 0, 0, kFour, 0);
}

QString DNuovo::GetStaffName(int index) {
    System* system = LastSystemInDNuovo(FirstPage(_document));
    int line = 0;
    if (system)
        for (MultiStaff* entry : Children<SystemStaffRel>(system))
            if (line++ == index) return NameOfInDNuovo(entry->GetAllStaff());
    return QString::fromUtf8(kDNuovoUntitled);
}

void DNuovo::ForgetDrawing() {
    if (_preview && !_preview->GetPort()->GetHDC()) _preview->Redraw();
}

void DNuovo::DrawPreview() {
    if (!_preview || !PageHasStaff(_previewPage)) return;
    GraphicPort* port = _preview->GetPort();
    const int16_t zoom = port->_zoomRatio;
    int32_t boxWidth = kFitWidth;
    int32_t boxHeight = kFitHeight;
    port->ScaleFromDevice(boxWidth);
    port->ScaleFromDevice(boxHeight);
    // The page size is never 0 (the page-format page refuses such sizes);
    // the zoom is at least 1 so that the port can always convert.
    const auto byWidth = int16_t(double(boxWidth) / Document::_pageWidth * kDNuovoPercent);
    const auto byHeight = int16_t(double(boxHeight) / Document::_pageHeight * kDNuovoPercent);
    port->_zoomRatio = std::max<int16_t>(1, byWidth <= byHeight ? byWidth : byHeight);
    int32_t width = Document::_pageWidth;
    int32_t height = Document::_pageHeight;
    port->ScaleToDevice(width);
    port->ScaleToDevice(height);
    PlaceSystemsOnPage(_document, _previewPage);
    port->SetOrigin(0, 0);
    port->SetDeviceOffset(0, 0);
    // The window takes its new size before its device context is taken, so
    // that the context covers the whole page.
    _preview->setGeometry((kAreaWidth - width) / 2, (kAreaHeight - height) / 2, width, height);
    _preview->raise();
    _preview->show();
    {
        CZunaWinPreview::DeviceContext dc(*_preview);
        _preview->Redraw();
    }
    port->_zoomRatio = zoom;
}

void DNuovo::EditStaffOfLine(int line) {
    // A double click that names no listed staff does nothing.
    if (line < 0 || line >= _staffCount || line >= int(_staffChain.size()) || !_shell.editStaff) return;
    if (!_shell.editStaff(_document, _preview, _staffChain[size_t(line)])) return;
    ui::DialogControl list = Item(kStaffList);
    FillStaffList();
    list.SetCurSel(line);
    DrawPreview();
}

void DNuovo::DeleteListLine(int index) {
    if (auto* list = qobject_cast<QListWidget*>(Item(kStaffList).Widget()))
        if (index >= 0 && index < list->count()) delete list->takeItem(index);
}

void DNuovo::OnOK() {
    if (!PageHasStaff(_previewPage)) {
        ui::UserMessage::ShowString(kStrInsertOneStaff);
        return;
    }
    // The page size chosen is the new document's: it is not put back. A
    // window that cannot be made leaves the wizard open as it was.
    if (!_shell.handOver || !_shell.handOver(_preview, _pool)) return;
    _staffChain.clear();
    _staffCount = 0;
    _preview = nullptr;
    _pool = nullptr;
    _document = nullptr;
    _previewPage = nullptr;
    EndDialog(ui::kIdOk);
}

void DNuovo::OnCancel() {
    _staffChain.clear();
    _staffCount = 0;
    DiscardPreview();
    EndDialog(ui::kIdCancel);
}

void DNuovo::DiscardPreview() {
    // The preview goes with its pool, and so does the document built in it;
    // then the window on top (or none) is current again, with its own pool,
    // and the page size in force before the wizard comes back.
    delete _preview;
    _preview = nullptr;
    _pool = nullptr;
    _document = nullptr;
    _previewPage = nullptr;
    Document::_pageHeight = _oldPageHeight;
    Document::_pageWidth = _oldPageWidth;
    if (WindowZuna::instance == nullptr && _shell.restoreCurrentWindow) _shell.restoreCurrentWindow();
}
