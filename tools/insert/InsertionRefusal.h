#pragma once

#include "model/structure/document/RestHoldsNoMusic.h"

#include <string>
#include <utility>

// Why the last palette click inserted nothing, or not all it was given, when
// the user should be told: the click dispatcher clears it before each
// insertion, an insertion that refuses or falls short sets it, and the shell
// reads it after the click to say why in its status bar.
class InsertionRefusal {
public:
    enum Reason {
        None,
        MeasureFull,      // the symbol would make its voice outlast the measure's meter
        TextLeftOver,     // the voice ended before the lyric text: Detail holds what found no note
        HeadInChord,      // the chord clicked holds the note, or a unison on the step, already
        OtherChord,       // the click fell on a chord of another value or kind, which a head cannot join
        NoRoomForNotes,   // the measure's header takes its whole width
        MultiMeasureRest, // the click fell on a multi-measure rest, which stands for empty measures
    };

    static void Clear() {
        _reason = None;
        _detail.clear();
    }
    // The detail: text of the document (Windows-1252 bytes), empty when the reason needs none.
    static void Set(Reason reason, std::string detail = {}) {
        _reason = reason;
        _detail = std::move(detail);
    }
    // Whether the rule "a multi-measure rest holds no music" refuses the
    // insertion into the measure (RestHoldsNoMusic); sets the reason when it does.
    static bool RefusedByRest(const Measure* measure) {
        if (!RestHoldsNoMusic::Refuses(measure)) return false;
        Set(MultiMeasureRest);
        return true;
    }
    static Reason Last() { return _reason; }
    static const std::string& Detail() { return _detail; }

private:
    static inline Reason _reason = None;
    static inline std::string _detail;
};
