#pragma once

class VoiceSymbol;

// The chord or rest that is leaving its voice while the timeline is brought up
// to date around it: it still stands in the voice's list, but the walks of the
// timeline (start times, later chords, grace neighbours) pass over it as if it
// were gone. One at a time, set for the length of a scope.
class VoiceLeaving {
public:
    explicit VoiceLeaving(VoiceSymbol* symbol);
    ~VoiceLeaving();
    VoiceLeaving(const VoiceLeaving&) = delete;
    VoiceLeaving& operator=(const VoiceLeaving&) = delete;

    static bool Is(VoiceSymbol* symbol);

private:
    VoiceSymbol* _previous;
};

inline bool IsLeavingVoice(VoiceSymbol* symbol) {
    return VoiceLeaving::Is(symbol);
}
