#pragma once

// The click tests of the note attributes, tremolos, lyrics and slurs: the
// built page of ClickWindowTest with the dispatcher's operations installed
// as at start-up, all voices shown, and clicks made through the dispatcher
// with a palette tool.
#include "display/WindowSheet.h"
#include "edit/SymbolAtPoint.h"
#include "edit/ToolbarState.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/GenericNote.h"
#include "model/notes/Stem.h"
#include "model/structure/coordinates/GenericNoteCrd.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/staves/Staff.h"
#include "port/WinPort.h"
#include "support/ClickWindow.h"
#include "tools/insert/ClickDispatcher.h"
#include "tools/insert/ClickEntries.h"
#include "tools/insert/PaletteToolState.h"

#include <string>
#include <vector>

class SymbolClickWindowTest : public ClickWindowTest {
protected:
    void SetUp() override {
        ClickWindowTest::SetUp();
        ToolbarState::Install({[] { return int32_t(ToolbarState::kInsertMode); }, [] { return voiceShown; },
                               [] { return voiceShown == 1; }});
        voiceShown = 1;
        ResetPaletteToolState();
        ClickEntries::Reset();
        ClickDispatcher::Create();
        system = score->SystemAt(0, 0);
    }
    void TearDown() override {
        ClickDispatcher::Destroy();
        ClickEntries::Reset();
        ToolbarState::Install({});
        ResetPaletteToolState();
        ClickWindowTest::TearDown();
    }

    // A click at the page point with the palette item of the tool kind.
    void Click(uint8_t kind, int16_t item, Point at) {
        SetPaletteToolKind(kind);
        SetPaletteToolItem(item);
        ClickDispatcher::Instance()->DispatchPageClick(at.h, at.v, window->GetPort());
    }
    static std::vector<GenericNote*> NotesOf(ChordSymbol* chordSymbol) {
        std::vector<GenericNote*> notes;
        for (GenericNote* note : Children<StemNoteRel>(Children<ChordSymbolStemRel>(chordSymbol).Next()))
            notes.push_back(note);
        return notes;
    }
    // A page point on the note's head, inside its chord symbol.
    Point OnNote(ChordSymbol* chordSymbol, GenericNote* note) {
        GenericNoteCrd head(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr);
        head.SetGenericNote(note);
        head.SetSystem(system);
        return Point{MiddleOf(chordSymbol).h, NoteHeadY(head)};
    }
    // The holders of the document's glyph of that name, 0 when it has none.
    int Holders(const char* name) const {
        FontSymbol* symbol = DocumentFontSymbolRel::Find(score->GetDocument(), name);
        return symbol ? symbol->GetRefCount() : 0;
    }

    static inline int16_t voiceShown = 1;
    System* system = nullptr;
};
