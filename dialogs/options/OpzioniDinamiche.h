/*
 * Gives each of the twelve velocities in the dialog's array a named getter.
 */
#pragma once

#include "dialogs/options/DValoriDinamiche.h"
#include "display/DialogWindow.h"

#include <cstdint>

class WindowZuna;

// The facade of "Configuration des dynamiques": the twelve velocities, in the
// order of the dynamics kinds.
class OpzioniDinamiche : public DialogWindow, public DValoriDinamiche {
public:
    OpzioniDinamiche(Document* document, WindowZuna* window, QWidget* parent = nullptr)
        : DValoriDinamiche(document, parent) {
        (void)window;
    }

    // The indices below are fixed numbers, so a change in the array's order must be repeated here.
    // They do not run strictly by loudness: SF is 5, between MP at 4 and MF at 6, and RF is 11,
    // after FFFF at 10.
    int16_t GetVelocityPPPP() const { return _velocities[0]; }
    int16_t GetVelocityPPP() const { return _velocities[1]; }
    int16_t GetVelocityPP() const { return _velocities[2]; }
    int16_t GetVelocityP() const { return _velocities[3]; }
    int16_t GetVelocityMP() const { return _velocities[4]; }
    int16_t GetVelocitySF() const { return _velocities[5]; }
    int16_t GetVelocityMF() const { return _velocities[6]; }
    int16_t GetVelocityF() const { return _velocities[7]; }
    int16_t GetVelocityFF() const { return _velocities[8]; }
    int16_t GetVelocityFFF() const { return _velocities[9]; }
    int16_t GetVelocityFFFF() const { return _velocities[10]; }
    int16_t GetVelocityRF() const { return _velocities[11]; }
};
