/*
 * Runs a table of coordinate constructions, copies and assignments in which one or two levels are
 * null, and fixes for each row whether the program stops and with which text. A row builds its
 * object with Build from the result of Missing, or builds it full and then clears one level
 * through a setter, and may hand it on to CopyOf or AssignOf. Path constructor and copy
 * constructor are separate rows because they don't agree: a measure symbol without its measure
 * stops when built but not when copied, and a measure staff does the reverse.
 */
#include "model/structure/coordinates/CoordinateFakes.h"

#include <functional>

using namespace crdtest;

namespace {

// A lower level present while a level it needs is missing stops the program
// with the expression text; the table says which construction checks what.
struct CheckCase {
    const char* name;
    std::function<void()> run;
    // A regular expression that has to match some part of what the dying process writes to
    // standard error. The note rows write \\|\\| because a bare || would be read as alternation
    // with an empty branch. The texts contain a line number, so moving a check within its source
    // file means changing its rows here.
    const char* death; // null: the construction is accepted
};

// The argument arrives as a named reference, so the copy constructor of exactly C has to run;
// passing or returning by value could elide it.
template <class C> void CopyOf(const C& crd) {
    const C copy(crd);
    (void)copy;
}

template <class C> void AssignOf(const C& crd) {
    // With every level null no lower level is present without one it needs, so the target itself
    // builds, and the stop a row expects comes from the assignment.
    C target = Build<C>(Objects(false));
    target = crd;
}

// Stand-ins for every level but the given ones.
template <class... M> Objects Missing(M... members) {
    // Starts from the filled set and clears the named members in a fold, which lets the member
    // pointers have different types. Missing(&Objects::chord, &Objects::stem) leaves the other 26
    // pointers set.
    Objects objects(true);
    ((objects.*members = nullptr), ...);
    return objects;
}

} // namespace

TEST(CoordinateCheckDeathTest, ChecksStopWhereANeededLevelIsMissing) {
    const CheckCase cases[] = {
        {"page without document", [] { Build<PageCrd>(Missing(&Objects::document)); },
         "document, file PageCrd, line 6"},
        {"document without page", [] { Build<PageCrd>(Missing(&Objects::page)); }, nullptr},
        {"page copy without document",
         [] {
             // Building without the document would already stop, so the row builds a full
             // coordinate first and clears the level afterwards, which leaves the copy as the step
             // under test.
             PageCrd crd = Build<PageCrd>(Objects(true));
             crd.SetDocument(nullptr);
             CopyOf(crd);
         },
         "document, file PageCrd, line 6"},
        {"document staff without document", [] { Build<DocStaffCrd>(Missing(&Objects::document)); },
         "document, file DocStaffCrd, line 6"},
        {"document staff copy without document",
         [] {
             DocStaffCrd crd = Build<DocStaffCrd>(Objects(true));
             crd.SetDocument(nullptr);
             CopyOf(crd);
         },
         "document, file DocStaffCrd, line 6"},
        {"measure symbol without measure", [] { Build<MeasureSymbolCrd>(Missing(&Objects::measure)); },
         "measure, file MeasureSymbolCrd, line 9"},
        {"measure symbol copy without measure",
         [] {
             MeasureSymbolCrd crd = Build<MeasureSymbolCrd>(Objects(true));
             crd.SetMeasure(nullptr);
             CopyOf(crd);
         },
         nullptr},
        {"chord symbol without measure", [] { Build<ChordSymbolCrd>(Missing(&Objects::measure)); },
         "measure, file ChordSymbolCrd, line 12"},
        {"chord symbol copy without measure",
         [] {
             ChordSymbolCrd crd = Build<ChordSymbolCrd>(Objects(true));
             crd.SetMeasure(nullptr);
             CopyOf(crd);
         },
         "measure, file ChordSymbolCrd, line 12"},
        {"stem without chord symbol", [] { Build<StemCrd>(Missing(&Objects::chordSymbol)); }, nullptr},
        {"stem copy without chord symbol", [] { CopyOf(Build<StemCrd>(Missing(&Objects::chordSymbol))); },
         "chordSymbol, file StemCrd, line 13"},
        {"measure staff without measure", [] { Build<MeasureStaffCrd>(Missing(&Objects::measure)); },
         nullptr},
        {"measure staff copy without measure",
         [] { CopyOf(Build<MeasureStaffCrd>(Missing(&Objects::measure))); },
         "measure, file MeasureStaffCrd, line 14"},
        {"measure staff assignment without measure",
         [] { AssignOf(Build<MeasureStaffCrd>(Missing(&Objects::measure))); },
         "measure, file MeasureStaffCrd, line 14"},
        {"voice without measure staff", [] { Build<VoiceCrd>(Missing(&Objects::measureStaff)); },
         "measureStaff, file VoiceCrd, line 10"},
        {"voice copy without measure staff",
         [] {
             // The rest row further down expects this same VoiceCrd text, because PauseCrd derives
             // from VoiceCrd and its construction runs into that check.
             VoiceCrd crd = Build<VoiceCrd>(Objects(true));
             crd.SetMeasureStaff(nullptr);
             CopyOf(crd);
         },
         "measureStaff, file VoiceCrd, line 10"},
        {"voice copy without measure", [] { CopyOf(Build<VoiceCrd>(Missing(&Objects::measure))); }, nullptr},
        {"rest without measure staff", [] { Build<PauseCrd>(Missing(&Objects::measureStaff)); },
         "measureStaff, file VoiceCrd, line 10"},
        {"tie mark with chord symbol without measure",
         [] { Build<MarkValueCrd>(Missing(&Objects::measure)); }, "measure, file ChordSymbolCrd, line 12"},
        {"note copy without chord and stem",
         [] { CopyOf(Build<GenericNoteCrd>(Missing(&Objects::chord, &Objects::stem))); },
         "chord \\|\\| stem, file GenericNoteCrd, line 19"},
        {"note assignment without chord and stem",
         [] { AssignOf(Build<GenericNoteCrd>(Missing(&Objects::chord, &Objects::stem))); },
         "chord \\|\\| stem, file GenericNoteCrd, line 19"},
        {"note copy with its stem only", [] { CopyOf(Build<GenericNoteCrd>(Missing(&Objects::chord))); },
         nullptr},
        {"note attribute copy without chord and stem",
         [] { CopyOf(Build<NoteAttributeCrd>(Missing(&Objects::chord, &Objects::stem))); }, nullptr},
    };
    for (const CheckCase& c : cases) {
        // The rows share one assertion, so without the trace a failure would not say which row it
        // belongs to.
        SCOPED_TRACE(c.name);
        if (c.death) {
            // The row runs in a child process, so its stop leaves this process alive and the loop
            // goes on to the next row.
            EXPECT_DEATH(c.run(), c.death);
        } else {
            // Returning is the whole test here. A stop would end the test program itself and the
            // rows after it.
            c.run();
        }
    }
}
