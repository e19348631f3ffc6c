#pragma once

#include <cstdint>

class ClassRegistration;

// The persistent classes in their fixed start-up order. A class's place in this
// order is its class id in every running program, so the order never changes:
// id 1 is "Document" (the file readers take the first object of class 1 as the
// root), and "GenericText" and "MeasureStaffText" are registered twice, the
// second registration taking an id that no object carries.
constexpr int kStartupClassCount = 111;
constexpr int16_t kClassTableCapacity = 150;

const char* StartupClassName(int id);

// Creates the class table and registers every class in start-up order. A class
// that the program builds contributes its own record; the others hold their id
// with a name-only record.
void RegisterPersistentClasses();

// The record a built class contributes to the start-up order (null for a class
// that is not built yet).
ClassRegistration* BuiltRecordFor(int id);

// A class file joins its record to the start-up order with a static object:
//   static ClassJoin join(&PageRecord);
// The record takes the id that its name has in the start-up order.
struct ClassJoin {
    explicit ClassJoin(ClassRegistration* record);
};
