#pragma once

#include "dialogs/options/DOpzioniSottogruppi.h"
#include "display/DialogWindow.h"

#include <cstdint>

class WindowZuna;

// The facade of "Configuration des sous-groupes": the sub-group choices the
// dialog ends with, and the record's two further values unchanged.
class OpzioniSottogruppi : public DialogWindow, public DOpzioniSottogruppi {
public:
    OpzioniSottogruppi(Document* document, WindowZuna* window, QWidget* parent = nullptr)
        : DOpzioniSottogruppi(document, parent) {
        (void)window;
    }

    int16_t GetBeamType() const { return int16_t(_beamType); }
    int16_t GetCompletion() const { return int16_t(_completion); }
    bool IsExtendBeams() const { return _extendBeams != 0; }
    bool IsStemsOnRests() const { return _stemsOnRests != 0; }
    int16_t GetExtra1() const { return int16_t(_extra1); }
    int32_t GetExtra2() const { return _extra2; }
    int16_t GetSingleNoteBeam() const { return int16_t(_singleNote); }
};
