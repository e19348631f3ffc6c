// The hand-written walks: the staves of a system and of a page, descending
// into the sub-staves of custom staves, and the beam symbols of a voice.
#include "model/notes/Chords.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Page.h"
#include "model/structure/iterators/PageStaffIterator.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/VoiceBeamSymbolIterator.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationObjects.h"
#include "model/structure/relations/StaffCustomStaffBotRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemStaffRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/SimpleStaff.h"
#include "model/structure/staves/StaffBot.h"
#include "model/structure/staves/StaffCustom.h"

#include <functional>
#include <map>
#include <string>
#include <type_traits>

namespace {

// A page of five systems:
//   s1: a (simple), g (custom: g1, g2, g3), b (simple)
//   s2: c, d          s3: no staves          s4: e
//   s5: h (custom without sub-staves), f
// and a voice v: chord k1 (notes n1 on stem t1, n2), rest r, chord k2 (note n3 on stem t2).
class StaffWalksTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        page = New<Page>();
        for (const char* name : {"s1", "s2", "s3", "s4", "s5"})
            PageSystemRel::Link(page, Named<System>(name));
        Entries("s1", {"a", "g", "b"});
        for (const char* name : {"g1", "g2", "g3"})
            StaffCustomStaffBotRel::Link(Obj<StaffCustom>("g"), Named<StaffBot>(name));
        Entries("s2", {"c", "d"});
        Entries("s4", {"e"});
        Entries("s5", {"h", "f"});

        voice = New<Voice>();
        Stem* t1 = Named<Stem>("t1");
        Stem* t2 = Named<Stem>("t2");
        for (const char* name : {"k1", "r", "k2"})
            VoiceVoiceSymbolRel::Link(voice, name[0] == 'k' ? static_cast<VoiceSymbol*>(Named<Chords>(name))
                                                            : Named<Pause>(name));
        ChordNoteRel::Append(Obj<Chords>("k1"), Named<Note>("n1"));
        ChordNoteRel::Append(Obj<Chords>("k1"), Named<Note>("n2"));
        ChordNoteRel::Append(Obj<Chords>("k2"), Named<Note>("n3"));
        StemNoteRel::Append(t1, Obj<Note>("n1"));
        StemNoteRel::Append(t2, Obj<Note>("n3"));
    }

    // Staves and beam symbols are also named through their Staff and BeamSymbol
    // parts, the pointers the walks yield.
    template <class T> T* Named(const std::string& name) {
        T* object = New<T>();
        _objects[name] = object;
        _names[object] = name;
        if constexpr (std::is_base_of_v<Staff, T>) _names[static_cast<Staff*>(object)] = name;
        if constexpr (std::is_base_of_v<BeamSymbol, T>) _names[static_cast<BeamSymbol*>(object)] = name;
        return object;
    }
    template <class T> T* Obj(const std::string& name) { return static_cast<T*>(_objects.at(name)); }
    // A name starting with g or h is a custom entry, any other a simple staff.
    void Entries(const std::string& system, std::initializer_list<const char*> names) {
        for (std::string name : names) {
            MultiStaff* entry = name[0] == 'g' || name[0] == 'h'
                                    ? static_cast<MultiStaff*>(Named<StaffCustom>(name))
                                    : Named<SimpleStaff>(name);
            SystemStaffRel::Link(Obj<System>(system), entry);
        }
    }
    // The names of what the steps yield ('n' Next, 'p' Previous); "-" for null.
    template <class It> std::string Yield(It& walk, const std::string& steps) {
        std::string names;
        for (char step : steps) {
            const void* yielded = nullptr;
            if constexpr (requires { walk.Previous(); })
                yielded = step == 'n' ? walk.Next() : walk.Previous();
            else
                yielded = walk.Next();
            names += (names.empty() ? "" : " ") + (yielded ? _names.at(yielded) : std::string("-"));
        }
        return names;
    }

    Page* page = nullptr;
    Voice* voice = nullptr;

private:
    std::map<std::string, void*> _objects;
    std::map<const void*, std::string> _names;
};

TEST_F(StaffWalksTest, SystemStaffWalks) {
    SystemStaffIterator walk;
    struct Case {
        std::function<void()> place;
        const char* steps;
        const char* yields;
    } cases[] = {
        {[&] { walk.SetParent(Obj<System>("s1")); }, "nnnnnn", "a g1 g2 g3 b -"},
        {[&] { walk.SetChild(Obj<SimpleStaff>("b")); }, "pppppp", "b g3 g2 g1 a -"},
        {[&] { walk.SetParent(Obj<System>("s3")); }, "np", "- -"},
        {[&] { walk.SetParent(Obj<System>("s5")); }, "nn", "f -"},
        {[&] { walk.SetChild(Obj<SimpleStaff>("f")); }, "pp", "f -"},
        {[&] { walk.SetChild(Obj<StaffCustom>("g")); }, "p", "g3"},
        {[&] { walk.SetChild(Obj<StaffCustom>("g")); }, "nnnnn", "g1 g2 g3 b -"},
        {[&] { walk.SetChild(Obj<SimpleStaff>("a")); }, "n", "a"},
        {[&] { walk.SetStaff(Obj<StaffBot>("g2")); }, "n", "g1"},
        {[&] { walk.SetStaff(Obj<SimpleStaff>("c")); }, "nn", "c d"},
    };
    for (const Case& c : cases) {
        c.place();
        EXPECT_EQ(Yield(walk, c.steps), c.yields) << c.steps;
    }
    SystemStaffIterator fromSystem(Obj<System>("s2"));
    EXPECT_EQ(Yield(fromSystem, "nnn"), "c d -");
}

TEST_F(StaffWalksTest, PageStaffWalkGoesSystemBySystem) {
    PageStaffIterator walk(page);
    EXPECT_EQ(Yield(walk, "nnnnnnnnnnn"), "a g1 g2 g3 b c d e f - -");
    PageStaffIterator empty(New<Page>());
    EXPECT_EQ(Yield(empty, "n"), "-");
}

TEST_F(StaffWalksTest, VoiceBeamSymbolWalkYieldsStemsAndRests) {
    VoiceBeamSymbolIterator walk;
    walk.SetParent(voice);
    EXPECT_EQ(Yield(walk, "nnnn"), "t1 r t2 -");
}

TEST_F(StaffWalksTest, AChordWithoutNotesOrStemStopsTheBeamSymbolWalk) {
    Voice* other = New<Voice>();
    auto* empty = New<Chords>();
    VoiceVoiceSymbolRel::Link(other, empty);
    VoiceBeamSymbolIterator walk;
    walk.SetParent(other);
    EXPECT_DEATH(walk.Next(), AssertionText("gn", "VoiceBeamSymbolIterator", 38));
    ChordNoteRel::Append(empty, New<Note>());
    walk.SetParent(other);
    EXPECT_DEATH(walk.Next(), AssertionText("stem", "VoiceBeamSymbolIterator", 40));
}

} // namespace
