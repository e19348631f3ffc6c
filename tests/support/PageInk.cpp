#include "support/PageInk.h"

#include "display/DrawnSpannerSets.h"
#include "model/graphics/GraphicObj.h"
#include "model/marks/Endings.h"
#include "model/marks/Irregular.h"
#include "model/marks/Liriche.h"
#include "model/marks/MarkEndings.h"
#include "model/marks/MarkHairpin.h"
#include "model/marks/MarkIrreg.h"
#include "model/marks/MarkOttava.h"
#include "model/marks/MarkPedale.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/MarkTrillo.h"
#include "model/marks/MarkValue.h"
#include "model/marks/MeasureStaffText.h"
#include "model/marks/PageText.h"
#include "model/marks/Slur.h"
#include "model/marks/Spanner.h"
#include "model/marks/StaffSpannerMark.h"
#include "model/marks/TieValue.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/BeamSymbolAttribute.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Coda.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/DrawPatch.h"
#include "model/notes/GenericNote.h"
#include "model/notes/Note.h"
#include "model/notes/NoteAttribute.h"
#include "model/notes/Pause.h"
#include "model/notes/StaffMeasureSymbol.h"
#include "model/notes/Stem.h"
#include "model/notes/Time.h"
#include "model/notes/VoiceSymbol.h"
#include "model/notes/VoiceSymbolAttribute.h"
#include "model/structure/contexts/DrawContextGeometry.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/BeamBeamMarkerRel.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocStaffStaffRel.h"
#include "model/structure/relations/EndingsMarkEndingsRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PagePageTextRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "port/WinPort.h"
#include "support/Surface.h"

#include <QRect>

#include <algorithm>
#include <climits>
#include <set>
#include <typeinfo>

namespace {

// How much of an object's own ink the page must show: all of it but what a
// later object painted out in white at the object's edge.
constexpr double kShownShare = 0.95;
// Device pixels around an object's bounds in which its own ink is counted.
constexpr int kBoundsMargin = 3;

// The device box of the page rectangles, widened by the margin and clipped to the picture.
QRect DeviceBox(GraphicPort* port, const RectList& rects, const QImage& picture) {
    QRect box;
    for (const Rect& rect : rects) {
        int32_t edges[4] = {rect.left, rect.top, rect.right, rect.bottom};
        for (int32_t& edge : edges)
            port->ScaleToDevice(edge);
        box |= QRect(QPoint(int(edges[0]), int(edges[1])), QPoint(int(edges[2]), int(edges[3])));
    }
    return box.adjusted(-kBoundsMargin, -kBoundsMargin, kBoundsMargin, kBoundsMargin) & picture.rect();
}

// Whether the object, drawn alone on the blank surface, puts ink inside the
// box, and the picture shows that ink; the box is blank again afterwards.
bool ShowsOwnInk(WinPort* port, Page* page, DrawPatch* object, const QRect& box, Surface& alone,
                 const Surface& picture) {
    gdi::DeviceContext* previous = port->GetHDC();
    port->SetHDC(&alone.dc);
    object->Draw(port, page, false);
    port->SetHDC(previous);
    int drawn = 0;
    int shown = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(alone.image.scanLine(y));
        for (int x = box.left(); x <= box.right(); ++x) {
            if ((line[x] & 0xFFFFFF) == 0xFFFFFF) continue;
            ++drawn;
            shown += picture.Ink(x, y);
            line[x] = 0xFFFFFFFF;
        }
    }
    return drawn > 0 && shown >= kShownShare * drawn;
}

} // namespace

namespace {

std::string KindOf(const DrawPatch& object) {
    std::string kind = typeid(object).name();
    // The mangled name of a class at namespace scope ends with its own name.
    kind.erase(0, kind.find_first_not_of("0123456789"));
    return kind;
}

// Calls `visit` (name suffix " s.m.t", measure staff) for every measure staff of the page.
template <class Visit> void ForEveryMeasureStaff(Page* page, Visit visit) {
    int systemNumber = 0;
    for (System* system : Children<PageSystemRel>(page)) {
        ++systemNumber;
        int measureNumber = 0;
        for (Measure* measure : Children<SystemMeasureRel>(system)) {
            ++measureNumber;
            int staffNumber = 0;
            for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
                visit(" " + std::to_string(systemNumber) + "." + std::to_string(measureNumber) + "." +
                          std::to_string(++staffNumber),
                      cell);
        }
    }
}

} // namespace

std::vector<NamedObject> GlyphStaffSymbolsOf(Page* page) {
    std::vector<NamedObject> found;
    ForEveryMeasureStaff(page, [&](const std::string& at, MeasureStaff* cell) {
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
            if (symbol->GetGlyph()) found.emplace_back(KindOf(*symbol) + at, symbol);
    });
    return found;
}

std::vector<NamedObject> VoiceSymbolsOf(Page* page) {
    std::vector<NamedObject> found;
    ForEveryMeasureStaff(page, [&](const std::string& at, MeasureStaff* cell) {
        for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
                // A chord is drawn through the chord symbol that holds its stems.
                if (auto* chord = dynamic_cast<Chords*>(symbol)) {
                    if (ChordSymbol* holder = ChordSymbolChordRel::GetChordSymbol(chord))
                        found.emplace_back("chord" + at, holder);
                } else if (auto* rest = dynamic_cast<Pause*>(symbol)) {
                    if (!rest->IsHidden()) found.emplace_back("rest" + at, rest);
                }
            }
    });
    return found;
}

std::vector<NamedObject> AttributesOf(Page* page) {
    std::vector<NamedObject> found;
    ForEveryMeasureStaff(page, [&](const std::string& at, MeasureStaff* cell) {
        for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
                // The attributes of a hidden rest are hidden with it.
                if (auto* rest = dynamic_cast<Pause*>(symbol); rest && rest->IsHidden()) continue;
                for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(symbol)) {
                    // A tuplet is drawn, and files its bounds, through its first mark only.
                    if (auto* mark = dynamic_cast<MarkIrreg*>(attribute)) {
                        Irregular* tuplet = MarkIrregIrregRel::GetIrregular(mark);
                        if (!tuplet || tuplet->FirstMark() != mark) continue;
                    }
                    found.emplace_back(KindOf(*attribute) + at, attribute);
                }
            }
    });
    return found;
}

std::vector<std::string> ObjectsWithoutInk(WinPort* port, Page* page, const Surface& picture,
                                           const std::vector<NamedObject>& objects) {
    std::vector<std::string> missing;
    Surface alone(picture.image.width(), picture.image.height());
    for (const auto& [name, object] : objects) {
        RectList rects;
        // Asked without a sheet, an object gives the bounds it files when it
        // is first put into one (a spanner, through any of its anchors).
        if (object) object->AddBoundsToRegion(port, page, rects, nullptr);
        const QRect box = DeviceBox(port, rects, picture.image);
        // An object without bounds on the page is not on it at all.
        if (rects.empty() || box.isEmpty() || !ShowsOwnInk(port, page, object, box, alone, picture))
            missing.push_back(name);
    }
    return missing;
}

// ---- the ink check of a drawn page ----

namespace {

// The zoom of the ink check's surface, percent: a line space of 100 page
// units is some fourteen pixels, as in the engraving check.
constexpr int16_t kInkZoom = 300;
constexpr int32_t kInkDenominator = 1500;
constexpr int32_t kInkNumerator = 72;
// A pixel is ink where it is darker than mid-grey: the anti-aliased fringes
// of two symbols that only come near do not meet.
constexpr int kInkGrey = 128;
// Pixels scanned around an object's bounds for its ink.
constexpr int kInkScanMargin = 6;
// The fewest pixels of ink two owners share where they meet.
constexpr int kInkMeetingPixels = 3;
// The surface reaches this far past each edge of the paper, page units, so
// that ink drawn off the paper is seen.
constexpr int32_t kInkBorder = 2000;

int InkDevice(int32_t units) {
    return int(int64_t(units) * kInkNumerator * kInkZoom / (kInkDenominator * 100));
}
int32_t InkUnits(int pixels) {
    return int32_t(int64_t(pixels) * kInkDenominator * 100 / (kInkNumerator * kInkZoom));
}

// What a piece of ink is, for what it may meet.
enum class InkKind {
    kFrame, // a staff's lines, a system's bar lines
    kMusic, // what is written on a staff
    kLine,  // hairpins, octave, trill and pedal lines, endings, drawn lines
    kText,  // syllables, dynamics, texts, tempo marks, measure numbers, page texts
};

// Where a piece stands and whose it is.
struct InkOwner {
    InkKind kind = InkKind::kMusic;
    // A staff (its lines and its music), a system (its bar lines, music
    // over two of its staves), or the mark itself.
    const void* owner = nullptr;
    System* system = nullptr; // null for a page text
    int systemNumber = 0;
    bool cross = false; // music over two staves of its system
    bool byHand = false;
    // An ending's bracket: one ending's closing hook and the next one's
    // opening hook stand on the same bar line.
    bool ending = false;
};

struct InkPiece {
    InkOwner who;
    std::string name;
    QRect box; // of the ink, in pixels
    std::vector<uint8_t> bits;
    bool At(int x, int y) const {
        return box.contains(x, y) && bits[size_t((y - box.top()) * box.width() + (x - box.left()))] != 0;
    }
};

std::string Quoted(std::string_view text) {
    return " \"" + std::string(text) + "\"";
}

// The name of a drawn object: its class, what it says, and where it stands.
std::string InkName(DrawPatch* object, const std::string& at) {
    std::string name = KindOf(*object);
    if (auto* lyric = dynamic_cast<Liriche*>(object))
        name += Quoted(lyric->GetText());
    else if (auto* text = dynamic_cast<MeasureStaffText*>(object))
        name += Quoted(text->GetText());
    else if (auto* pageText = dynamic_cast<PageText*>(object))
        name += Quoted(pageText->GetText());
    else if (auto* tempo = dynamic_cast<Time*>(object))
        name += Quoted("= " + std::to_string(tempo->GetTempo()));
    return name + at;
}

// What kind of ink a staff measure symbol or attribute puts on the page.
InkKind KindOfMark(DrawPatch* object) {
    if (dynamic_cast<Liriche*>(object) || dynamic_cast<Dinamiche*>(object) ||
        dynamic_cast<MeasureStaffText*>(object) || dynamic_cast<Time*>(object) || dynamic_cast<Coda*>(object))
        return InkKind::kText;
    if (dynamic_cast<MarkHairpin*>(object) || dynamic_cast<MarkOttava*>(object) ||
        dynamic_cast<MarkTrillo*>(object) || dynamic_cast<MarkPedale*>(object) ||
        dynamic_cast<MarkEndings*>(object) || dynamic_cast<GraphicObj*>(object))
        return InkKind::kLine;
    return InkKind::kMusic;
}

// Whether the mark is a slur between chords of two staves: its ink is the
// music of both, as a chord's whose stem reaches across is.
bool SlurOverTwoStaves(DrawPatch* object) {
    auto* mark = dynamic_cast<MarkSlur*>(object);
    Slur* slur = mark ? SlurMarkSlurRel::GetSlur(mark) : nullptr;
    if (!slur) return false;
    std::set<DocStaff*> staves;
    for (int k = 0; k < Slur::kPoints; ++k)
        if (MeasureStaff* anchor = slur->GetAnchor(k))
            if (Staff* staff = anchor->GetStaff()) staves.insert(DocStaffStaffRel::GetDocStaff(staff));
    return staves.size() > 1;
}

// Whether engraving lets the two pieces' ink meet.
bool MayMeet(const InkOwner& a, const InkOwner& b) {
    if (a.owner == b.owner || a.byHand || b.byHand || (a.ending && b.ending)) return true;
    if (a.system != b.system) return false;
    const auto either = [&](InkKind first, InkKind second) {
        return (a.kind == first && b.kind == second) || (a.kind == second && b.kind == first);
    };
    if (either(InkKind::kFrame, InkKind::kFrame) || either(InkKind::kFrame, InkKind::kLine)) return true;
    // A staff's music on its own lines was met above; any music on the bar
    // lines, and music over two staves on the lines and music of both.
    if (either(InkKind::kFrame, InkKind::kMusic)) {
        const InkOwner& frame = a.kind == InkKind::kFrame ? a : b;
        const InkOwner& music = a.kind == InkKind::kMusic ? a : b;
        return music.cross || frame.owner == static_cast<const void*>(frame.system);
    }
    if (either(InkKind::kMusic, InkKind::kMusic)) return a.cross || b.cross;
    return false;
}

// The page drawn object by object onto one surface, as the printed page
// draws it, each object's ink taken off the surface as soon as it is drawn.
class InkWalk {
public:
    InkWalk(Page* page, const ObjectsPlacedByHand& placedByHand, const SymbolPlaces& symbolsByHand)
        : _border(InkDevice(kInkBorder)),
          _paper(QPoint(_border, _border), QPoint(_border + InkDevice(Document::_pageWidth),
                                                  _border + InkDevice(Document::_pageHeight))),
          _surface(_paper.right() + _border + 1, _paper.bottom() + _border + 1),
          _port(nullptr, kInkDenominator, kInkDenominator, kInkNumerator, kInkNumerator), _page(page),
          _placedByHand(placedByHand), _symbolsByHand(symbolsByHand) {
        _port._zoomRatio = kInkZoom;
        _port.SetHDC(&_surface.dc);
        _port.SetDeviceOffset(_border, _border);
    }

    std::vector<std::string> Faults() {
        for (System* system : Children<PageSystemRel>(_page)) {
            int32_t top = INT32_MAX, bottom = INT32_MIN;
            for (Staff* staff : SystemStaffIterator(system)) {
                top = std::min(top, system->GetTop() + staff->GetTop());
                bottom = std::max(bottom, system->GetTop() + staff->GetBottom());
            }
            if (top > bottom) top = bottom = system->GetTop();
            _staffBands.push_back({system, _border + InkDevice(top), _border + InkDevice(bottom)});
        }
        ClearMarkSets();
        for (PageText* text : Children<PagePageTextRel>(_page))
            Add(text, Owned(InkKind::kText, text, nullptr), " (page text)");
        int number = 0;
        for (System* system : Children<PageSystemRel>(_page))
            Walk(system, ++number);
        ClearMarkSets();
        CheckMeetings();
        CheckBands(number);
        return std::move(_faults);
    }

private:
    InkOwner Owned(InkKind kind, const void* owner, System* system, bool cross = false, bool byHand = false) {
        return InkOwner{kind, owner, system, system ? _systemNumber : 0, cross, byHand};
    }

    void Walk(System* system, int systemNumber) {
        _system = system;
        _systemNumber = systemNumber;
        for (Staff* staff : SystemStaffIterator(system))
            Add(staff, Owned(InkKind::kFrame, staff, system),
                " " + std::to_string(systemNumber) + "." + std::to_string(staff->GetNumber()));
        int measureNumber = 0;
        for (Measure* measure : Children<SystemMeasureRel>(system)) {
            ++measureNumber;
            AddMeasure(measure, measureNumber);
            for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(measure)) {
                const std::string at = Where(measureNumber, 0);
                if (auto* chordSymbol = dynamic_cast<ChordSymbol*>(symbol))
                    AddChordSymbol(chordSymbol, at);
                else if (auto* endings = dynamic_cast<MarkEndings*>(symbol)) {
                    InkOwner who = Owned(InkKind::kLine, endings, system);
                    who.ending = true;
                    Add(endings, who, at);
                } else if (auto* coda = dynamic_cast<Coda*>(symbol))
                    Add(coda, Owned(InkKind::kText, coda, system), at);
                else if (auto* tempo = dynamic_cast<Time*>(symbol))
                    Add(tempo, Owned(InkKind::kText, tempo, system), at);
            }
            int staffNumber = 0;
            for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
                AddMeasureStaff(cell, Where(measureNumber, ++staffNumber));
        }
    }

    void AddMeasureStaff(MeasureStaff* cell, const std::string& at) {
        Staff* staff = cell->GetStaff();
        const auto owned = [&](DrawPatch* object, bool byHand) {
            const InkKind kind = KindOfMark(object);
            if (kind == InkKind::kMusic && SlurOverTwoStaves(object))
                return Owned(kind, _system, _system, true, byHand);
            return Owned(kind, kind == InkKind::kMusic ? static_cast<const void*>(staff) : object, _system,
                         false, byHand);
        };
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
            Add(symbol, owned(symbol, false), at);
        for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
                auto* rest = dynamic_cast<Pause*>(symbol);
                if (rest && rest->IsHidden()) continue;
                const bool byHand = ByHand(symbol);
                for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(symbol))
                    Add(attribute, owned(attribute, byHand), at);
                if (!rest) continue;
                Add(rest, Owned(InkKind::kMusic, staff, _system, false, byHand), at);
                for (BeamSymbolAttribute* attribute : Children<BeamSymbolAttributeRel>(rest))
                    if (auto* marker = dynamic_cast<BeamMarker*>(attribute))
                        Add(marker, Owned(InkKind::kMusic, staff, _system, false, byHand), at);
            }
    }

    std::string Where(int measure, int staff) const {
        std::string at = " " + std::to_string(_systemNumber) + "." + std::to_string(measure);
        return staff > 0 ? at + "." + std::to_string(staff) : at;
    }

    bool ByHand(VoiceSymbol* symbol) const {
        int32_t place = 0;
        if (auto* chord = dynamic_cast<Chords*>(symbol)) {
            ChordSymbol* holder = ChordSymbolChordRel::GetChordSymbol(chord);
            if (!holder) return false;
            place = holder->GetX();
        } else if (auto* rest = dynamic_cast<Pause*>(symbol)) {
            place = rest->GetOffset().h;
        } else {
            return false;
        }
        const auto found = _symbolsByHand.find(symbol);
        return found != _symbolsByHand.end() && found->second == place;
    }

    // The chord symbol with its beam markers and its notes' attributes, all of
    // it the music of the staff its notes stand on, or of the system where
    // they stand on two staves or a stem or beam reaches across.
    void AddChordSymbol(ChordSymbol* symbol, const std::string& at) {
        std::set<Staff*> staves;
        bool cross = false;
        bool byHand = false;
        for (Stem* stem : Children<ChordSymbolStemRel>(symbol)) {
            cross = cross || stem->IsCrossStaff();
            for (GenericNote* generic : Children<StemNoteRel>(stem)) {
                if (auto* note = dynamic_cast<Note*>(generic))
                    if (Staff* staff = note->FindStaff()) staves.insert(staff);
                if (Chords* chord = ChordNoteRel::GetChord(generic)) byHand = byHand || ByHand(chord);
            }
            for (BeamSymbolAttribute* attribute : Children<BeamSymbolAttributeRel>(stem))
                if (auto* marker = dynamic_cast<BeamMarker*>(attribute))
                    if (Beam* beam = BeamBeamMarkerRel::GetBeam(marker)) cross = cross || beam->IsCrossBeam();
        }
        cross = cross || staves.size() > 1;
        const void* owner = cross || staves.empty() ? static_cast<const void*>(_system) : *staves.begin();
        const std::string where =
            at + "." + std::to_string(staves.empty() ? 0 : (*staves.begin())->GetNumber());
        const InkOwner who = Owned(InkKind::kMusic, owner, _system, cross, byHand);
        for (Stem* stem : Children<ChordSymbolStemRel>(symbol)) {
            for (GenericNote* generic : Children<StemNoteRel>(stem))
                for (NoteAttribute* attribute : Children<GenericNoteAttributeRel>(generic))
                    Add(attribute, who, where);
            for (BeamSymbolAttribute* attribute : Children<BeamSymbolAttributeRel>(stem))
                if (auto* marker = dynamic_cast<BeamMarker*>(attribute)) Add(marker, who, where);
        }
        Add(symbol, who, where);
    }

    // The measure's bar lines, the system's frame, and its number, a mark of its own.
    void AddMeasure(Measure* measure, int measureNumber) {
        const std::string at = Where(measureNumber, 0);
        const QRect box = Box(measure);
        if (box.isEmpty()) return;
        measure->Draw(&_port, _page, true);
        _port.SetOrigin(0, 0);
        std::vector<uint8_t> bits = Take(box);
        Rect number;
        if (measure->NumberRect(&_port, number)) {
            const int32_t dx = DrawContextGeometry::OriginH(_system, _page);
            const int32_t dy = DrawContextGeometry::OriginV(_system);
            const QRect digits =
                DeviceRect(Rect{number.left - dx, number.top - dy, number.right - dx, number.bottom - dy})
                    .adjusted(-1, -1, 1, 1);
            std::vector<uint8_t> numberBits(bits.size(), 0);
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x) {
                    const size_t index = size_t((y - box.top()) * box.width() + (x - box.left()));
                    if (bits[index] && digits.contains(x, y)) {
                        numberBits[index] = 1;
                        bits[index] = 0;
                    }
                }
            Keep(box, numberBits, Owned(InkKind::kText, measure, _system),
                 "measure number " + std::to_string(measure->GetNumber()) + at);
        }
        Keep(box, bits, Owned(InkKind::kFrame, _system, _system), "bar lines" + at);
    }

    void Add(DrawPatch* object, InkOwner who, const std::string& at) {
        if (!object || !ShouldDrawInPass(object)) return;
        const std::string name = InkName(object, at);
        const QRect box = Box(object);
        if (box.isEmpty()) return;
        object->Draw(&_port, _page, true);
        _port.SetOrigin(0, 0);
        // A free drawing (a line, a box, a group of them) stands only where
        // the user drew it.
        who.byHand = who.byHand || _placedByHand.count(object) != 0 || dynamic_cast<GraphicObj*>(object);
        const auto [from, to] = SystemsRunOver(object);
        if (from != to)
            KeepBySystem(box, Take(box), who, name, from, to);
        else
            Keep(box, Take(box), who, name);
    }

    // The indexes of the page's systems that a tie, slur, hairpin, ending,
    // octave, trill or pedal line runs over, from its first measure's to its
    // last's (the page's first or last where it runs on from or to another
    // page); the anchor's own system for any other object.
    std::pair<size_t, size_t> SystemsRunOver(DrawPatch* object) const {
        const size_t own = size_t(std::max(_systemNumber - 1, 0));
        Measure* start = nullptr;
        Measure* end = nullptr;
        if (auto* mark = dynamic_cast<MarkValue*>(object)) {
            if (TieValue* tie = TieValueMarkValueRel::GetTieValue(mark)) {
                start = tie->StartMeasure();
                end = tie->EndMeasure();
            }
        } else {
            Spanner* spanner = nullptr;
            if (auto* anchor = dynamic_cast<StaffSpannerMark*>(object)) spanner = anchor->GetSpanner();
            if (auto* anchor = dynamic_cast<MarkEndings*>(object))
                spanner = EndingsMarkEndingsRel::GetEndings(anchor);
            if (spanner) {
                start = spanner->StartMeasure();
                end = spanner->EndMeasure();
            }
        }
        if (!start || !end) return {own, own};
        size_t from = _staffBands.size(), to = _staffBands.size();
        for (size_t i = 0; i < _staffBands.size(); ++i) {
            if (_staffBands[i].system == SystemMeasureRel::GetSystem(start)) from = i;
            if (_staffBands[i].system == SystemMeasureRel::GetSystem(end)) to = i;
        }
        if (from == _staffBands.size()) from = to == _staffBands.size() ? own : std::min(own, to);
        if (to == _staffBands.size()) to = std::max(own, from);
        if (from > to) std::swap(from, to);
        return {from, to};
    }

    // The ink parted among the systems whose staves stand nearest each row
    // of it, each part kept as the owner's in that system: the music of a
    // staff goes to the staff of the same document staff there.
    void KeepBySystem(const QRect& box, const std::vector<uint8_t>& bits, const InkOwner& who,
                      const std::string& name, size_t from, size_t to) {
        std::vector<std::vector<uint8_t>> parts(_staffBands.size());
        for (int y = box.top(); y <= box.bottom(); ++y) {
            const size_t band = NearestBand(y, from, to);
            for (int x = box.left(); x <= box.right(); ++x) {
                const size_t at = size_t((y - box.top()) * box.width() + (x - box.left()));
                if (!bits[at]) continue;
                if (parts[band].empty()) parts[band].assign(bits.size(), 0);
                parts[band][at] = 1;
            }
        }
        for (size_t band = 0; band < parts.size(); ++band) {
            if (parts[band].empty()) continue;
            InkOwner part = who;
            System* system = _staffBands[band].system;
            if (system != who.system) {
                part.system = system;
                part.systemNumber = int(band) + 1;
                if (who.kind == InkKind::kMusic) part.owner = SameStaffIn(system, who);
            }
            Keep(box, parts[band], part, name);
        }
    }

    size_t NearestBand(int y, size_t from, size_t to) const {
        size_t nearest = from;
        int distance = INT32_MAX;
        for (size_t i = from; i <= to && i < _staffBands.size(); ++i) {
            const int away = y < _staffBands[i].top      ? _staffBands[i].top - y
                             : y > _staffBands[i].bottom ? y - _staffBands[i].bottom
                                                         : 0;
            if (away < distance) {
                distance = away;
                nearest = i;
            }
        }
        return nearest;
    }

    // The staff of the system that draws the document staff whose music
    // `who` is (music over two staves, or of a staff the system lacks, is the
    // system's).
    static const void* SameStaffIn(System* system, const InkOwner& who) {
        if (who.owner == static_cast<const void*>(who.system) || who.cross) return system;
        DocStaff* docStaff = DocStaffStaffRel::GetDocStaff(static_cast<Staff*>(const_cast<void*>(who.owner)));
        for (Staff* each : SystemStaffIterator(system))
            if (docStaff && DocStaffStaffRel::GetDocStaff(each) == docStaff) return each;
        return system;
    }

    // A pixel's place on the page, in page units ("x, y").
    std::string Units(const QPoint& pixel) const {
        return std::to_string(InkUnits(pixel.x() - _border)) + ", " +
               std::to_string(InkUnits(pixel.y() - _border));
    }
    int32_t UnitsY(int pixel) const { return InkUnits(pixel - _border); }

    QRect DeviceRect(const Rect& rect) const {
        return QRect(QPoint(_border + InkDevice(rect.left), _border + InkDevice(rect.top)),
                     QPoint(_border + InkDevice(rect.right), _border + InkDevice(rect.bottom)));
    }

    // The device box of the object's bounds, widened by the scan margin and kept on the surface.
    QRect Box(DrawPatch* object) {
        RectList rects;
        object->AddBoundsToRegion(&_port, _page, rects, nullptr);
        _port.SetOrigin(0, 0);
        QRect box;
        for (const Rect& rect : rects)
            if (!rect.EmptyRect()) box |= DeviceRect(rect);
        if (box.isEmpty()) return box;
        return box.adjusted(-kInkScanMargin, -kInkScanMargin, kInkScanMargin, kInkScanMargin) &
               _surface.image.rect();
    }

    // The ink drawn inside the box since the last take, as flags over the
    // box; the box is white again afterwards. Ink drawn outside every box
    // is cleared when it is found.
    std::vector<uint8_t> Take(const QRect& box) {
        std::vector<uint8_t> bits(size_t(std::max(0, box.width() * box.height())), 0);
        for (int y = box.top(); y <= box.bottom(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(_surface.image.scanLine(y));
            for (int x = box.left(); x <= box.right(); ++x) {
                if ((line[x] & 0xFFFFFF) == 0xFFFFFF) continue;
                if (qGray(line[x]) < kInkGrey)
                    bits[size_t((y - box.top()) * box.width() + (x - box.left()))] = 1;
                line[x] = 0xFFFFFFFF;
            }
        }
        return bits;
    }

    // The piece kept with its ink tightened to the smallest box that holds it.
    void Keep(const QRect& box, const std::vector<uint8_t>& bits, const InkOwner& who,
              const std::string& name) {
        int left = box.right() + 1, top = box.bottom() + 1, right = box.left() - 1, bottom = box.top() - 1;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (bits[size_t((y - box.top()) * box.width() + (x - box.left()))]) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        if (left > right) return;
        const QRect ink(QPoint(left, top), QPoint(right, bottom));
        // A mark the user put by the paper's edge is the user's.
        if (!who.byHand && !_paper.contains(ink))
            _faults.push_back("page " + std::to_string(_page->GetNumber()) + ": " + name +
                              " is drawn off the paper (its ink from " + Units(ink.topLeft()) + " to " +
                              Units(ink.bottomRight()) + ")");
        InkPiece piece{who, name, ink, {}};
        piece.bits.assign(size_t(piece.box.width() * piece.box.height()), 0);
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                piece.bits[size_t((y - top) * piece.box.width() + (x - left))] =
                    bits[size_t((y - box.top()) * box.width() + (x - box.left()))];
        _pieces.push_back(std::move(piece));
    }

    // Every two pieces whose boxes overlap, of owners that may not meet,
    // that share ink. A pair of owners is told once, where they first meet.
    void CheckMeetings() {
        std::vector<const InkPiece*> order;
        for (const InkPiece& piece : _pieces)
            order.push_back(&piece);
        std::sort(order.begin(), order.end(),
                  [](const InkPiece* a, const InkPiece* b) { return a->box.left() < b->box.left(); });
        std::set<std::pair<std::string, std::string>> told;
        for (size_t i = 0; i < order.size(); ++i)
            for (size_t j = i + 1; j < order.size() && order[j]->box.left() <= order[i]->box.right(); ++j) {
                const InkPiece& a = *order[i];
                const InkPiece& b = *order[j];
                const QRect both = a.box & b.box;
                if (both.isEmpty() || MayMeet(a.who, b.who)) continue;
                int shared = 0;
                for (int y = both.top(); y <= both.bottom(); ++y)
                    for (int x = both.left(); x <= both.right(); ++x)
                        shared += a.At(x, y) && b.At(x, y);
                if (shared < kInkMeetingPixels) continue;
                const auto& [first, second] = std::minmax(a.name, b.name);
                if (!told.insert({first, second}).second) continue;
                _faults.push_back("page " + std::to_string(_page->GetNumber()) + ": " + first + " meets " +
                                  second + " (at " + Units(both.topLeft()) + ", " + std::to_string(shared) +
                                  " pixels)");
            }
    }

    // The lowest ink of each system stands above the highest of the next.
    void CheckBands(int systems) {
        struct Band {
            int top = INT32_MAX, bottom = INT32_MIN;
            std::string highest, lowest;
        };
        std::vector<Band> bands(size_t(std::max(systems, 0)));
        for (const InkPiece& piece : _pieces) {
            if (!piece.who.system || piece.who.byHand || piece.who.systemNumber < 1) continue;
            Band& band = bands[size_t(piece.who.systemNumber - 1)];
            if (piece.box.top() < band.top) {
                band.top = piece.box.top();
                band.highest = piece.name;
            }
            if (piece.box.bottom() > band.bottom) {
                band.bottom = piece.box.bottom();
                band.lowest = piece.name;
            }
        }
        for (size_t i = 0; i + 1 < bands.size(); ++i) {
            const Band& above = bands[i];
            const Band& below = bands[i + 1];
            if (above.bottom == INT32_MIN || below.top == INT32_MAX || above.bottom < below.top) continue;
            _faults.push_back("page " + std::to_string(_page->GetNumber()) + ": the ink of system " +
                              std::to_string(i + 1) + " reaches into system " + std::to_string(i + 2) +
                              "'s: its lowest, " + above.lowest + ", at " +
                              std::to_string(UnitsY(above.bottom)) + ", the highest under it, " +
                              below.highest + ", at " + std::to_string(UnitsY(below.top)) + " (" +
                              std::to_string(InkUnits(above.bottom - below.top)) + " units)");
        }
    }

    int _border;
    QRect _paper; // the paper's pixels on the surface
    Surface _surface;
    WinPort _port;
    Page* _page;
    const ObjectsPlacedByHand& _placedByHand;
    const SymbolPlaces& _symbolsByHand;
    struct StaffBand {
        System* system;
        int top, bottom; // rows of its highest and lowest staff line
    };
    std::vector<StaffBand> _staffBands;
    System* _system = nullptr;
    int _systemNumber = 0;
    std::vector<InkPiece> _pieces;
    std::vector<std::string> _faults;
};

} // namespace

std::vector<std::string> InkFaults(Page* page, const ObjectsPlacedByHand& placedByHand,
                                   const SymbolPlaces& symbolsByHand) {
    if (!page) return {};
    return InkWalk(page, placedByHand, symbolsByHand).Faults();
}
