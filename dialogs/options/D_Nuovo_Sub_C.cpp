#include "dialogs/options/D_Nuovo_Sub_C.h"

#include "dialogs/commands/ScoreDialogPictures.h"
#include "dialogs/options/CZunaWinPreview.h"
#include "dialogs/options/DNuovo.h"
#include "edit/structure/FirstSystemIndents.h"
#include "edit/structure/SystemGeometry.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Page.h"
#include "platform/ui/ResourceImages.h"
#include "platform/ui/UserMessage.h"
#include "port/WinPort.h"

namespace {

using ui::ControlKind;
using CInDNuovoSubC = D_Nuovo_Sub_C;

constexpr int kDNuovoSubCMarginsBox = 2001;
constexpr int kDNuovoSubCFormatBox = 2002;
constexpr int kDNuovoSubCFieldWidth = 30;
constexpr int kDNuovoSubCNumberWidth = 16;
// Why a size is refused: the page's margins would leave it no room.
constexpr const char* kDNuovoSubCNoRoom =
    "Ce format de page ne laisse pas de place à l'intérieur des marges.";

ui::DialogTemplate FormatTemplate() {
    const QRect field(0, 0, kDNuovoSubCFieldWidth, 0);
    const QRect number(0, 0, kDNuovoSubCNumberWidth, 0);
    // clang-format off
    ui::DialogTemplate t{.id = CInDNuovoSubC::kTemplate, .child = true, .laidOut = true};
    t.controls = {
        {.id = kDNuovoSubCMarginsBox, .kind = ControlKind::GroupBox, .text = "Marges", .cell = {0, 0}},
        {.id = -1, .kind = ControlKind::Static, .text = "haut", .cell = {0, 0}, .box = kDNuovoSubCMarginsBox},
        {.id = CInDNuovoSubC::kTop, .kind = ControlKind::Edit, .rect = field, .style = ui::kDigitsOnly, .cell = {0, 1}, .box = kDNuovoSubCMarginsBox},
        {.id = -1, .kind = ControlKind::Static, .text = "bas", .cell = {0, 2}, .box = kDNuovoSubCMarginsBox},
        {.id = CInDNuovoSubC::kBottom, .kind = ControlKind::Edit, .rect = field, .style = ui::kDigitsOnly, .cell = {0, 3}, .box = kDNuovoSubCMarginsBox},
        {.id = -1, .kind = ControlKind::Static, .text = "gauche", .cell = {1, 0}, .box = kDNuovoSubCMarginsBox},
        {.id = CInDNuovoSubC::kLeft, .kind = ControlKind::Edit, .rect = field, .style = ui::kDigitsOnly, .cell = {1, 1}, .box = kDNuovoSubCMarginsBox},
        {.id = -1, .kind = ControlKind::Static, .text = "droite", .cell = {1, 2}, .box = kDNuovoSubCMarginsBox},
        {.id = CInDNuovoSubC::kRight, .kind = ControlKind::Edit, .rect = field, .style = ui::kDigitsOnly, .cell = {1, 3}, .box = kDNuovoSubCMarginsBox},
        {.id = kDNuovoSubCFormatBox, .kind = ControlKind::GroupBox, .text = "Format de page", .cell = {1, 0}},
        {.id = CInDNuovoSubC::kASeries, .kind = ControlKind::RadioButton, .text = "A", .style = ui::kGroup, .cell = {0, 0}, .box = kDNuovoSubCFormatBox},
        {.id = CInDNuovoSubC::kANumber, .kind = ControlKind::Edit, .rect = number, .style = ui::kDigitsOnly, .cell = {0, 1}, .box = kDNuovoSubCFormatBox},
        {.id = CInDNuovoSubC::kASpin, .kind = ControlKind::Spin, .style = ui::kVertical, .cell = {0, 2}, .box = kDNuovoSubCFormatBox},
        {.id = CInDNuovoSubC::kBSeries, .kind = ControlKind::RadioButton, .text = "B", .cell = {1, 0}, .box = kDNuovoSubCFormatBox},
        {.id = CInDNuovoSubC::kBNumber, .kind = ControlKind::Edit, .rect = number, .style = ui::kDigitsOnly, .cell = {1, 1}, .box = kDNuovoSubCFormatBox},
        {.id = CInDNuovoSubC::kBSpin, .kind = ControlKind::Spin, .style = ui::kVertical, .cell = {1, 2}, .box = kDNuovoSubCFormatBox},
        {.id = CInDNuovoSubC::kCustomSize, .kind = ControlKind::RadioButton, .text = "Personn.", .cell = {2, 0}, .box = kDNuovoSubCFormatBox},
        {.id = -1, .kind = ControlKind::Static, .text = "hauteur", .cell = {2, 1, 1, 2}, .box = kDNuovoSubCFormatBox},
        {.id = CInDNuovoSubC::kCustomHeight, .kind = ControlKind::Edit, .rect = field, .style = ui::kDigitsOnly, .cell = {2, 3}, .box = kDNuovoSubCFormatBox},
        {.id = -1, .kind = ControlKind::Static, .text = "largeur", .cell = {3, 1, 1, 2}, .box = kDNuovoSubCFormatBox},
        {.id = CInDNuovoSubC::kCustomWidth, .kind = ControlKind::Edit, .rect = field, .style = ui::kDigitsOnly, .cell = {3, 3}, .box = kDNuovoSubCFormatBox},
        {.id = CInDNuovoSubC::kUpright, .kind = ControlKind::Button, .cell = {4, 0}, .box = kDNuovoSubCFormatBox},
        {.id = -1, .kind = ControlKind::Static, .text = "vert.", .cell = {4, 1, 1, 2}, .box = kDNuovoSubCFormatBox},
        {.id = CInDNuovoSubC::kAcross, .kind = ControlKind::Button, .cell = {5, 0}, .box = kDNuovoSubCFormatBox},
        {.id = -1, .kind = ControlKind::Static, .text = "horiz.", .cell = {5, 1, 1, 2}, .box = kDNuovoSubCFormatBox},
    };
    // clang-format on
    return t;
}

} // namespace

D_Nuovo_Sub_C::D_Nuovo_Sub_C(DNuovo* parent)
    : ui::Dialog(FormatTemplate()), _parent(parent), _customHeight(Document::_pageHeight),
      _customWidth(Document::_pageWidth) {
    RegisterPageOrientationPictures();
    for (auto [field, label] : {std::pair{kTop, "haut"}, std::pair{kBottom, "bas"},
                                std::pair{kLeft, "gauche"}, std::pair{kRight, "droite"}}) {
        SetNumberField(field, 0, INT16_MAX, QString::fromUtf8(label));
        // A copy to capture: a structured binding cannot be captured by every compiler that builds this.
        const int margin = field;
        OnNotify(field, ui::Notification::Changed, [this, margin] { MarginChanged(margin); });
    }
    SetNumberField(kANumber, 0, kSizeNumbers - 1, QStringLiteral("A"));
    SetNumberField(kBNumber, 0, kSizeNumbers - 1, QStringLiteral("B"));
    SetNumberField(kCustomHeight, kMinCustomHeight, kMaxCustomSize, QStringLiteral("hauteur"));
    SetNumberField(kCustomWidth, kMinCustomWidth, kMaxCustomSize, QStringLiteral("largeur"));
    OnNotify(kANumber, ui::Notification::Changed, [this] { SizeNumberChanged(kANumber, kFormatA); });
    OnNotify(kBNumber, ui::Notification::Changed, [this] { SizeNumberChanged(kBNumber, kFormatB); });
    OnNotify(kCustomHeight, ui::Notification::Changed,
             [this] { CustomChanged(kCustomHeight, _customHeight); });
    OnNotify(kCustomWidth, ui::Notification::Changed, [this] { CustomChanged(kCustomWidth, _customWidth); });
    // The three radio buttons stand apart in the grid, with fields between
    // them: each click checks its own and clears the two others.
    for (int radio : {kASeries, kBSeries, kCustomSize})
        OnNotify(radio, ui::Notification::Clicked, [this, radio] { RadioClicked(radio); });
    OnNotify(kUpright, ui::Notification::Clicked, [this] { OrientationClicked(kOrientUpright); });
    OnNotify(kAcross, ui::Notification::Clicked, [this] { OrientationClicked(kOrientAcross); });
}

Page* D_Nuovo_Sub_C::CurrentPage() const {
    CZunaWinPreview* preview = _parent->Preview();
    return preview ? preview->GetPage() : nullptr;
}

bool D_Nuovo_Sub_C::OnInitDialog() {
    Item(kUpright).SetImage(ui::ResourceImages::Image(kPicturePageUpright));
    Item(kAcross).SetImage(ui::ResourceImages::Image(kPicturePageAcross));
    for (auto [spin, field] : {std::pair{kASpin, kANumber}, std::pair{kBSpin, kBNumber}}) {
        Item(spin).SetRange(0, kSizeNumbers - 1);
        Item(spin).SetBuddy(Item(field));
    }
    // The fields are written with the change handlers kept quiet: the page
    // starts as the wizard set it (A4 upright), and the custom size is the
    // one the fields show.
    _initialising = true;
    _format = kFormatA;
    _orientation = kOrientUpright;
    _aNumber = kStartSizeNumber;
    _bNumber = kStartSizeNumber;
    _inForce = {};
    _customHeight = Document::_pageHeight;
    _customWidth = Document::_pageWidth;
    if (Page* page = CurrentPage()) {
        SetItemInt(kTop, page->GetTopMargin());
        SetItemInt(kBottom, page->GetBottomMargin());
        SetItemInt(kLeft, page->GetLeftMargin());
        SetItemInt(kRight, page->GetRightMargin());
    }
    SetItemInt(kANumber, _aNumber);
    SetItemInt(kBNumber, _bNumber);
    Item(kASpin).SetPos(_aNumber);
    Item(kBSpin).SetPos(_bNumber);
    SetItemInt(kCustomHeight, _customHeight);
    SetItemInt(kCustomWidth, _customWidth);
    CheckItem(kASeries, true);
    CheckItem(kBSeries, false);
    CheckItem(kCustomSize, false);
    _initialising = false;
    ApplyPageFormat();
    Item(kUpright).SetState(true);
    Item(kAcross).SetState(false);
    return true;
}

void D_Nuovo_Sub_C::OnOK() {
    _parent->OnOK();
}

void D_Nuovo_Sub_C::OnCancel() {
    _parent->OnCancel();
}

void D_Nuovo_Sub_C::MarginChanged(int field) {
    Page* page = CurrentPage();
    // An emptied margin stays empty, and the page as it was, for the
    // confirmation to refuse.
    if (_initialising || !page || ItemText(field).trimmed().isEmpty()) return;
    const int32_t value = Item(field).LeadingInt();
    const int32_t height = Document::_pageHeight;
    const int32_t width = Document::_pageWidth;
    const int32_t top = page->GetTopMargin();
    const int32_t bottom = page->GetBottomMargin();
    const int32_t left = page->GetLeftMargin();
    const int32_t right = page->GetRightMargin();
    // Margins are stored at 32 bits but read back as 16-bit values: a margin
    // beyond that range, or a negative one, is refused like one that leaves no room.
    bool accepted = value >= 0 && value <= INT16_MAX;
    int32_t current = 0;
    switch (field) {
    case kTop:
        current = top;
        accepted = accepted && height - value - bottom > 0;
        if (accepted) page->SetTopMargin(value);
        break;
    case kBottom:
        current = bottom;
        accepted = accepted && height - top - value > 0;
        if (accepted) page->SetBottomMargin(value);
        break;
    case kLeft:
        current = left;
        accepted = accepted && width - value - right > 0;
        if (accepted) page->SetLeftMargin(value);
        break;
    default:
        current = right;
        accepted = accepted && width - left - value > 0;
        if (accepted) page->SetRightMargin(value);
        break;
    }
    // A margin that leaves no room is refused as typed, with a beep.
    if (!accepted) {
        Beep();
        SetItemInt(field, current);
        return;
    }
    FitSystemsToPageWidth(_parent->GetDocument());
    // The systems took the new width whole: the first one makes room for its
    // signs and names again.
    if (CZunaWinPreview* preview = _parent->Preview())
        UpdateFirstSystemIndents(preview->GetPort(), _parent->GetDocument());
    _parent->DrawPreview();
}

void D_Nuovo_Sub_C::SizeNumberChanged(int field, int32_t format) {
    if (_initialising) return;
    // A number outside the table's rows is bounded, with a beep.
    const int32_t number = BoundItemInt(field, 0, kSizeNumbers - 1);
    (field == kANumber ? _aNumber : _bNumber) = number;
    _format = format;
    CheckItem(kASeries, format == kFormatA);
    CheckItem(kBSeries, format == kFormatB);
    CheckItem(kCustomSize, false);
    ApplyPageFormat();
}

void D_Nuovo_Sub_C::CustomChanged(int field, int32_t& member) {
    if (_initialising) return;
    const int32_t value = Item(field).LeadingInt();
    if (value <= kMaxCustomSize) member = value;
}

void D_Nuovo_Sub_C::RadioClicked(int radio) {
    for (int other : {kASeries, kBSeries, kCustomSize})
        CheckItem(other, other == radio);
    _format = radio == kASeries ? kFormatA : radio == kBSeries ? kFormatB : kFormatCustom;
    ApplyPageFormat();
}

void D_Nuovo_Sub_C::OrientationClicked(int32_t orientation) {
    Item(kASeries).SetFocus();
    SetOrientation(orientation);
    // The buttons show the way the page stands: a page that has no room to
    // turn inside its margins keeps its orientation and its pressed button.
    Item(kUpright).SetState(_orientation == kOrientUpright);
    Item(kAcross).SetState(_orientation == kOrientAcross);
}

bool D_Nuovo_Sub_C::UseSize(int32_t height, int32_t width, int32_t orientation) {
    Page* page = CurrentPage();
    if (!page) return false;
    const int32_t newHeight = orientation == kOrientAcross ? width : height;
    const int32_t newWidth = orientation == kOrientAcross ? height : width;
    const int32_t usable = Document::_pageHeight - page->GetTopMargin() - page->GetBottomMargin();
    // A size that leaves the page no room inside its margins is refused, and
    // the user is told why.
    if (newHeight - page->GetTopMargin() - page->GetBottomMargin() <= 0 ||
        newWidth - page->GetLeftMargin() - page->GetRightMargin() <= 0) {
        ui::UserMessage::Show(QString::fromUtf8(kDNuovoSubCNoRoom));
        return false;
    }
    Document::_pageHeight = newHeight;
    Document::_pageWidth = newWidth;
    ScaleSystemsToPageHeight(_parent->GetDocument(), usable);
    FitSystemsToPageWidth(_parent->GetDocument());
    // The systems took the new width whole: the first one makes room for its
    // signs and names again.
    if (CZunaWinPreview* preview = _parent->Preview())
        UpdateFirstSystemIndents(preview->GetPort(), _parent->GetDocument());
    return true;
}

void D_Nuovo_Sub_C::ApplyPageFormat() {
    int32_t height = 0;
    int32_t width = 0;
    if (_format == kFormatCustom) {
        if (_customHeight < kMinCustomHeight) SetItemInt(kCustomHeight, kMinCustomHeight);
        if (_customWidth < kMinCustomWidth) SetItemInt(kCustomWidth, kMinCustomWidth);
        _customHeight = std::max(_customHeight, kMinCustomHeight);
        _customWidth = std::max(_customWidth, kMinCustomWidth);
        height = _customHeight;
        width = _customWidth;
    } else {
        const int32_t number = std::clamp(_format == kFormatA ? _aNumber : _bNumber, 0, kSizeNumbers - 1);
        const int32_t(&sizes)[kSizeNumbers][2] = _format == kFormatA ? kASizes : kBSizes;
        height = sizes[number][0];
        width = sizes[number][1];
    }
    if (UseSize(height, width, _orientation))
        _inForce = {_format, _aNumber, _bNumber};
    else
        ShowFormatInForce();
    _parent->DrawPreview();
}

void D_Nuovo_Sub_C::ShowFormatInForce() {
    // Written with the change handlers kept quiet: nothing is applied again.
    _initialising = true;
    _format = _inForce.format;
    _aNumber = _inForce.aNumber;
    _bNumber = _inForce.bNumber;
    SetItemInt(kANumber, _aNumber);
    SetItemInt(kBNumber, _bNumber);
    Item(kASpin).SetPos(_aNumber);
    Item(kBSpin).SetPos(_bNumber);
    CheckItem(kASeries, _format == kFormatA);
    CheckItem(kBSeries, _format == kFormatB);
    CheckItem(kCustomSize, _format == kFormatCustom);
    _initialising = false;
}

void D_Nuovo_Sub_C::SetOrientation(int32_t orientation) {
    if (orientation != _orientation) {
        const int32_t height = Document::_pageHeight;
        const int32_t width = Document::_pageWidth;
        // The page turns: its upright size is what it is now, seen the other way.
        const bool upright = _orientation == kOrientUpright;
        if (UseSize(upright ? height : width, upright ? width : height, orientation))
            _orientation = orientation;
    }
    _parent->DrawPreview();
}
