#pragma once

// A persistent-pointer strategy: what happens at the pointer fields of the
// relation containers and their cursors. A container announces every write of
// a link field (WillWrite), lets the strategy check a pointer before it follows
// it (Check), and registers and releases its fields at construction and
// destruction. This base does nothing at any of the four points; the derived
// strategies add the undo write barrier or the null check. One object of each
// strategy exists for the whole program (PointerHooks).
class PointerImplementation {
public:
    constexpr PointerImplementation() = default;

    virtual void Check(const void* pointer);
    virtual void WillWrite(void* field);
    virtual void Register(void* field);
    virtual void Release(void* field);
};
