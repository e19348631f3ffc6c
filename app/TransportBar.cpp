/*
 * Lays out a fixed panel of transport buttons, labels and four digit boxes, and keeps the record
 * range typed there consistent with a document. Typing and arrow presses both end in Validate,
 * which parses the box, lets Check correct it, rewrites the box and publishes the whole range to
 * RecordRange. Refresh takes a document and adjusts all four values together before publishing
 * them. Check and CorrectionText work only on their arguments, while the rest shares _range,
 * _filled and _acceptedStart. The constructor must have built the boxes before Validate or Step
 * runs, since both read the edit widgets directly.
 */
#include "app/TransportBar.h"

#include "app/CMainFrame.h"
#include "app/CZunaWinApp.h"
#include "app/CZunaWinView.h"
#include "app/CommandContext.h"
#include "app/ShellFlags.h"
#include "dialogs/commands/MeasureRangeFields.h"
#include "edit/structure/MeasureNumbering.h"
#include "midi/PlayedBeats.h"
#include "midi/RecordRange.h"
#include "midi/ZunaPlay.h"
#include "model/structure/preferences/ProgramSettings.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QToolButton>

#include <algorithm>
#include <utility>

namespace {

// The bar constructed last; the constructor sets it and the destructor of that same bar clears it.
TransportBar* gTransportBar = nullptr;

// Also used by Check when a Bounds carries no beats function.
constexpr int kFallbackBeatsPerMeasure = 4;
// How long the status bar says why a typed value of the range was corrected.
constexpr int kCorrectionNoticeMs = 8000;
// Size of the panel in pixels; the coordinates in the tables below count from its top left corner.
constexpr int kBarWidth = 308;
constexpr int kBarHeight = 49;
constexpr int kTransportBarArrowWidth = 9;
constexpr int kTitlePoints = 8;
constexpr int kSubtitlePoints = 7;
const char* const kTitleFace = "Arial Black";
const char* const kSubtitleFace = "Arial";

struct BarRect {
    int left, top, right, bottom;
};

enum class LabelFont { Title, Subtitle };
struct TransportLabel {
    const char* text;
    BarRect rect;
    LabelFont font;
};
// Each text is centred in its rectangle, so moving either edge shifts the words. Neighbouring
// rectangles may overlap: "début enr." ends at 180 while "fin enr." starts at 175.
const TransportLabel kTransportLabels[] = {
    {"lect", {5, 1, 29, 17}, LabelFont::Title},         {"stop", {32, 1, 57, 17}, LabelFont::Title},
    {"enr", {60, 1, 80, 17}, LabelFont::Title},         {"début enr.", {80, 1, 180, 17}, LabelFont::Title},
    {"fin enr.", {175, 1, 275, 17}, LabelFont::Title},  {"mesure", {90, 15, 130, 29}, LabelFont::Subtitle},
    {"batt.", {137, 15, 177, 29}, LabelFont::Subtitle}, {"mesure", {182, 15, 222, 29}, LabelFont::Subtitle},
    {"batt.", {229, 15, 269, 29}, LabelFont::Subtitle}, {"métro", {260, 1, 310, 17}, LabelFont::Title},
};

const BarRect kPlayRect{5, 21, 25, 42};
const BarRect kStopRect{32, 21, 52, 42};
const BarRect kRecordRect{59, 21, 79, 42};
const BarRect kMetronomeRect{275, 21, 295, 42};

// The edit boxes and, from its left edge on, the arrows of each.
struct RangeBoxPlace {
    int left;
    int right;
    int arrowsLeft;
};
constexpr int kBoxTop = 28;
constexpr int kBoxBottom = 47;
// Indexed by Box, so the rows must keep the order of that enum. The first edit box runs from x 85
// to 117, and its arrows from 117 to 126.
const RangeBoxPlace kRangeBoxes[TransportBar::kBoxCount] = {
    {85, 120, 117}, {135, 162, 159}, {177, 212, 209}, {227, 254, 252}};

// Grey separators: horizontal (x from, x to, y) and vertical (x, y from, y to).
struct Rule {
    int from, to, at;
};
// The first entry is a line from x 0 to 307 at y 15; the first vertical one runs from y 15 to 48
// at x 83.
const Rule kHorizontalRules[] = {{0, 307, 15}, {83, 268, 25}};
const Rule kVerticalRules[] = {{15, 48, 83}, {15, 48, 133}, {15, 48, 175}, {15, 48, 225}, {15, 48, 268}};

// Right and bottom are exclusive: {5, 21, 25, 42} gives a rectangle 20 wide and 21 high.
QRect ToQRect(const BarRect& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

QFont BarFont(LabelFont font) {
    QFont f(QString::fromUtf8(font == LabelFont::Title ? kTitleFace : kSubtitleFace),
            font == LabelFont::Title ? kTitlePoints : kSubtitlePoints);
    f.setBold(font == LabelFont::Subtitle);
    return f;
}

bool IsMeasureBox(TransportBar::Box box) {
    return box == TransportBar::kStartMeasure || box == TransportBar::kEndMeasure;
}

// Returns a reference, so the same lookup serves for reading and for storing a value. The default
// branch stands for kEndBeat.
int16_t& ValueOfInTransportBar(TransportBar::Range& range, TransportBar::Box box) {
    switch (box) {
    case TransportBar::kStartMeasure:
        return range.startMeasure;
    case TransportBar::kStartBeat:
        return range.startBeat;
    case TransportBar::kEndMeasure:
        return range.endMeasure;
    default:
        return range.endBeat;
    }
}

// Null when no score window is current, which makes Validate leave the range alone.
Document* CurrentDocument() {
    CZunaWinView* view = CommandContext::CurrentView();
    return view ? view->WindowZuna::GetDocument() : nullptr;
}

} // namespace

// The handlers are stored before the buttons are built, because BuildButtons enables the record
// button according to them. The widgets belong to Qt's parent chain, not to this object, and their
// connections capture this, so the bar must live as long as they can send signals.
TransportBar::TransportBar(QWidget* palette, Handlers handlers) : _handlers(std::move(handlers)) {
    // The controls stand at their places on a panel of the bar's size, which
    // the palette's layout sizes the palette to.
    auto* panel = new QWidget(palette);
    panel->setFixedSize(kBarWidth, kBarHeight);
    if (QLayout* layout = palette->layout()) layout->addWidget(panel);
    // Children created later are stacked on top, so the labels, whose rectangles cross the
    // separators, are built after them.
    BuildSeparators(panel);
    BuildLabels(panel);
    BuildButtons(panel);
    BuildRangeBoxes(panel);
    gTransportBar = this;
}

TransportBar::~TransportBar() {
    // A newer bar may have taken the pointer over; destroying an older one must not clear it.
    if (gTransportBar == this) gTransportBar = nullptr;
}

TransportBar* TransportBar::Instance() {
    return gTransportBar;
}

void TransportBar::BuildSeparators(QWidget* palette) {
    for (const Rule& rule : kHorizontalRules) {
        auto* line = new QFrame(palette);
        line->setFrameShape(QFrame::HLine);
        line->setStyleSheet(QStringLiteral("color: gray"));
        line->setGeometry(rule.from, rule.at, rule.to - rule.from, 1);
    }
    for (const Rule& rule : kVerticalRules) {
        auto* line = new QFrame(palette);
        line->setFrameShape(QFrame::VLine);
        line->setStyleSheet(QStringLiteral("color: gray"));
        line->setGeometry(rule.at, rule.from, 1, rule.to - rule.from);
    }
}

void TransportBar::BuildLabels(QWidget* palette) {
    for (const TransportLabel& entry : kTransportLabels) {
        auto* label = new QLabel(QString::fromUtf8(entry.text), palette);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(BarFont(entry.font));
        label->setGeometry(ToQRect(entry.rect));
    }
}

void TransportBar::BuildButtons(QWidget* palette) {
    auto make = [palette](const char* glyph, const char* tip, const BarRect& rect) {
        auto* button = new QToolButton(palette);
        button->setText(QString::fromUtf8(glyph));
        button->setToolTip(QString::fromUtf8(tip));
        button->setGeometry(ToQRect(rect));
        return button;
    };
    _play = make("\u25B6", "Ecoute", kPlayRect);
    // A checkable button flips its own state before clicked is sent, hence the explicit setChecked
    // after the handler. setChecked sends toggled but not clicked, so changing the state from code
    // never runs the play handler.
    _play->setCheckable(true);
    QObject::connect(_play, &QToolButton::clicked, [this] {
        if (_handlers.play) _handlers.play();
        // Pressed while the score plays, whether this click started it or not.
        _play->setChecked(gPlaying.load());
    });
    _stop = make("\u25A0", "Stop", kStopRect);
    QObject::connect(_stop, &QToolButton::clicked, [this] {
        // Released before the handler runs, so a button state that the handler sets is not undone
        // here.
        ReleaseButtons();
        if (_handlers.stop) _handlers.stop();
    });
    _record = make("\u25CF", "Enregistrement", kRecordRect);
    _record->setCheckable(true);
    _record->setEnabled(bool(_handlers.record));
    QObject::connect(_record, &QToolButton::clicked, [this] {
        // The button shows no lasting state: the record command turns the
        // tool bar over to recording, or says why it cannot.
        _record->setChecked(false);
        if (_handlers.record) _handlers.record();
    });
    _metronome = make("\u2669", "Métronome", kMetronomeRect);
    _metronome->setCheckable(true);
    // Set before toggled is connected, so showing the stored setting at construction does not call
    // SwitchMetronome. A later ShowMetronome that changes the button does call it, with the value
    // just read from the preference.
    ShowMetronome();
    QObject::connect(_metronome, &QToolButton::toggled, [](bool on) { ZunaPlay::SwitchMetronome(on); });
}

void TransportBar::BuildRangeBoxes(QWidget* palette) {
    const QFont font = BarFont(LabelFont::Title);
    for (int index = 0; index < kBoxCount; ++index) {
        const Box box = Box(index);
        const RangeBoxPlace& place = kRangeBoxes[index];
        auto* edit = new QLineEdit(palette);
        edit->setFont(font);
        edit->setAlignment(Qt::AlignRight);
        // The pattern also accepts an empty text, so editingFinished is still sent for an emptied
        // box, which Validate then reads as 0.
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), edit));
        edit->setGeometry(place.left, kBoxTop, place.arrowsLeft - place.left, kBoxBottom - kBoxTop);
        // textEdited comes only from the user, not from setText, so the rewriting done by Write
        // and Step does not call Validate again.
        QObject::connect(edit, &QLineEdit::textEdited, [this, box] { Validate(box, false); });
        QObject::connect(edit, &QLineEdit::editingFinished, [this, box] { Validate(box, true); });
        _edits[size_t(index)] = edit;
        // Integer division: the height of 19 gives 9 for each arrow, the upper from y 28 to 37 and
        // the lower from 37 to 46.
        const int half = (kBoxBottom - kBoxTop) / 2;
        for (int direction : {1, -1}) {
            auto* arrow = new QToolButton(palette);
            arrow->setArrowType(direction > 0 ? Qt::UpArrow : Qt::DownArrow);
            // While the arrow is held down, clicked is sent repeatedly, and each time makes one
            // step with its full check.
            arrow->setAutoRepeat(true);
            arrow->setGeometry(place.arrowsLeft, direction > 0 ? kBoxTop : kBoxTop + half,
                               kTransportBarArrowWidth, half);
            QObject::connect(arrow, &QToolButton::clicked, [this, box, direction] { Step(box, direction); });
        }
        // Must follow the assignment to _edits, through which Write finds the widget.
        Write(box);
    }
}

TransportBar::Bounds TransportBar::BoundsOf(Document* document) {
    const MeasureRangeFields::Limits limits = MeasureRangeFields::LimitsOf(document);
    Bounds bounds;
    bounds.first = limits.first;
    // Keeps last from falling below first, which the std::clamp in Validate requires.
    bounds.last = std::max(limits.first, limits.last);
    // The lambda copies bounds while its beats member is still empty, so it holds just the two
    // numbers. It also keeps the raw document pointer, so a Bounds must not be used after its
    // document is gone.
    bounds.beats = [document, bounds](int32_t number) {
        // A number before the document (a range kept from elsewhere) counts as
        // 4/4; one after its last measure names a measure that step entry adds
        // in the last measure's meter. A measure has the beats it plays, as
        // the player and the recordings count them; a bar of a multi-measure
        // rest those of its meter, as the part shows its bars and the
        // recordings count them.
        if (number < bounds.first) return int32_t(kFallbackBeatsPerMeasure);
        // With a last measure of 32, number 40 gets the beats of measure 32.
        if (number > bounds.last) number = bounds.last;
        // At least 1, so that a correction to the meter never gives a beat below the lowest
        // allowed.
        return std::max<int32_t>(1,
                                 PlayedBeats::MeterOf(FindMeasureByNumber(document, int16_t(number))).beats);
    };
    return bounds;
}

// Changes only the named box; the other three values serve as its limits. The first rule broken
// decides both value and reason. Tests that need final wait for the complete number, since typing
// 12 passes through 1.
TransportBar::Correction TransportBar::Check(Box box, Range& range, const Bounds& bounds, bool final) {
    const auto beatsOf = [&bounds](int32_t number) {
        return bounds.beats ? bounds.beats(number) : int32_t(kFallbackBeatsPerMeasure);
    };
    const bool oneMeasure = range.startMeasure == range.endMeasure;
    int32_t value = ValueOfInTransportBar(range, box);
    Correction correction = Correction::None;
    const auto correct = [&](int32_t kept, Correction why) {
        value = kept;
        correction = why;
    };
    switch (box) {
    // With measures 1 to 20 and an end of 10, a final start of 15 becomes 10, while 25 stays 25
    // and is reported as refused.
    case kStartMeasure:
        if (value < bounds.first)
            correct(bounds.first, Correction::BelowFirstMeasure);
        else if (final && value > bounds.last)
            correction = Correction::StartPastLastMeasure; // nothing there to record over
        else if (final && value > range.endMeasure)
            correct(range.endMeasure, Correction::StartAfterEnd);
        break;
    case kStartBeat:
        if (value < 1)
            correct(1, Correction::BeatBelowOne);
        else if (final && value > beatsOf(range.startMeasure))
            correct(beatsOf(range.startMeasure), Correction::BeatPastMeter);
        else if (oneMeasure && value > range.endBeat)
            correct(range.endBeat, Correction::StartBeatAfterEndBeat);
        break;
    case kEndMeasure:
        // The end may lie after the last measure: step entry adds pages up to it.
        if (final && value < range.startMeasure) correct(range.startMeasure, Correction::EndBeforeStart);
        break;
    // The end beat mirrors the start beat: within one measure it is raised to the start beat,
    // where the start beat would be lowered to the end beat.
    default:
        if (value < 1)
            correct(1, Correction::BeatBelowOne);
        else if (final && value > beatsOf(range.endMeasure))
            correct(beatsOf(range.endMeasure), Correction::BeatPastMeter);
        else if (oneMeasure && value < range.startBeat)
            correct(range.startBeat, Correction::EndBeatBeforeStartBeat);
        break;
    }
    ValueOfInTransportBar(range, box) = int16_t(value);
    return correction;
}

// A refused start has its own sentence, as no new value replaces it by rule; the other corrections
// supply a reason for the shared sentence at the end. The box names follow the order of Box.
QString TransportBar::CorrectionText(Box box, Correction correction, int typed, int kept, int limit) {
    static const char* const kBoxNames[kBoxCount] = {"la mesure de début", "le temps de début",
                                                     "la mesure de fin", "le temps de fin"};
    QString reason;
    switch (correction) {
    case Correction::None:
        return QString();
    case Correction::StartPastLastMeasure:
        return QStringLiteral("Plage d'enregistrement : la mesure de début %1 est refusée, car la partition "
                              "finit à la mesure %2.")
            .arg(typed)
            .arg(limit);
    case Correction::BelowFirstMeasure:
        reason = QStringLiteral("la partition commence à la mesure %1").arg(limit);
        break;
    case Correction::StartAfterEnd:
        reason = QStringLiteral("le début ne peut pas suivre la fin");
        break;
    case Correction::EndBeforeStart:
        reason = QStringLiteral("la fin ne peut pas précéder le début");
        break;
    case Correction::BeatBelowOne:
        reason = QStringLiteral("les temps se comptent à partir de 1");
        break;
    case Correction::BeatPastMeter:
        reason = QStringLiteral("la mesure n'a que %1 temps").arg(limit);
        break;
    case Correction::StartBeatAfterEndBeat:
    case Correction::EndBeatBeforeStartBeat:
        reason = QStringLiteral("dans une même mesure, le début ne peut pas suivre la fin");
        break;
    }
    // The reason goes in last, with its own %1 already filled, so nothing in it can be taken for a
    // marker of this sentence.
    return QStringLiteral("Plage d'enregistrement : %1 %2 devient %3, car %4.")
        .arg(QString::fromUtf8(kBoxNames[box]))
        .arg(typed)
        .arg(kept)
        .arg(reason);
}

void TransportBar::Validate(Box box, bool final) {
    Document* document = CurrentDocument();
    if (!document) return;
    const int highest = IsMeasureBox(box) ? kHighestMeasure : kHighestBeat;
    // toInt gives 0 for an empty text. The cap applies before the check, so 250 in a beat box
    // counts as 100, also in the notice.
    const int typed = std::clamp(Edit(box)->text().toInt(), 0, highest);
    ValueOfInTransportBar(_range, box) = int16_t(typed);
    const Bounds bounds = BoundsOf(document);
    // A refused start is still in _range after this call and must be replaced before Write and
    // Publish. With a last measure of 20 and an accepted start of 3, typing 25 brings back 3; an
    // accepted 30 from a longer score would give 20.
    const Correction correction = Check(box, _range, bounds, final);
    // A refused start gives the box back the start last accepted there.
    if (correction == Correction::StartPastLastMeasure)
        _range.startMeasure = int16_t(std::clamp<int32_t>(_acceptedStart, bounds.first, bounds.last));
    else if (final && box == kStartMeasure)
        _acceptedStart = _range.startMeasure;
    const int kept = ValueOfInTransportBar(_range, box);
    int limit = 0;
    if (correction == Correction::BelowFirstMeasure) limit = bounds.first;
    if (correction == Correction::StartPastLastMeasure) limit = bounds.last;
    // Check has just set the beat to the measure's beat count, so the kept value is itself the
    // limit.
    if (correction == Correction::BeatPastMeter) limit = kept;
    if (correction != Correction::None) SayCorrection(CorrectionText(box, correction, typed, kept, limit));
    Write(box);
    Publish();
}

// Without an application or main frame the notice is dropped, but the correction stands.
void TransportBar::SayCorrection(const QString& text) const {
    CZunaWinApp* app = CZunaWinApp::Instance();
    CMainFrame* frame = app ? app->m_pMainFrame.data() : nullptr;
    if (frame) frame->statusBar()->showMessage(text, kCorrectionNoticeMs);
}

void TransportBar::Step(Box box, int direction) {
    const int highest = IsMeasureBox(box) ? kHighestMeasure : kHighestBeat;
    // Starts from the text shown, not from _range. The clamp stops silently at the ends: a beat of
    // 1 stepped down stays 1, without a notice.
    const int value = Edit(box)->text().toInt() + direction;
    Edit(box)->setText(QString::number(std::clamp(value, 1, highest)));
    Validate(box, true);
}

void TransportBar::Write(Box box) {
    const QString text = QString::number(ValueOfInTransportBar(_range, box));
    QLineEdit* edit = Edit(box);
    // Rewriting an unchanged text would move the caret while the user types.
    if (edit && edit->text() != text) edit->setText(text);
}

void TransportBar::Publish() const {
    // The whole range goes out each time, in the order start measure, start beat, end measure, end
    // beat.
    RecordRange::Set({_range.startMeasure, _range.startBeat, _range.endMeasure, _range.endBeat});
}

void TransportBar::Refresh(Document* document) {
    if (document) {
        const Bounds bounds = BoundsOf(document);
        // Only the first document fills the range: measures 1 to 20 give start 1, beat 1 and end
        // 20, beat 1. Later documents adjust what is there.
        if (!_filled) {
            _range = {int16_t(bounds.first), 1, int16_t(bounds.last), 1};
            _acceptedStart = _range.startMeasure;
            _filled = true;
        }
        // Held to this document: the start not before its first measure, the
        // end not before the start, the beats within their meters. A start
        // after its last measure stays as it is: recording refuses it rather
        // than write over the last measure.
        _range.startMeasure = int16_t(std::max<int32_t>(_range.startMeasure, bounds.first));
        _range.endMeasure =
            int16_t(std::clamp<int32_t>(_range.endMeasure, _range.startMeasure, kHighestMeasure));
        // The results are ignored, so these corrections give no notice. The start beat goes first:
        // in one 4/4 measure, start beat 3 and end beat 2 become 2 and 2.
        Check(kStartBeat, _range, bounds, true);
        Check(kEndBeat, _range, bounds, true);
        Publish();
    }
    // Done without a document too; the boxes then show the range as it was.
    ShowMetronome();
    for (int index = 0; index < kBoxCount; ++index)
        Write(Box(index));
}

void TransportBar::ShowMetronome() {
    if (_metronome) _metronome->setChecked(GetPrefMetronomeOn() != 0);
}

// Only changes the look of the button; the play handler is not run.
void TransportBar::PressPlayButton() {
    if (_play) _play->setChecked(true);
}

void TransportBar::ReleaseButtons() {
    if (_play) _play->setChecked(false);
    if (_record) _record->setChecked(false);
}
