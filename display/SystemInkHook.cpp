#include "display/SystemInkHook.h"

#include "display/PageWalker.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/MeasureStaffText.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Coda.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/DrawPatch.h"
#include "model/notes/MeasureSymbol.h"
#include "model/notes/NoteAttributeContext.h"
#include "model/notes/SystemInkQuery.h"
#include "model/notes/Time.h"
#include "model/notes/VoiceSymbolContext.h"
#include "model/structure/contexts/ConnectionDrawContext.h"
#include "model/structure/contexts/MeasureSymbolContext.h"
#include "model/structure/contexts/MultiStaffDrawContext.h"
#include "model/structure/contexts/StaffMeasureSymbolContext.h"
#include "model/structure/document/Measure.h"
#include "port/GraphicPort.h"
#include "port/Point.h"

namespace {

// The drawing state that reading the bounds of other objects changes, kept
// for the mark that asked, which goes on drawing in its own context: the
// port's origin and the drawing contexts.
class KeptDrawingState {
public:
    explicit KeptDrawingState(GraphicPort* port)
        : _port(port), _origin(port->GetOrigin()), _measure(MeasureSymbolContext::Current()),
          _staff(StaffMeasureSymbolContext::Current()), _multiStaff(MultiStaffDrawContext::Current()),
          _connection(ConnectionDrawContext::Current()), _note(NoteAttributeContext::Current()),
          _voice(VoiceSymbolContext::Current()) {}
    ~KeptDrawingState() {
        _port->SetOrigin(_origin.h, _origin.v);
        MeasureSymbolContext::Current() = _measure;
        StaffMeasureSymbolContext::Current() = _staff;
        MultiStaffDrawContext::Current() = _multiStaff;
        ConnectionDrawContext::Current() = _connection;
        NoteAttributeContext::Current() = _note;
        VoiceSymbolContext::Current() = _voice;
    }
    KeptDrawingState(const KeptDrawingState&) = delete;
    KeptDrawingState& operator=(const KeptDrawingState&) = delete;

private:
    GraphicPort* _port;
    Point _origin;
    MeasureSymbolContext _measure;
    StaffMeasureSymbolContext _staff;
    MultiStaffDrawContext _multiStaff;
    ConnectionDrawContext _connection;
    NoteAttributeContext _note;
    VoiceSymbolContext _voice;
};

// Whether a tempo mark stands clear of the object's ink: not of a measure's
// own lines and number (the mark reads the numbers itself), nor of the marks
// that are set clear of the ink around them (the tempo marks among it), nor
// of a slur, whose bounds take in the whole arc.
bool IsMusicInk(DrawPatch* object) {
    return !dynamic_cast<Measure*>(object) && !dynamic_cast<Time*>(object) && !dynamic_cast<Coda*>(object) &&
           !dynamic_cast<Dinamiche*>(object) && !dynamic_cast<MeasureStaffText*>(object) &&
           !dynamic_cast<MarkSlur*>(object);
}

void GatherInSystemInkHook(GraphicPort* port, System* system, Page* page, std::vector<Rect>& ink) {
    const KeptDrawingState kept(port);
    const auto add = [&](const Rect& rect) {
        if (!rect.EmptyRect()) ink.push_back(rect);
    };
    PageWalker walker([&](DrawPatch* object) {
        if (!IsMusicInk(object)) return;
        if (auto* chord = dynamic_cast<ChordSymbol*>(object)) {
            add(chord->GetInkBounds(port));
            return;
        }
        // A measure symbol reads its measure's context, which it does not
        // set in giving its bounds.
        if (auto* symbol = dynamic_cast<MeasureSymbol*>(object)) MeasureSymbol::SetDrawContext(symbol, port);
        RectList rects;
        object->AddBoundsToRegion(port, page, rects, nullptr);
        port->SetOrigin(0, 0);
        for (const Rect& rect : rects)
            add(rect);
    });
    walker.Measures(system);
}

} // namespace

void InstallSystemInkQuery() {
    SystemInkQuery::Install(&GatherInSystemInkHook);
}
