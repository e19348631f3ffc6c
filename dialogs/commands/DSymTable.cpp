/*
 * Shows the symbol library as a list with a preview, and either adds the given object to it or
 * returns a chosen record. The mode is fixed by the object pointer at construction: OnAdd works
 * only with an object, OnInsert only without one. Both modes share SymbolLibrary::Instance(), and
 * a row number in the list serves directly as an index into its entries. Changes of selection go
 * through ShowEntry, which fills the texts and has PreviewOf paint the record.
 */
#include "dialogs/commands/DSymTable.h"

#include "model/graphics/CompositeObj.h"
#include "model/graphics/GraphicObj.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

using ui::ControlKind;
using DInDSymTable = DSymTable;
using EntryInDSymTable = SymbolLibrary::Entry;
using KindInDSymTable = SymbolLibrary::Kind;

constexpr int kLibraryBox = 2001;
constexpr int kNameFieldWidth = 120;
constexpr QRect kNameListRect(0, 0, 110, 90);

// The controls that need a record to show (they are off while the library is empty).
constexpr int kRecordControls[] = {DInDSymTable::kNamesLabel,   DInDSymTable::kNames,
                                   DInDSymTable::kKindText,     DInDSymTable::kThicknessText,
                                   DInDSymTable::kLineTypeText, DInDSymTable::kEndsText};
// The controls of the add part (off while browsing).
constexpr int kAddControls[] = {DInDSymTable::kNameLabel, DInDSymTable::kAddBox, DInDSymTable::kAdd,
                                DInDSymTable::kObjectText, DInDSymTable::kNameField};

// The ends of a line by its special kind.
const char* const kEndTexts[] = {
    "aucune",
    "flèche ouverte au début",
    "flèche ouverte à la fin",
    "flèches ouvertes aux deux bouts",
    "flèche pleine au début",
    "flèche pleine à la fin",
    "flèches pleines aux deux bouts",
    "flèche pointue au début, pleine à la fin",
    "flèche pleine au début, pointue à la fin",
    "flèche pleine au début, point à la fin",
    "flèche pleine à la fin, point au début",
    "flèches pointues aux deux bouts",
    "points aux deux bouts",
    "ligne de trille",
};
// In the order of the line types, which count from 1, so type 2 reads the second text.
const char* const kLineTypeTexts[] = {"continu", "en tirets", "mixte"};

ui::DialogTemplate SymbolTableTemplate() {
    // clang-format off
    ui::DialogTemplate t{.id = DInDSymTable::kTemplate, .caption = "Bibliothèque de symboles", .controls = {
        {.id = kLibraryBox, .kind = ControlKind::GroupBox, .text = "Bibliothèque", .cell = {0, 0}},
        {.id = DInDSymTable::kNamesLabel, .kind = ControlKind::Static, .text = "Symboles :", .cell = {0, 0}, .box = kLibraryBox},
        {.id = DInDSymTable::kNames, .kind = ControlKind::ListBox, .rect = kNameListRect, .cell = {1, 0, 4, 1}, .box = kLibraryBox},
        {.id = DInDSymTable::kPreview, .kind = ControlKind::Picture, .cell = {1, 1}, .box = kLibraryBox},
        {.id = DInDSymTable::kKindText, .kind = ControlKind::Static, .text = "", .cell = {2, 1}, .box = kLibraryBox},
        {.id = DInDSymTable::kThicknessText, .kind = ControlKind::Static, .text = "", .cell = {3, 1}, .box = kLibraryBox},
        {.id = DInDSymTable::kLineTypeText, .kind = ControlKind::Static, .text = "", .cell = {4, 1}, .box = kLibraryBox},
        {.id = DInDSymTable::kEndsText, .kind = ControlKind::Static, .text = "", .cell = {5, 0, 1, 2}, .box = kLibraryBox},
        {.id = DInDSymTable::kInsert, .kind = ControlKind::Button, .text = "Insérer", .cell = {6, 0}, .box = kLibraryBox},
        {.id = DInDSymTable::kAddBox, .kind = ControlKind::GroupBox, .text = "Nouveau symbole", .cell = {1, 0}},
        {.id = DInDSymTable::kObjectText, .kind = ControlKind::Static, .text = "", .cell = {0, 0, 1, 3}, .box = DInDSymTable::kAddBox},
        {.id = DInDSymTable::kNameLabel, .kind = ControlKind::Static, .text = "Nom :", .cell = {1, 0}, .box = DInDSymTable::kAddBox},
        {.id = DInDSymTable::kNameField, .kind = ControlKind::Edit, .rect = QRect(0, 0, kNameFieldWidth, 0), .cell = {1, 1}, .box = DInDSymTable::kAddBox},
        {.id = DInDSymTable::kAdd, .kind = ControlKind::Button, .text = "Ajouter", .cell = {1, 2}, .box = DInDSymTable::kAddBox},
        {.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"},
    }, .laidOut = true};
    // clang-format on
    return t;
}

QString KindText(const EntryInDSymTable& entry) {
    switch (entry.kind) {
    case KindInDSymTable::Line:
        return QStringLiteral("Ligne");
    case KindInDSymTable::Rectangle:
        return entry.special ? QStringLiteral("Rectangle arrondi") : QStringLiteral("Rectangle");
    case KindInDSymTable::Ellipse:
        return QStringLiteral("Ellipse");
    }
    // Reached only by a value outside the enumeration.
    return QString();
}

// Describes the object to keep, or says that a group is refused; an empty result means that the
// library does not take the object. OnInitDialog relies on this to decide whether adding is
// allowed.
QString ObjectText(const GraphicObj* object) {
    if (dynamic_cast<const CompositeObj*>(object))
        return QStringLiteral("Un groupe ne peut pas être gardé dans la bibliothèque.");
    // The object is added to a local library as a trial, so its kind is read by the library's own
    // rules while the shared one stays unchanged.
    SymbolLibrary probe;
    if (!probe.Add(object, "")) return QString();
    return QStringLiteral("Objet à garder : ") + KindText(probe.Entries().front()).toLower();
}

// Page units of a stored point for the picture: a usable measure width of
// 2000 units and a line space of 200, the proportions of an ordinary score.
QPointF PreviewUnits(Point stored) {
    // A stored point of (500, 1000) becomes (1000, 200): both coordinates are in thousandths, but
    // of different lengths.
    constexpr double kUsableWidth = 2000.0, kLineSpace = 200.0, kPerMille = 1000.0;
    return QPointF(stored.h * kUsableWidth / kPerMille, stored.v * kLineSpace / kPerMille);
}

// An unknown line type is drawn solid, in line with the text ShowEntry gives it.
Qt::PenStyle PenStyleOf(uint8_t lineType) {
    switch (lineType) {
    case GraphicObj::kDashed:
        return Qt::DashLine;
    case GraphicObj::kDashDot:
        return Qt::DashDotLine;
    default:
        return Qt::SolidLine;
    }
}

enum class EndShape { None, Open, Filled, Pointed, Dot };

struct LineEnds {
    EndShape first, second;
};

LineEnds EndsOf(uint8_t special) {
    using E = EndShape;
    // Indexed by the special kind, in the same order as kEndTexts; the two tables must change
    // together. For example, 9 is a filled arrow at the start and a dot at the end. The last row
    // is the trill line, which has no ends.
    static const LineEnds kEnds[] = {
        {E::None, E::None},      {E::Open, E::None},   {E::None, E::Open},     {E::Open, E::Open},
        {E::Filled, E::None},    {E::None, E::Filled}, {E::Filled, E::Filled}, {E::Pointed, E::Filled},
        {E::Filled, E::Pointed}, {E::Filled, E::Dot},  {E::Dot, E::Filled},    {E::Pointed, E::Pointed},
        {E::Dot, E::Dot},        {E::None, E::None}};
    // A special kind past the table is drawn without ends.
    return special < std::size(kEnds) ? kEnds[special] : kEnds[0];
}

// Draws one end with its point at tip; base is the other end of the line and only gives the
// direction.
void DrawEndInDSymTable(QPainter& painter, QPointF tip, QPointF base, EndShape shape, double size) {
    if (shape == EndShape::None) return;
    // A dot needs no direction, so it is drawn even when both ends of the line coincide.
    if (shape == EndShape::Dot) {
        painter.setBrush(Qt::black);
        painter.drawEllipse(tip, size / 3, size / 3);
        return;
    }
    const QPointF along = base - tip;
    const double length = std::hypot(along.x(), along.y());
    // Without a length there is no direction, and the division below would be by zero.
    if (length <= 0) return;
    const QPointF unit = along / length, across(-unit.y(), unit.x());
    // The two back corners lie size along the line and a third of size to each side. With the tip
    // at (0, 0), the line running right and a size of 12, they are (12, 4) and (12, -4).
    const QPointF left = tip + unit * size + across * size / 3, right = tip + unit * size - across * size / 3;
    if (shape == EndShape::Open) {
        painter.drawLine(left, tip);
        painter.drawLine(right, tip);
        return;
    }
    QPolygonF head;
    head << tip << left;
    // The extra corner at twice the size, (24, 0) in that example, turns the triangle into a kite.
    // It must come between left and right to keep the outline from crossing itself.
    if (shape == EndShape::Pointed) head << tip + unit * size * 2;
    head << right;
    painter.setBrush(Qt::black);
    painter.drawPolygon(head);
}

} // namespace

// Only the pointer is stored, and OnInitDialog and OnAdd read through it later, so the object must
// outlive the dialog's use of it.
DSymTable::DSymTable(const GraphicObj* object, QWidget* parent)
    : ui::Dialog(SymbolTableTemplate(), parent), _object(object) {
    OnNotify(kAdd, ui::Notification::Clicked, [this] { OnAdd(); });
    OnNotify(kInsert, ui::Notification::Clicked, [this] { OnInsert(); });
    OnNotify(kNames, ui::Notification::SelectionChanged, [this] { ShowEntry(Item(kNames).CurSel()); });
    OnNotify(kNames, ui::Notification::DoubleClicked, [this] {
        if (!IsAddMode()) OnInsert();
    });
}

bool DSymTable::OnInitDialog() {
    FillNameList();
    const bool empty = SymbolLibrary::Instance().Count() == 0;
    EnableLibraryControls(!empty);
    if (IsAddMode()) {
        EnableItem(kInsert, false);
        // The refusal of a group is also a non-empty text, so the text alone does not tell that
        // the object can be kept; groups are excluded by a second test.
        _keepable = !ObjectText(_object).isEmpty() && !dynamic_cast<const CompositeObj*>(_object);
        SetItemText(kObjectText, ObjectText(_object));
        SetItemText(kNameField, QString::fromStdString(SymbolLibrary::Instance().DefaultName()));
        EnableItem(kAdd, _keepable);
        EnableItem(kNameField, _keepable);
        EnableItem(kNameLabel, _keepable);
        if (_keepable) Item(kNameField).SetFocus();
    } else {
        for (int id : kAddControls)
            EnableItem(id, false);
    }
    if (!empty) Item(kNames).SetCurSel(0);
    // With an empty library, -1 blanks the texts and the preview.
    ShowEntry(empty ? -1 : 0);
    return true;
}

void DSymTable::OnAdd() {
    if (!_keepable) return;
    // The cut comes before the trimming, so leading blanks count towards the limit: 10 blanks and
    // 250 letters leave 245 letters.
    QString name = ItemText(kNameField).left(kMaxNameLength).trimmed();
    SymbolLibrary& library = SymbolLibrary::Instance();
    // A name left empty or made of blanks falls back on the library's default name.
    if (name.isEmpty()) name = QString::fromStdString(library.DefaultName());
    if (!library.Add(_object, name.toStdString())) return;
    FillNameList();
    EnableLibraryControls(true);
    EnableItem(kInsert, false);
    // The library lists the newest record first, so the one just added is at row 0.
    Item(kNames).SetCurSel(0);
    ShowEntry(0);
    // The default name is asked for again after the addition, ready for a further one.
    SetItemText(kNameField, QString::fromStdString(library.DefaultName()));
}

void DSymTable::OnInsert() {
    const int index = Item(kNames).CurSel();
    // Also called by a double click, so the mode and the selection are tested here and not left to
    // the button's state.
    if (IsAddMode() || index < 0 || index >= SymbolLibrary::Instance().Count()) return;
    // Stored before the dialog ends, so that ChosenEntry is valid once the caller sees
    // kInsertCode.
    _chosen = index;
    EndDialog(kInsertCode);
}

void DSymTable::FillNameList() {
    ui::DialogControl names = Item(kNames);
    names.ResetContent();
    // The rows must keep the order of the entries, since OnInsert and ShowEntry use the row number
    // as an index.
    for (const EntryInDSymTable& entry : SymbolLibrary::Instance().Entries())
        names.AddString(QString::fromStdString(entry.name));
}

void DSymTable::EnableLibraryControls(bool on) {
    for (int id : kRecordControls)
        EnableItem(id, on);
    EnableItem(kInsert, on && !IsAddMode());
}

void DSymTable::ShowEntry(int index) {
    const std::vector<EntryInDSymTable>& entries = SymbolLibrary::Instance().Entries();
    // No selection (-1) and a row past the end both show a white picture and turn the insert
    // button off.
    if (index < 0 || index >= int(entries.size())) {
        for (int id : {kKindText, kThicknessText, kLineTypeText, kEndsText})
            SetItemText(id, QString());
        QImage blank(kPreviewWidth, kPreviewHeight, QImage::Format_ARGB32);
        blank.fill(Qt::white);
        Item(kPreview).SetImage(blank);
        EnableItem(kInsert, false);
        return;
    }
    const EntryInDSymTable& entry = entries[size_t(index)];
    SetItemText(kKindText, KindText(entry));
    SetItemText(kThicknessText, QStringLiteral("Épaisseur : %1").arg(entry.thickness));
    // An invalid type is shown as solid, which also keeps the index type - 1 inside the table.
    const int type = GraphicObj::IsValidLineType(entry.lineType) ? entry.lineType : GraphicObj::kSolid;
    SetItemText(kLineTypeText, QStringLiteral("Trait : ") + QString::fromUtf8(kLineTypeTexts[type - 1]));
    // The special value describes ends only for a line. For a rectangle it means rounded corners,
    // and a value of 1 would otherwise be shown as an open arrow.
    const uint8_t special = entry.kind == KindInDSymTable::Line ? entry.special : 0;
    SetItemText(kEndsText, QStringLiteral("Extrémités : ") +
                               QString::fromUtf8(kEndTexts[special < std::size(kEndTexts) ? special : 0]));
    Item(kPreview).SetImage(PreviewOf(entry, QSize(kPreviewWidth, kPreviewHeight)));
    EnableItem(kInsert, !IsAddMode());
}

// Scales the record's bounding box to fit inside the margins, centres it and paints it by kind on
// white.
QImage DSymTable::PreviewOf(const EntryInDSymTable& entry, QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    const QPointF a = PreviewUnits(entry.first), b = PreviewUnits(entry.second);
    const QRectF box = QRectF(a, b).normalized();
    constexpr double kMargin = 12.0;
    // The smaller ratio makes both dimensions fit. In a 180 by 100 picture, 156 by 76 remain
    // inside the margins, so a box of 1000 by 200 gives min(0.156, 0.38) = 0.156. Taking at least
    // 1 for each side avoids dividing by zero for a horizontal or vertical line.
    const double room = std::min((size.width() - 2 * kMargin) / std::max(box.width(), 1.0),
                                 (size.height() - 2 * kMargin) / std::max(box.height(), 1.0));
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    auto place = [&](QPointF p) { return centre + (p - box.center()) * room; };
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The thickness is scaled like the shape but kept to at least one pixel: at 0.156, 20 becomes
    // 3.12 and 4 becomes 1.
    QPen pen(Qt::black, std::max(1.0, entry.thickness * room), PenStyleOf(entry.lineType));
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QRectF shown = QRectF(place(a), place(b)).normalized();
    constexpr double kRounding = 6.0, kEndSize = 12.0;
    switch (entry.kind) {
    case KindInDSymTable::Rectangle:
        if (entry.special)
            painter.drawRoundedRect(shown, kRounding, kRounding);
        else
            painter.drawRect(shown);
        break;
    case KindInDSymTable::Ellipse:
        painter.drawEllipse(shown);
        break;
    case KindInDSymTable::Line: {
        // The points keep their stored order, unlike the normalized rectangle, because the first
        // and second ends differ.
        const QPointF p = place(a), q = place(b);
        constexpr uint8_t kTrillLine = 13;
        if (entry.special == kTrillLine) {
            // The trill line: a wave along the line.
            QPainterPath wave(p);
            const QPointF along = q - p;
            const double length = std::hypot(along.x(), along.y());
            // A sideways offset of 4 pixels, or none for a line without length.
            const QPointF across = length > 0 ? QPointF(-along.y(), along.x()) / length * 4 : QPointF();
            // One step for about every 6 pixels, so 150 pixels take 25; at least two, so that the
            // wave goes to both sides.
            const int steps = std::max(2, int(length / 6));
            for (int i = 1; i <= steps; ++i)
                wave.lineTo(p + along * (double(i) / steps) + (i % 2 ? across : -across));
            painter.drawPath(wave);
            break;
        }
        painter.drawLine(p, q);
        // The ends get a thin solid pen, so that a dashed or thick line does not distort their
        // outlines.
        painter.setPen(QPen(Qt::black, 1));
        const LineEnds ends = EndsOf(entry.special);
        DrawEndInDSymTable(painter, p, q, ends.first, kEndSize);
        // The points are swapped, so this head has its tip at q and opens back towards p.
        DrawEndInDSymTable(painter, q, p, ends.second, kEndSize);
        break;
    }
    }
    return image;
}
