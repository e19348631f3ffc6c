#pragma once

#include <string>
#include <vector>

// The places where a lower layer calls up into a higher one through a hook
// that the program installs at start-up. Each slot says here, at static
// initialisation, how to tell whether it is filled, so that a start-up check
// can find a slot the program forgot: a slot only a test fills would let the
// tests pass while the program ends at the first call. A slot for which none
// is a valid state (a listener of something made later, an overlay a tool
// draws while it runs) does not register.
class HookSlots {
public:
    using FilledTest = bool (*)();

    // Records a slot under its name; returns true, so that a static can hold
    // the registration.
    static bool Register(const char* name, FilledTest filled);
    // Every registered slot's name, in name order.
    static std::vector<std::string> Names();
    // The slots that are empty now, in name order.
    static std::vector<std::string> Empty();
};
