#pragma once

#include "model/notes/DrawPatch.h"
#include "store/DoubleAggregation.h"
#include "store/PersistentFrame.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

class AllStaff;
class Staff;
class System;
class WindowZuna;

#pragma pack(push, 2)

// An entry of a system's staff list that belongs to a staff group (AllStaff):
// a SimpleStaff (one staff) or a StaffCustom (several sub-staves). It draws
// the group's name at the left of the system; its lines are drawn by its
// staves. Never made alone: the part of a SimpleStaff at 38 and of a
// StaffCustom at 0, of 28 bytes, virtual-table word at 0.
class MultiStaff : public DrawPatch {
public:
    ~MultiStaff() override;

    // The name's rectangle, at the left of the system's first measure.
    void AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet* sheet) override;
    // Draws the group's name left of the entry, centred on its height.
    void Draw(GraphicPort* port, Page* page, bool printing) override;
    bool HitTest(GraphicPort*, Page*, int32_t, int32_t) override { return false; }
    bool IntersectsRegion(GraphicPort*, Page*, WRegion*) override { return false; }

    // A new unlinked copy whose left edge is at x.
    virtual MultiStaff* CloneAt(int32_t x) = 0;
    virtual void DrawLines(GraphicPort* port) = 0;
    // The height of the lines, gaps between sub-staves not counted.
    virtual int32_t GetHeight() const = 0;
    virtual bool IsCustom() const { return false; }
    // Removes the entry's staves from the system with their measure staves.
    virtual void RemoveStaves(WindowZuna* window, System* system) = 0;
    virtual int32_t GetLineSpace() const = 0;
    // The group's distance to the staff below.
    virtual int32_t GetLowerDistance();
    virtual int32_t GetTop() const = 0;
    virtual int32_t GetLeft() const = 0;
    virtual void SetLineSpace(int32_t space) = 0;
    virtual void SetLowerDistance(int32_t distance);
    virtual void SetTop(int32_t y) = 0;
    virtual int32_t GetBottom() const = 0;

    // The staff group of the entry, null when unlinked.
    AllStaff* GetAllStaff();
    // The first staff of the entry: a simple staff itself, a group's top
    // sub-staff; null for a group without sub-staves.
    Staff* FirstStaff();

    // Makes the entry's system the current one of the staff-entry context.
    void SetDrawContext(GraphicPort* port, Page* page);

    // The room the connection signs take at the left of a system, set by the
    // connection layout before the system's entries are drawn. Each system
    // keeps its own (a brace is as wide as the staves it spans are high), so
    // that a repaint of one system's name, later, puts it where the layout
    // did; a system not laid out yet takes the last one set. Setting the
    // indent for every system forgets those of the systems.
    static void SetNameIndent(int32_t indent) {
        _nameIndent = indent;
        SystemNameIndents().clear();
    }
    static int32_t GetNameIndent() { return _nameIndent; }
    static void SetNameIndentOf(const System* system, int32_t indent) {
        _nameIndent = indent;
        SystemNameIndents()[system] = indent;
    }
    static int32_t NameIndentOf(const System* system) {
        const auto found = SystemNameIndents().find(system);
        return found != SystemNameIndents().end() ? found->second : _nameIndent;
    }
    using NameIndents = std::unordered_map<const System*, int32_t>;
    static NameIndents& SystemNameIndents() {
        static NameIndents indents;
        return indents;
    }

    // The removal of one staff from a system with its measure staves and
    // relations, which the structure editing installs; removing staves before
    // it is installed is a consistency failure.
    using StaffRemoval = void (*)(WindowZuna* window, System* system, Staff* staff);
    static void SetStaffRemoval(StaffRemoval removal) { _staffRemoval = removal; }

    Bot<3> _system;                     // 4: member: system (SystemStaffRel)
    BotT<MultiStaff, 4, 3> _staffGroup; // 16: member: staff group (AllMultiStaffRel)

protected:
    MultiStaff() {}
    explicit MultiStaff(RestoreTag tag) : DrawPatch(tag) {}

    static void RemoveStaffFromSystem(WindowZuna* window, System* system, Staff* staff);

private:
    // Where the name goes, in the system's coordinates; false when the entry
    // has no group or the group no name.
    struct NamePlacement {
        std::string text;
        int32_t width;  // of the text in the name font
        int32_t gap;    // between the name and the entry
        int32_t ascent; // of the text
        int32_t baseline;
    };
    bool PlaceName(GraphicPort* port, NamePlacement& placement);

    static inline int32_t _nameIndent = 0;
    static inline StaffRemoval _staffRemoval = nullptr;
};

#pragma pack(pop)

ROLE_MEMBER(MultiStaff, _staffGroup);

static_assert(sizeof(MultiStaff) == 28);
static_assert(offsetof(MultiStaff, _system) == 4);
static_assert(offsetof(MultiStaff, _staffGroup) == 16);
