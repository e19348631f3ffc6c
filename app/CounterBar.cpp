/*
 * Builds and updates a small panel that shows the beat unit and tempo, the measure and beat, and
 * the elapsed hours, minutes and seconds. The constructor lays out fixed lines, captions and value
 * labels from tables of pixel positions, and keeps pointers to the value labels. Show then
 * rewrites those labels from a PlayCounter::Values; the counter half can be refreshed without the
 * tempo half. Text reads the labels back, so it reports what was last shown rather than the live
 * values.
 */
#include "app/CounterBar.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLayout>

namespace {

constexpr int kCounterBarWidth = 273;
constexpr int kCounterBarHeight = 40;
constexpr int kCounterTitlePoints = 8;
constexpr int kCounterTextPoints = 8;
constexpr int kCounterGlyphPoints = 12;
const char* const kCounterTitleFace = "Arial Black";
const char* const kCounterTextFace = "Arial";
const char* const kCounterMusicFace = "Brunatelo";
constexpr int kCounterBarQuarterUnit = 4;

struct CounterRect {
    int left, top, right, bottom;
};
// Right and bottom are exclusive edges: {66, 24, 83, 38} becomes a rectangle at 66, 24 that is 17
// wide and 14 high.
QRect CounterQRect(const CounterRect& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

struct CounterCaption {
    const char* text;
    CounterRect rect;
    bool title;
};
const CounterCaption kCounterCaptions[] = {
    {"Tempo", {6, 1, 46, 15}, true},     {"Compteur", {55, 1, 267, 17}, true},
    {"mes.", {60, 13, 88, 27}, false},   {"batt.", {97, 13, 140, 27}, false},
    {"hrs", {147, 13, 177, 27}, false},  {"min.", {192, 13, 222, 27}, false},
    {"sec.", {229, 13, 271, 27}, false},
};
// In the order measure, beat, hours, minutes, seconds, which kCounterFirstTexts and the array in
// RefreshCounter must share, as all are walked by the same index.
const CounterRect kCounterFields[CounterBar::kFieldCount] = {
    {66, 24, 83, 38}, {105, 24, 130, 38}, {147, 24, 177, 38}, {192, 24, 222, 38}, {229, 24, 271, 38}};
const char* const kCounterFirstTexts[CounterBar::kFieldCount] = {"1", "1", "0", "0", "0"};
const CounterRect kGlyphRect{4, 12, 14, 38};
const CounterRect kTempoRect{16, 23, 54, 38};

// from and to run along the line; at is its fixed position across it.
struct CounterRule {
    int from, to, at;
};
// Ending at 300, these reach past the 273 pixel panel, and Qt clips a child at its parent's edge.
const CounterRule kCounterHorizontalRules[] = {{0, 300, 14}, {52, 300, 25}};
const CounterRule kCounterVerticalRules[] = {
    {0, 39, 51}, {15, 39, 95}, {15, 39, 139}, {15, 39, 183}, {15, 39, 227}};

struct UnitGlyphEntry {
    int unit;
    ushort glyph;
};
// These codes are drawn in kCounterMusicFace; in a text font they would appear as ordinary
// characters.
const UnitGlyphEntry kUnitGlyphs[] = {{1, 'w'},  {2, 'h'},  {4, 'q'},   {8, 'e'},
                                      {16, 'x'}, {32, 'r'}, {64, 0xC6}, {128, 0x8D}};

QFont CounterFont(const char* face, int points) {
    return QFont(QString::fromUtf8(face), points);
}

// Rewrites a label only when its text changes.
void SetIfChanged(QLabel* label, const QString& text) {
    if (label->text() != text) label->setText(text);
}

} // namespace

// Each widget is a child of the panel, and the panel of owner, so Qt deletes them along with
// owner.
CounterBar::CounterBar(QWidget* owner) {
    // The fields stand at their places on a panel of the bar's size, which
    // the palette's layout sizes the palette to.
    auto* palette = new QWidget(owner);
    palette->setFixedSize(kCounterBarWidth, kCounterBarHeight);
    if (QLayout* layout = owner->layout()) layout->addWidget(palette);
    for (const CounterRule& rule : kCounterHorizontalRules) {
        auto* line = new QFrame(palette);
        line->setFrameShape(QFrame::HLine);
        line->setStyleSheet(QStringLiteral("color: gray"));
        line->setGeometry(rule.from, rule.at, rule.to - rule.from, 1);
    }
    for (const CounterRule& rule : kCounterVerticalRules) {
        auto* line = new QFrame(palette);
        line->setFrameShape(QFrame::VLine);
        line->setStyleSheet(QStringLiteral("color: gray"));
        line->setGeometry(rule.at, rule.from, 1, rule.to - rule.from);
    }
    // Created after the lines, the labels stack above them where they overlap, as the titles do at
    // height 14.
    for (const CounterCaption& caption : kCounterCaptions) {
        auto* label = new QLabel(QString::fromUtf8(caption.text), palette);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(caption.title ? CounterFont(kCounterTitleFace, kCounterTitlePoints)
                                     : CounterFont(kCounterTextFace, kCounterTextPoints));
        label->setGeometry(CounterQRect(caption.rect));
    }
    _glyph = new QLabel(QString(UnitGlyph(kCounterBarQuarterUnit)), palette);
    _glyph->setAlignment(Qt::AlignCenter);
    _glyph->setFont(CounterFont(kCounterMusicFace, kCounterGlyphPoints));
    _glyph->setGeometry(CounterQRect(kGlyphRect));
    _tempo = new QLabel(QStringLiteral("= 60"), palette);
    _tempo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    _tempo->setFont(CounterFont(kCounterTitleFace, kCounterTitlePoints));
    _tempo->setGeometry(CounterQRect(kTempoRect));
    for (int index = 0; index < kFieldCount; ++index) {
        auto* field = new QLabel(QString::fromUtf8(kCounterFirstTexts[index]), palette);
        field->setAlignment(Qt::AlignCenter);
        field->setFont(CounterFont(kCounterTitleFace, kCounterTitlePoints));
        field->setGeometry(CounterQRect(kCounterFields[index]));
        _fields[size_t(index)] = field;
    }
}

// A unit of 8 gives 'e'; one that is not in the table, such as 3 or 0, falls back to the quarter's
// 'q', so the label is never empty.
QChar CounterBar::UnitGlyph(int beatUnit) {
    for (const UnitGlyphEntry& entry : kUnitGlyphs)
        if (entry.unit == beatUnit) return QChar(entry.glyph);
    return QChar(ushort('q'));
}

void CounterBar::Show(const PlayCounter::Values& values) {
    RefreshTempo(values);
    RefreshCounter(values);
}

void CounterBar::RefreshTempo(const PlayCounter::Values& values) {
    SetIfChanged(_glyph, QString(UnitGlyph(values.beatUnit)));
    SetIfChanged(_tempo, QStringLiteral("= %1").arg(values.tempo));
}

void CounterBar::RefreshCounter(const PlayCounter::Values& values) {
    const PlayCounter::Clock clock = PlayCounter::ElapsedClock(values.elapsed);
    const int32_t shown[kFieldCount] = {values.measure, values.beat, clock.hours, clock.minutes,
                                        clock.seconds};
    for (int index = 0; index < kFieldCount; ++index)
        SetIfChanged(_fields[size_t(index)], QString::number(shown[index]));
}

// The first arg call fills %1 to %5 at once; the next two fill %6 and %7 separately because only
// the minutes and seconds are padded to two digits. Before the first Show the result is "q = 60
// mes. 1   batt. 1   0:00:00".
QString CounterBar::Text() const {
    return QStringLiteral("%1 %2   mes. %3   batt. %4   %5:%6:%7")
        .arg(_glyph->text(), _tempo->text(), _fields[kMeasure]->text(), _fields[kBeat]->text(),
             _fields[kHours]->text())
        .arg(_fields[kMinutes]->text(), 2, QChar('0'))
        .arg(_fields[kSeconds]->text(), 2, QChar('0'));
}
