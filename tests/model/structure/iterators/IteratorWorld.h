#pragma once

// A small score for the walks: pool objects standing in for the document,
// pages, systems, measures, measure symbols (some of them chord symbols) and
// stems, joined by the relation containers as the score joins them; relation
// types over them following the contract of TypedCursor.h; and iterators built
// from them as the score's own are. The stand-ins pass through the score's
// declared classes by reinterpretation, so the walks fill real coordinates.
#include "model/structure/iterators/NamedComposite.h"
#include "model/structure/iterators/SimpleIterator.h"
#include "model/structure/relations/RelationRoles.h"
#include "store/DoubleAggregation.h"
#include "store/SingleAggregation.h"
#include "store/SingleCollection.h"
#include "support/StoreFixture.h"

#include <map>
#include <string>
#include <vector>

namespace itertest {

#pragma pack(push, 2)
struct TDocument : Top2T<TDocument, 1, 3> {};                                            // pages
struct TPage : Bot2T<TPage, 1, 3>, Top2T<TPage, 2, 3> {};                                // document; systems
struct TSystem : Bot2T<TSystem, 2, 3>, TopT<TSystem, 3, 3> {};                           // page; measures
struct TMeasure : BotT<TMeasure, 3, 3>, Top2T<TMeasure, 4, 3>, Top3T<TMeasure, 6, 3> {}; // system; symbols
struct TSymbol : Bot2T<TSymbol, 4, 3>, Top2T<TSymbol, 5, 3>, Bot3T<TSymbol, 6, 3> {      // measure; stems
    int16_t chord;
};
struct TStem : Bot2T<TStem, 5, 3> {}; // chord symbol
#pragma pack(pop)

// The relations between the stand-ins, typed with their own classes (for the plain cursors).
using PageSystems = RelationRoles<TPage, TSystem, Top2T<TPage, 2, 3>, Bot2T<TSystem, 2, 3>>;
using SystemMeasures = RelationRoles<TSystem, TMeasure, TopT<TSystem, 3, 3>, BotT<TMeasure, 3, 3>>;
using MeasureSymbolRing = RelationRoles<TMeasure, TSymbol, Top3T<TMeasure, 6, 3>, Bot3T<TSymbol, 6, 3>>;

// The same relations typed with the score's classes (for the coordinate walks).
template <class P, class C, class TP, class TC, class OwnerRole, class MemberRole> struct ScoreRel {
    using Parent = P;
    using Child = C;
    static OwnerRole* OwnerPartOf(P* parent) { return OwnerRole::PartOf(reinterpret_cast<TP*>(parent)); }
    static MemberRole* MemberPartOf(C* child) { return MemberRole::PartOf(reinterpret_cast<TC*>(child)); }
    template <class Link> static C* MemberObjectOf(Link* part) {
        return reinterpret_cast<C*>(MemberRole::ObjectOf(part));
    }
};
using DocPagesRel = ScoreRel<Document, Page, TDocument, TPage, Top2T<TDocument, 1, 3>, Bot2T<TPage, 1, 3>>;
using PageSystemsRel = ScoreRel<Page, System, TPage, TSystem, Top2T<TPage, 2, 3>, Bot2T<TSystem, 2, 3>>;
using SystemMeasuresRel =
    ScoreRel<System, Measure, TSystem, TMeasure, TopT<TSystem, 3, 3>, BotT<TMeasure, 3, 3>>;
using MeasureSymbolsRel =
    ScoreRel<Measure, MeasureSymbol, TMeasure, TSymbol, Top2T<TMeasure, 4, 3>, Bot2T<TSymbol, 4, 3>>;
using ChordStemsRel = ScoreRel<ChordSymbol, Stem, TSymbol, TStem, Top2T<TSymbol, 5, 3>, Bot2T<TStem, 5, 3>>;

// Only the stand-ins marked as chords are chord symbols.
struct ChordSymbolKind {
    static ChordSymbol* As(MeasureSymbol* symbol) {
        return symbol && reinterpret_cast<TSymbol*>(symbol)->chord ? reinterpret_cast<ChordSymbol*>(symbol)
                                                                   : nullptr;
    }
};

// Iterators as the score declares its own, as classes (which can be declared
// ahead) or as aliases.
using DocPageIterator = SimpleIterator<DocPagesRel, PageCrd, SetChildForm::ParentChild>;
class PageSysIterator : public SimpleIterator<PageSystemsRel, SystemCrd, SetChildForm::ParentChild> {
    using SimpleIterator::SimpleIterator;
};
using PageSysChildIterator = SimpleIterator<PageSystemsRel, SystemCrd, SetChildForm::Child>;
using SysMeasureIterator = SimpleIterator<SystemMeasuresRel, MeasureCrd>;
using MeasSymbolIterator = SimpleIterator<MeasureSymbolsRel, MeasureSymbolCrd, SetChildForm::ParentChild>;
using ChordStemIterator = SimpleIterator<ChordStemsRel, StemCrd, SetChildForm::ParentChild>;
class DocSysIterator : public NamedComposite<DocPageIterator, PageSysIterator> {};
class DocMeasureIterator : public NamedComposite<DocSysIterator, SysMeasureIterator> {};
using MeasStemIterator = NamedComposite<MeasSymbolIterator, ChordStemIterator, ChordSymbolKind>;
using SysStemIterator = NamedComposite<SysMeasureIterator, MeasStemIterator>;

template <class Score, class Stand> Score* As(Stand* object) {
    return reinterpret_cast<Score*>(object);
}

// A fixture with one document in a fresh pool. Every object gets a name: pages
// p1.., systems s1.., measures m1.., chord symbols c1.. and other symbols x1..
// (numbered together), stems t1...
class IteratorWorld : public StoreFixture {
protected:
    // A fresh pool holding only the document (also between the cases of one test).
    void SetUp() override;

    TPage* AddPage();
    TSystem* AddSystem(TPage* page);
    TMeasure* AddMeasure(TSystem* system);
    TSymbol* AddSymbol(TMeasure* measure, bool chord);
    TStem* AddStem(TSymbol* symbol);
    // Pages of systems of measures: shape[page][system] is the system's measure count.
    void Build(const std::vector<std::vector<int>>& shape);

    // The names of what the steps yield ('n' Next, 'p' Previous).
    template <class It> std::string Yield(It& iterator, const std::string& steps) const;
    // The levels of crd after each step; each yielded object is crd's level of its class.
    template <class It, class Crd>
    std::vector<std::string> Walk(It& iterator, const Crd& crd, const std::string& steps);

    // The name of an object, "-" for null.
    std::string Name(const void* object) const;
    // The levels of a coordinate below the document, by name, in path order.
    template <class Crd> std::string Levels(const Crd& crd) const;

    TDocument* document = nullptr;
    Document* doc = nullptr;
    std::vector<TPage*> pages;
    std::vector<TSystem*> systems;
    std::vector<TMeasure*> measures;
    std::vector<TSymbol*> symbols;
    std::vector<TStem*> stems;

private:
    template <class T> T* New(const char* className, std::string name);
    std::map<const void*, std::string> _names;
};

template <class Crd> std::string IteratorWorld::Levels(const Crd& crd) const {
    std::string levels;
    auto add = [&](const void* object) { levels += (levels.empty() ? "" : " ") + Name(object); };
    if constexpr (std::is_base_of_v<PageCrd, Crd>) add(static_cast<Page*>(crd));
    if constexpr (std::is_base_of_v<SystemCrd, Crd>) add(static_cast<System*>(crd));
    if constexpr (std::is_base_of_v<MeasureCrd, Crd>) add(static_cast<Measure*>(crd));
    if constexpr (std::is_base_of_v<MeasureSymbolCrd, Crd>) add(static_cast<MeasureSymbol*>(crd));
    if constexpr (std::is_base_of_v<ChordSymbolCrd, Crd>) add(static_cast<ChordSymbol*>(crd));
    if constexpr (std::is_base_of_v<StemCrd, Crd>) add(static_cast<Stem*>(crd));
    return levels;
}

template <class It> std::string IteratorWorld::Yield(It& iterator, const std::string& steps) const {
    std::string names;
    for (char step : steps)
        names += (names.empty() ? "" : " ") + Name(step == 'n' ? iterator.Next() : iterator.Previous());
    return names;
}

template <class It, class Crd>
std::vector<std::string> IteratorWorld::Walk(It& iterator, const Crd& crd, const std::string& steps) {
    std::vector<std::string> levels;
    for (char step : steps) {
        auto* yielded = step == 'n' ? iterator.Next() : iterator.Previous();
        EXPECT_EQ(yielded, static_cast<decltype(yielded)>(crd));
        levels.push_back(Levels(crd));
    }
    return levels;
}

} // namespace itertest
