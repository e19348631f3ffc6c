/*
 * Builds the score that the iterator tests walk. Each object is taken from the pool, named,
 * recorded in a fixture vector and appended to its owner's ring, so the vectors keep creation
 * order across the whole document and the rings keep it under one owner. SetUp has to run first,
 * since it registers the class sizes and makes the document that pages are linked to.
 */
#include "model/structure/iterators/IteratorWorld.h"

namespace itertest {

void IteratorWorld::SetUp() {
    StoreFixture::SetUp();
    // Numbers come from the vector sizes, so without clearing, a repeated SetUp would not restart
    // at p1 and would keep pointers from the earlier pool.
    pages.clear();
    systems.clear();
    measures.clear();
    symbols.clear();
    stems.clear();
    _names.clear();
    RegisterSized("TDocument", sizeof(TDocument));
    RegisterSized("TPage", sizeof(TPage));
    RegisterSized("TSystem", sizeof(TSystem));
    RegisterSized("TMeasure", sizeof(TMeasure));
    RegisterSized("TSymbol", sizeof(TSymbol));
    RegisterSized("TStem", sizeof(TStem));
    document = New<TDocument>("TDocument", "d");
    doc = As<Document>(document);
}

template <class T> T* IteratorWorld::New(const char* className, std::string name) {
    T* object = static_cast<T*>(MemoryManager::Allocate(sizeof(T), className));
    _names[object] = std::move(name);
    return object;
}

TPage* IteratorWorld::AddPage() {
    TPage* page = pages.emplace_back(New<TPage>("TPage", "p" + std::to_string(pages.size() + 1)));
    SingleAggregation<3>::AddLast(Top2T<TDocument, 1, 3>::PartOf(document), Bot2T<TPage, 1, 3>::PartOf(page));
    return page;
}

TSystem* IteratorWorld::AddSystem(TPage* page) {
    TSystem* system = systems.emplace_back(New<TSystem>("TSystem", "s" + std::to_string(systems.size() + 1)));
    SingleAggregation<3>::AddLast(Top2T<TPage, 2, 3>::PartOf(page), Bot2T<TSystem, 2, 3>::PartOf(system));
    return system;
}

TMeasure* IteratorWorld::AddMeasure(TSystem* system) {
    TMeasure* measure =
        measures.emplace_back(New<TMeasure>("TMeasure", "m" + std::to_string(measures.size() + 1)));
    DoubleAggregation<3>::AddLast(TopT<TSystem, 3, 3>::PartOf(system), BotT<TMeasure, 3, 3>::PartOf(measure));
    return measure;
}

TSymbol* IteratorWorld::AddSymbol(TMeasure* measure, bool chord) {
    TSymbol* symbol = symbols.emplace_back(
        New<TSymbol>("TSymbol", (chord ? "c" : "x") + std::to_string(symbols.size() + 1)));
    symbol->chord = chord;
    SingleAggregation<3>::AddLast(Top2T<TMeasure, 4, 3>::PartOf(measure),
                                  Bot2T<TSymbol, 4, 3>::PartOf(symbol));
    // The symbol also joins a second ring of its measure, the one MeasureSymbolRing walks; both
    // links append, so the two rings agree in order.
    SingleCollection<3>::AddLast(Top3T<TMeasure, 6, 3>::PartOf(measure),
                                 Bot3T<TSymbol, 6, 3>::PartOf(symbol));
    return symbol;
}

TStem* IteratorWorld::AddStem(TSymbol* symbol) {
    TStem* stem = stems.emplace_back(New<TStem>("TStem", "t" + std::to_string(stems.size() + 1)));
    SingleAggregation<3>::AddLast(Top2T<TSymbol, 5, 3>::PartOf(symbol), Bot2T<TStem, 5, 3>::PartOf(stem));
    return stem;
}

// Numbers run on across pages: {{1}, {}, {2}} gives p1 with s1 (m1), p2 without systems, and p3
// with s2 (m2 m3).
void IteratorWorld::Build(const std::vector<std::vector<int>>& shape) {
    for (const std::vector<int>& pageShape : shape) {
        TPage* page = AddPage();
        for (int measureCount : pageShape) {
            TSystem* system = AddSystem(page);
            for (int i = 0; i < measureCount; ++i)
                AddMeasure(system);
        }
    }
}

std::string IteratorWorld::Name(const void* object) const {
    auto found = _names.find(object);
    // An object that New never named gives "?", so a stray pointer shows up as a failed
    // comparison.
    return object == nullptr ? "-" : found == _names.end() ? "?" : found->second;
}

} // namespace itertest
