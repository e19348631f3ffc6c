#pragma once

#include <cstdint>
#include <vector>

class DrawPatch;

// The run-time class tests by which the window sheet treats some drawn
// objects apart: accidentals, whose window commands are replayed after all
// others; control-point handles, which are never recorded for undo; and the
// voice of objects that the sheet's own voice rules do not know. The classes
// concerned join here (start-up of their subsystem, or a test); an object of
// no joined class is ordinary and has voice 0 unless a built-in rule gives one.
class SheetObjectKinds {
public:
    using ClassTest = bool (*)(DrawPatch*);
    // Answers true, with the voice number, when the rule knows the object.
    using VoiceRule = bool (*)(DrawPatch*, int16_t& voice);

    template <class T> static void AddAccidentalClass() { Add(Accidentals(), &IsA<T>); }
    template <class T> static void AddHandleClass() { Add(Handles(), &IsA<T>); }
    // Rules are asked in the order they joined, after the sheet's own rules.
    static void AddVoiceRule(VoiceRule rule);

    static bool IsAccidental(DrawPatch* object) { return AnyOf(Accidentals(), object); }
    static bool IsHandle(DrawPatch* object) { return AnyOf(Handles(), object); }
    static bool JoinedVoice(DrawPatch* object, int16_t& voice);

private:
    template <class T> static bool IsA(DrawPatch* object) { return dynamic_cast<T*>(object) != nullptr; }
    static std::vector<ClassTest>& Accidentals();
    static std::vector<ClassTest>& Handles();
    static void Add(std::vector<ClassTest>& tests, ClassTest test);
    static bool AnyOf(const std::vector<ClassTest>& tests, DrawPatch* object);
};
