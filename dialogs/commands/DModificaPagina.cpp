#include "dialogs/commands/DModificaPagina.h"

#include "dialogs/commands/ScoreDialogPictures.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Page.h"
#include "model/structure/preferences/PagePref.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "platform/ui/ResourceImages.h"
#include "platform/ui/UserMessage.h"
#include "resources/StringIds.h"

#include <algorithm>
#include <cstdint>

namespace {

using ui::ControlKind;
using DInDModificaPagina = DModificaPagina;

constexpr int kDModificaPaginaMarginsBox = 2001;
constexpr int kDModificaPaginaFormatBox = 2002;
constexpr int kDModificaPaginaFieldWidth = 36;
constexpr int kDModificaPaginaNumberWidth = 20;
// A page stores its margins in 16 bits: a larger one would read back wrong.
constexpr int32_t kMaxMargin = INT16_MAX;
// The smallest room a page keeps between its margins.
constexpr int32_t kMinRoom = 1;

ui::DialogTemplate PageLayoutTemplate() {
    RegisterPageOrientationPictures();
    // clang-format off
    return {.id = DInDModificaPagina::kTemplate, .caption = "Modification de mise en page", .controls = {
        {.id = kDModificaPaginaMarginsBox, .kind = ControlKind::GroupBox, .text = "Marges", .cell = {0, 0}},
        {.kind = ControlKind::Static, .text = "haut", .cell = {0, 0}, .box = kDModificaPaginaMarginsBox},
        {.id = DInDModificaPagina::kTopField, .kind = ControlKind::Edit, .rect = {0, 0, kDModificaPaginaFieldWidth, 0}, .style = ui::kDigitsOnly, .cell = {0, 1}, .box = kDModificaPaginaMarginsBox},
        {.kind = ControlKind::Static, .text = "bas", .cell = {0, 2}, .box = kDModificaPaginaMarginsBox},
        {.id = DInDModificaPagina::kBottomField, .kind = ControlKind::Edit, .rect = {0, 0, kDModificaPaginaFieldWidth, 0}, .style = ui::kDigitsOnly, .cell = {0, 3}, .box = kDModificaPaginaMarginsBox},
        {.kind = ControlKind::Static, .text = "gauche", .cell = {1, 0}, .box = kDModificaPaginaMarginsBox},
        {.id = DInDModificaPagina::kLeftField, .kind = ControlKind::Edit, .rect = {0, 0, kDModificaPaginaFieldWidth, 0}, .style = ui::kDigitsOnly, .cell = {1, 1}, .box = kDModificaPaginaMarginsBox},
        {.kind = ControlKind::Static, .text = "droite", .cell = {1, 2}, .box = kDModificaPaginaMarginsBox},
        {.id = DInDModificaPagina::kRightField, .kind = ControlKind::Edit, .rect = {0, 0, kDModificaPaginaFieldWidth, 0}, .style = ui::kDigitsOnly, .cell = {1, 3}, .box = kDModificaPaginaMarginsBox},
        {.id = kDModificaPaginaFormatBox, .kind = ControlKind::GroupBox, .text = "Format de page", .cell = {1, 0}},
        {.id = DInDModificaPagina::kSeriesA, .kind = ControlKind::RadioButton, .text = "A", .style = ui::kGroup, .cell = {0, 0}, .box = kDModificaPaginaFormatBox},
        {.id = DInDModificaPagina::kSeriesAField, .kind = ControlKind::Edit, .rect = {0, 0, kDModificaPaginaNumberWidth, 0}, .style = ui::kDigitsOnly, .cell = {0, 1}, .box = kDModificaPaginaFormatBox},
        {.id = DInDModificaPagina::kSeriesASpin, .kind = ControlKind::Spin, .cell = {0, 2}, .box = kDModificaPaginaFormatBox},
        {.id = DInDModificaPagina::kSeriesB, .kind = ControlKind::RadioButton, .text = "B", .cell = {1, 0}, .box = kDModificaPaginaFormatBox},
        {.id = DInDModificaPagina::kSeriesBField, .kind = ControlKind::Edit, .rect = {0, 0, kDModificaPaginaNumberWidth, 0}, .style = ui::kDigitsOnly, .cell = {1, 1}, .box = kDModificaPaginaFormatBox},
        {.id = DInDModificaPagina::kSeriesBSpin, .kind = ControlKind::Spin, .cell = {1, 2}, .box = kDModificaPaginaFormatBox},
        {.id = DInDModificaPagina::kCustom, .kind = ControlKind::RadioButton, .text = "Personnalisé", .cell = {2, 0, 1, 3}, .box = kDModificaPaginaFormatBox},
        {.kind = ControlKind::Static, .text = "hauteur", .cell = {3, 0}, .box = kDModificaPaginaFormatBox},
        {.id = DInDModificaPagina::kHeightField, .kind = ControlKind::Edit, .rect = {0, 0, kDModificaPaginaFieldWidth, 0}, .style = ui::kDigitsOnly, .cell = {3, 1, 1, 2}, .box = kDModificaPaginaFormatBox},
        {.kind = ControlKind::Static, .text = "largeur", .cell = {4, 0}, .box = kDModificaPaginaFormatBox},
        {.id = DInDModificaPagina::kWidthField, .kind = ControlKind::Edit, .rect = {0, 0, kDModificaPaginaFieldWidth, 0}, .style = ui::kDigitsOnly, .cell = {4, 1, 1, 2}, .box = kDModificaPaginaFormatBox},
        {.id = DInDModificaPagina::kUpright, .kind = ControlKind::Button, .image = kPicturePageUpright, .cell = {0, 3, 2, 1}, .box = kDModificaPaginaFormatBox},
        {.kind = ControlKind::Static, .text = "vertical", .cell = {0, 4, 2, 1}, .box = kDModificaPaginaFormatBox},
        {.id = DInDModificaPagina::kAcross, .kind = ControlKind::Button, .image = kPicturePageAcross, .cell = {3, 3, 2, 1}, .box = kDModificaPaginaFormatBox},
        {.kind = ControlKind::Static, .text = "horizontal", .cell = {3, 4, 2, 1}, .box = kDModificaPaginaFormatBox},
        {.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"},
    }, .laidOut = true};
    // clang-format on
}

} // namespace

DModificaPagina::DModificaPagina(Document* document, Page* page, QWidget* parent)
    : ui::Dialog(PageLayoutTemplate(), parent) {
    if (page) {
        _top = page->GetTopMargin();
        _bottom = page->GetBottomMargin();
        _left = page->GetLeftMargin();
        _right = page->GetRightMargin();
    }
    _customHeight = Document::_pageHeight;
    _customWidth = Document::_pageWidth;
    _pageHeight = Document::_pageHeight;
    _pageWidth = Document::_pageWidth;
    if (PagePref* record = document ? DocumentPreferencesRel::Get<PagePref>(document) : nullptr) {
        _recordHeight = record->GetPageHeight();
        _recordWidth = record->GetPageWidth();
    } else {
        _recordHeight = _pageHeight;
        _recordWidth = _pageWidth;
    }
    IdentifyFormat(_recordHeight, _recordWidth);

    for (auto [field, label] : {std::pair{kTopField, "haut"}, std::pair{kBottomField, "bas"},
                                std::pair{kLeftField, "gauche"}, std::pair{kRightField, "droite"}}) {
        SetNumberField(field, 0, kMaxMargin, QString::fromUtf8(label));
        // A copy to capture: a structured binding cannot be captured by every compiler that builds this.
        const int margin = field;
        OnNotify(field, ui::Notification::Changed, [this, margin] { OnMarginChanged(margin); });
    }
    SetNumberField(kSeriesAField, 0, kSizes - 1, QStringLiteral("A"));
    SetNumberField(kSeriesBField, 0, kSizes - 1, QStringLiteral("B"));
    SetNumberField(kHeightField, kMinCustomHeight, kMaxCustomSize, QStringLiteral("hauteur"));
    SetNumberField(kWidthField, kMinCustomWidth, kMaxCustomSize, QStringLiteral("largeur"));
    for (int field : {kSeriesAField, kSeriesBField})
        OnNotify(field, ui::Notification::Changed, [this, field] { OnSeriesNumberChanged(field); });
    for (int radio : {kSeriesA, kSeriesB, kCustom})
        OnNotify(radio, ui::Notification::Clicked, [this] { OnFormatClicked(); });
    OnNotify(kHeightField, ui::Notification::Changed, [this] {
        _customHeight = Item(kHeightField).LeadingInt();
        ComputePageSize();
    });
    OnNotify(kWidthField, ui::Notification::Changed, [this] {
        _customWidth = Item(kWidthField).LeadingInt();
        ComputePageSize();
    });
    OnNotify(kUpright, ui::Notification::Clicked, [this] { Orient(false); });
    OnNotify(kAcross, ui::Notification::Clicked, [this] { Orient(true); });
}

bool DModificaPagina::OnInitDialog() {
    Item(kUpright).SetImages(ui::ResourceImages::Image(kPicturePageUpright),
                             ui::ResourceImages::Image(kPicturePageUpright));
    Item(kAcross).SetImages(ui::ResourceImages::Image(kPicturePageAcross),
                            ui::ResourceImages::Image(kPicturePageAcross));
    for (auto [spin, field] :
         {std::pair{kSeriesASpin, kSeriesAField}, std::pair{kSeriesBSpin, kSeriesBField}}) {
        Item(spin).SetRange(0, kSizes - 1);
        Item(spin).SetBuddy(Item(field));
    }
    // Each write reports a change; the values are copied first so that the
    // handlers see the margins the page has.
    const int32_t top = _top, bottom = _bottom, left = _left, right = _right;
    const int16_t a = _seriesA, b = _seriesB;
    const int32_t height = _customHeight, width = _customWidth;
    SetItemInt(kTopField, top);
    SetItemInt(kBottomField, bottom);
    SetItemInt(kLeftField, left);
    SetItemInt(kRightField, right);
    SetItemInt(kSeriesAField, a);
    SetItemInt(kSeriesBField, b);
    SetItemInt(kHeightField, height);
    SetItemInt(kWidthField, width);
    // Writing the numbers chose a series in passing: the record's size decides.
    IdentifyFormat(_recordHeight, _recordWidth);
    ShowFormat();
    return true;
}

void DModificaPagina::OnOK() {
    // The custom size counts as the fields show it (a changed field is within
    // its bounds); the margins must still fit the size chosen.
    ComputePageSize();
    if (!MarginsFit()) {
        RefuseNumberField(_top + _bottom + kMinRoom > _pageHeight ? kTopField : kLeftField);
        return;
    }
    ui::Dialog::OnOK();
}

void DModificaPagina::IdentifyFormat(int32_t height, int32_t width) {
    for (Format series : {Format::A, Format::B}) {
        const Size* sizes = series == Format::A ? kSeriesASizes : kSeriesBSizes;
        for (int number = 0; number < kSizes; ++number) {
            const bool upright = sizes[number].height == height && sizes[number].width == width;
            const bool across = sizes[number].height == width && sizes[number].width == height;
            if (!upright && !across) continue;
            _format = series;
            _across = !upright;
            _seriesA = series == Format::A ? int16_t(number) : int16_t(4);
            _seriesB = series == Format::B ? int16_t(number) : int16_t(4);
            return;
        }
    }
    _format = Format::Custom;
    _across = false;
    _seriesA = _seriesB = 4;
}

void DModificaPagina::ComputePageSize() {
    Size size{_customHeight, _customWidth};
    if (_format == Format::A) size = kSeriesASizes[std::clamp<int>(_seriesA, 0, kSizes - 1)];
    if (_format == Format::B) size = kSeriesBSizes[std::clamp<int>(_seriesB, 0, kSizes - 1)];
    _pageHeight = _across ? size.width : size.height;
    _pageWidth = _across ? size.height : size.width;
    UpdateMarginBounds();
}

void DModificaPagina::OnMarginChanged(int field) {
    int32_t* margin = field == kTopField      ? &_top
                      : field == kBottomField ? &_bottom
                      : field == kLeftField   ? &_left
                                              : &_right;
    // A margin that does not fit is refused when it is confirmed.
    *margin = Item(field).LeadingInt();
    UpdateMarginBounds();
}

void DModificaPagina::UpdateMarginBounds() {
    // Each margin leaves the page its room beside the opposite one.
    const auto upper = [](int32_t extent, int32_t other) {
        return int(std::clamp<int64_t>(int64_t(extent) - other - kMinRoom, 0, kMaxMargin));
    };
    SetNumberField(kTopField, 0, upper(_pageHeight, _bottom));
    SetNumberField(kBottomField, 0, upper(_pageHeight, _top));
    SetNumberField(kLeftField, 0, upper(_pageWidth, _right));
    SetNumberField(kRightField, 0, upper(_pageWidth, _left));
}

void DModificaPagina::OnSeriesNumberChanged(int field) {
    // A number past the table is replaced by the bound, with a beep.
    const auto number = int16_t(BoundItemInt(field, 0, kSizes - 1));
    if (field == kSeriesAField) {
        _seriesA = number;
        _format = Format::A;
    } else {
        _seriesB = number;
        _format = Format::B;
    }
    CheckItem(kSeriesA, _format == Format::A);
    CheckItem(kSeriesB, _format == Format::B);
    CheckItem(kCustom, false);
    ComputePageSize();
}

void DModificaPagina::OnFormatClicked() {
    const int chosen = CheckedRadioButton(kSeriesA, kCustom);
    _format = chosen == kSeriesA ? Format::A : chosen == kSeriesB ? Format::B : Format::Custom;
    ComputePageSize();
}

void DModificaPagina::Orient(bool across) {
    Item(kSeriesA).SetFocus();
    Item(kUpright).SetState(!across);
    Item(kAcross).SetState(across);
    if (across == _across) return;
    _across = across;
    ComputePageSize();
}

void DModificaPagina::ShowFormat() {
    CheckItem(kSeriesA, _format == Format::A);
    CheckItem(kSeriesB, _format == Format::B);
    CheckItem(kCustom, _format == Format::Custom);
    ComputePageSize();
    Item(kUpright).SetState(!_across);
    Item(kAcross).SetState(_across);
}

bool DModificaPagina::MarginsFit() const {
    return int64_t(_pageHeight) - _top - _bottom >= kMinRoom &&
           int64_t(_pageWidth) - _left - _right >= kMinRoom;
}
