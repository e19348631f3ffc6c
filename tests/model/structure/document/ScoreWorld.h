#pragma once

// A small real score for the walks of the score's iterator instances: score
// objects of the real classes in a fresh pool, linked through the real
// relations, each with a name. The shape (the objects named in order of
// linking):
//
//   document: pages p1 (systems s1, s2), p2 (system s3); document staves d1, d2
//   s1: measures m1, m2; s2: none; s3: m3
//   measure staves (measure, document staff): m1: ms1 (d1), ms2 (d2);
//     m2: ms3 (d1); m3: ms4 (d1), ms5 (d2)
//   voices: ms1: v1, v2; ms2: v3; ms3, ms5: none; ms4: v4
//   voice symbols (k chords, r rests): v1: k1, r1, k2; v2: r2; v3: k3; v4: k4
//   voice-symbol attributes: k1: q1; r1: q2
//   staff-measure symbols: ms1: y1, y2; ms4: y3
//   measure symbols (c chord symbols, x a coda): m1: c1, x1, c2; m2: none; m3: c3
//   chords of the chord symbols: c1: k1, k3; c2: k2; c3: k4
//   stems: c1: t1, t2; c2: t3; c3: t4
//   notes of the chords: k1: n1, n2; k3: n3; k2: n4; k4: n5, n6
//   notes of the stems: t1: n2, n1 (the other order); t2: n3; t3: n4; t4: n5;
//     n6 hangs on no stem
//   note attributes: n1: a1; n4: a2, a3
#include "model/structure/coordinates/CrdLevel.h"
#include "model/structure/relations/RelationObjects.h"

#include <map>
#include <string>
#include <type_traits>
#include <vector>

class ScoreWorld : public StoreFixture {
protected:
    void SetUp() override;

    // The object of that name.
    template <class T> T* Obj(const std::string& name) const { return static_cast<T*>(_objects.at(name)); }
    // The name of an object, "-" for null.
    std::string Name(const void* object) const;

    // The names of what the steps yield ('n' Next, 'p' Previous).
    template <class It> std::string Yield(It& iterator, const std::string& steps) const;
    // The set levels of crd below the document by name, in a fixed order of levels.
    template <class Crd> std::string Levels(const Crd& crd) const;
    // The levels of crd after each step; each yielded object must be crd's leaf level.
    template <class It, class Crd>
    std::vector<std::string> Walk(It& iterator, Crd& crd, const std::string& steps);

    Document* doc = nullptr;

private:
    template <class T> T* Add(const std::string& name);
    // A new object of that name, linked as a child of parent with link.
    template <class T, class Link, class P> T* Linked(const std::string& name, Link link, P* parent);
    std::map<std::string, void*> _objects;
    std::map<const void*, std::string> _names;
};

template <class It> std::string ScoreWorld::Yield(It& iterator, const std::string& steps) const {
    std::string names;
    for (char step : steps)
        names += (names.empty() ? "" : " ") + Name(step == 'n' ? iterator.Next() : iterator.Previous());
    return names;
}

template <class Crd> std::string ScoreWorld::Levels(const Crd& crd) const {
    std::string levels;
    auto add = [&]<class T>(T*) {
        using LevelCrd = typename CrdLevel<T>::Crd;
        if constexpr (std::is_base_of_v<LevelCrd, Crd>)
            if (T* object = CrdLevel<T>::Get(static_cast<const LevelCrd&>(crd)))
                levels += (levels.empty() ? "" : " ") + Name(object);
    };
    add(static_cast<Page*>(nullptr));
    add(static_cast<System*>(nullptr));
    add(static_cast<Measure*>(nullptr));
    add(static_cast<MeasureSymbol*>(nullptr));
    add(static_cast<ChordSymbol*>(nullptr));
    add(static_cast<Stem*>(nullptr));
    add(static_cast<DocStaff*>(nullptr));
    add(static_cast<MeasureStaff*>(nullptr));
    add(static_cast<StaffMeasureSymbol*>(nullptr));
    add(static_cast<Voice*>(nullptr));
    add(static_cast<VoiceSymbol*>(nullptr));
    add(static_cast<VoiceSymbolAttribute*>(nullptr));
    add(static_cast<Chords*>(nullptr));
    add(static_cast<GenericNote*>(nullptr));
    add(static_cast<NoteAttribute*>(nullptr));
    return levels;
}

template <class It, class Crd>
std::vector<std::string> ScoreWorld::Walk(It& iterator, Crd& crd, const std::string& steps) {
    using Leaf = std::remove_pointer_t<decltype(iterator.Next())>;
    std::vector<std::string> levels;
    for (char step : steps) {
        Leaf* yielded = nullptr;
        if constexpr (requires { iterator.Previous(); })
            yielded = step == 'n' ? iterator.Next() : iterator.Previous();
        else
            yielded = iterator.Next(); // a walk that only goes forwards
        EXPECT_EQ(yielded, CrdLevel<Leaf>::Get(crd));
        levels.push_back(Levels(crd));
    }
    return levels;
}
