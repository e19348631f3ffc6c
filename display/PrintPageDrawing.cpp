/*
 * Draws one page onto a port and then puts back the layout and screen state it disturbed.
 * SetPrintPageContext stores the port, document and page; DrawPrintPage copies them, creates two
 * keepers that save the old state, and only then publishes the printing context. PrintPageWalk
 * draws the texts and the systems, partly through its PageWalker, which hands its objects back to
 * the same Draw. Connections and names follow in a second loop over the systems, and the keepers
 * restore their state when DrawPrintPage returns.
 */
#include "display/PrintPageDrawing.h"

#include "display/ConnectionLayout.h"
#include "display/DrawnSpannerSets.h"
#include "display/PageDrawContext.h"
#include "display/PageDrawing.h"
#include "display/PageWalker.h"
#include "model/marks/MarkEndings.h"
#include "model/marks/PageText.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Coda.h"
#include "model/notes/Pause.h"
#include "model/notes/Time.h"
#include "model/structure/contexts/MeasureSymbolContext.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureHeaderWidths.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/ChildIterators.h"
#include "model/structure/iterators/RelationCursors.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/PageLayoutSettings.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/staves/Connection.h"
#include "model/structure/staves/MultiStaff.h"
#include "platform/gdi/SavedClip.h"
#include "port/GraphicPort.h"
#include "port/SavedDeviceOffset.h"
#include "port/WinPort.h"
#include "store/Globals.h"

#include <set>
#include <vector>

namespace {

struct PrintPageContext {
    GraphicPort* port = nullptr;
    Document* document = nullptr;
    Page* page = nullptr;
};

PrintPageContext& PrintContext() {
    static PrintPageContext context;
    return context;
}

// A connection's place as the layout stores it.
struct KeptConnectionPlace {
    Connection* connection;
    int32_t x;
    int32_t top;
    int32_t bottom;
};

// The stored places of the page's staff connections and the staff-name
// indent, put back when the printed page is done.
class KeptConnectionPlaces {
public:
    // The connections are gathered for this page only, whereas the name indents are static state
    // of MultiStaff. Both must be read before LayoutConnections runs.
    explicit KeptConnectionPlaces(Page* page)
        : _nameIndent(MultiStaff::GetNameIndent()), _systemIndents(MultiStaff::SystemNameIndents()) {
        for (System* system : PageSystemIterator(page))
            for (Connection* connection : SystemConnectionIterator(system))
                _places.push_back(
                    {connection, connection->GetXPos(), connection->GetTop(), connection->GetBottom()});
    }
    ~KeptConnectionPlaces() {
        for (const KeptConnectionPlace& place : _places) {
            place.connection->SetXPos(place.x);
            if (place.connection->GetTop() != place.top) place.connection->SetTop(place.top);
            if (place.connection->GetBottom() != place.bottom) place.connection->SetBottom(place.bottom);
        }
        MultiStaff::SetNameIndent(_nameIndent);
        MultiStaff::SystemNameIndents() = _systemIndents;
    }
    KeptConnectionPlaces(const KeptConnectionPlaces&) = delete;
    KeptConnectionPlaces& operator=(const KeptConnectionPlaces&) = delete;

private:
    std::vector<KeptConnectionPlace> _places;
    int32_t _nameIndent;
    MultiStaff::NameIndents _systemIndents;
};

// The screen's page drawing context, given back when the printed page is done.
class KeptPageDrawContext {
public:
    KeptPageDrawContext() : _kept(PageDrawContext::Current()) {}
    ~KeptPageDrawContext() {
        SetDrawContext(_kept.port, _kept.document, _kept.page, _kept.sheet);
        // The walk fills this context for each measure, so without the reset it would still
        // describe the last printed one.
        MeasureSymbolContext::Current().Reset();
    }
    KeptPageDrawContext(const KeptPageDrawContext&) = delete;
    KeptPageDrawContext& operator=(const KeptPageDrawContext&) = delete;

private:
    PageDrawContext _kept;
};

// The walk of the printed page: each object it meets draws itself, spanning
// symbols once.
class PrintPageWalk {
public:
    // The action captures this object's address, so the walk must stay where it was built: a
    // copy's walker would still draw through the original.
    PrintPageWalk(GraphicPort* port, Page* page)
        : _port(port), _deviceContext(DeviceContextOfPrintPageWalk(port)), _page(page),
          _walker([this](DrawPatch* object) { Draw(object); }) {}

    void Texts() {
        for (PageText* text : PagePageTextIterator(_page))
            Draw(text);
    }
    void DrawSystem(System* system) {
        _walker.Staves(system);
        for (Measure* measure : SystemMeasureIterator(system)) {
            // Filled before anything of the measure is drawn; a later fill would leave the objects
            // that read it with the previous measure's values.
            MeasureSymbolContext::Current().Fill(_port, measure);
            Draw(measure);
            MeasureSymbols(measure);
            for (MeasureStaff* measureStaff : MeasureMeasureStaffIterator(measure)) {
                _walker.StaffMeasureSymbols(measureStaff);
                for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
                    VoiceSymbols(voice);
            }
        }
    }

private:
    // Each object starts from the page's device offset, the caller's clip and
    // the black pen, whatever the one before it left.
    void Draw(DrawPatch* object) {
        if (!ShouldDrawInPass(object)) return;
        // The two guards put the offset and then the clip back when this call ends. The pen has no
        // guard here, so it is set to black on both sides of the object's Draw.
        gdi::SavedClip clip(_deviceContext);
        SavedDeviceOffset offset(*_port);
        _port->SetPenColor(&BlackColor);
        object->Draw(_port, _page, true);
        _port->SetPenColor(&BlackColor);
    }
    void MeasureSymbols(Measure* measure) {
        for (MeasureSymbol* symbol : MeasureSymbolIterator(measure)) {
            if (auto* chordSymbol = dynamic_cast<ChordSymbol*>(symbol)) {
                // Only the beam markers are taken from the chord symbol here; its note attributes
                // wait for VoiceSymbols. PageWalker's own Measures walk hands those over before
                // the chord symbol, so it cannot stand in for this loop.
                _walker.ChordBeamMarkers(chordSymbol);
                Draw(chordSymbol);
            }
            if (auto* endings = dynamic_cast<MarkEndings*>(symbol)) Draw(endings);
            if (auto* coda = dynamic_cast<Coda*>(symbol)) Draw(coda);
            if (auto* mark = dynamic_cast<Time*>(symbol)) Draw(mark);
        }
    }
    void VoiceSymbols(Voice* voice) {
        for (VoiceSymbol* symbol : VoiceSymbolIterator(voice)) {
            _walker.VoiceSymbolAttributes(symbol);
            if (auto* rest = dynamic_cast<Pause*>(symbol)) {
                Draw(rest);
                _walker.RestBeamMarkers(rest);
            } else if (auto* chord = dynamic_cast<Chords*>(symbol)) {
                // A chord symbol reaching two staves holds a chord in each: its notes are drawn once.
                ChordSymbol* chordSymbol = ChordSymbolChordRel::GetChordSymbol(chord);
                // The second part of insert's result is true only for a chord symbol not yet in
                // the set. With chords on staves 1 and 2, staff 1 inserts the symbol and draws its
                // notes, while staff 2 gets false and skips them. The set lasts for the whole
                // page.
                if (chordSymbol && _chordSymbolsDone.insert(chordSymbol).second)
                    _walker.ChordNoteAttributes(chordSymbol);
            }
        }
    }

    static gdi::DeviceContext* DeviceContextOfPrintPageWalk(GraphicPort* port) {
        auto* winPort = dynamic_cast<WinPort*>(port);
        return winPort ? winPort->GetHDC() : nullptr;
    }

    GraphicPort* _port;
    // The context the port draws on, the same for the whole page.
    gdi::DeviceContext* _deviceContext;
    Page* _page;
    PageWalker _walker;
    std::set<ChordSymbol*> _chordSymbolsDone;
};

} // namespace

void SetPrintPageContext(GraphicPort* port, Document* document, Page* page) {
    PrintContext() = PrintPageContext{port, document, page};
}

void DrawPrintPage() {
    const PrintPageContext context = PrintContext();
    // Returns before the keepers exist, so nothing is saved, changed or cleared. A null document
    // does not stop the drawing.
    if (!context.port || !context.page) return;
    // Printing changes no header: each measure's is measured once for the page.
    const MeasureHeaderWidths::Held headers;
    // Both keepers must come before SetDrawContext and LayoutConnections, since they save what
    // they find. They are destroyed in reverse order, so the connection places go back first and
    // the screen's context after them.
    KeptPageDrawContext keptContext;
    KeptConnectionPlaces keptPlaces(context.page);
    SetDrawContext(context.port, context.document, context.page, nullptr);
    context.port->SetOrigin(0, 0);

    PrintPageWalk walk(context.port, context.page);
    walk.Texts();
    for (System* system : PageSystemIterator(context.page))
        walk.DrawSystem(system);

    int32_t index = 0;
    for (System* system : PageSystemIterator(context.page)) {
        // The index counts every system from 1, because it is raised with the arguments, before
        // LeaveAlone can skip the system: if the first of three is left alone, the second still
        // asks as number 2.
        const NameRule rule = InstrumentNameRule(gPageLayout.namePages, gPageLayout.namePlacement,
                                                 context.page->GetNumber(), ++index);
        if (rule == NameRule::LeaveAlone) continue;
        LayoutConnections(context.port, system, rule == NameRule::ShowNames, nullptr);
    }
    // Spanning symbols count as drawn for one page only, so the sets are emptied once all its
    // systems are done.
    ClearMarkSets();
}
