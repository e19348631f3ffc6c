#pragma once

// Why the last palette click inserted nothing, when the insertion refused it
// for a reason the user should be told: the click dispatcher clears it before
// each insertion, an insertion that refuses sets it, and the shell reads it
// after the click to say why in its status bar.
class InsertionRefusal {
public:
    enum Reason {
        None,
        MeasureFull, // the symbol would make its voice outlast the measure's meter
    };

    static void Clear() { _reason = None; }
    static void Set(Reason reason) { _reason = reason; }
    static Reason Last() { return _reason; }

private:
    static inline Reason _reason = None;
};
