#pragma once

#include "store/SingleRing.h"
#include "store/SingleRingT.h"
#include "store/TrackedAllocation.h"

#include "model/structure/coordinates/GenericNoteCrd.h"

#include <cstdint>

class Beam;
class ChordSymbol;
class GenericNote;
class Irregular;
class Stem;

// A pair element of the clipboard's rings: the ring link, then two members.
// Both members start null, so that a pair made with one of them missing
// compares only what it holds. Pairs are made from the tracked allocation and
// own nothing.
template <class First, class Second> class PairElem : public ElemT<PairElem<First, Second>, 1, 1> {
public:
    PairElem(First first, Second second) : _first(first), _second(second) {}

    First GetFirst() const { return _first; }
    Second GetSecond() const { return _second; }

private:
    First _first{};
    Second _second{};
};

// A cut note with its velocity; a source beam, tuplet, stem or chord symbol
// with its copy at the target of a paste.
using VelocityElem = PairElem<GenericNote*, int16_t>;
using BeamPairElem = PairElem<Beam*, Beam*>;
using TupletPairElem = PairElem<Irregular*, Irregular*>;
using StemPairElem = PairElem<Stem*, Stem*>;
using ChordSymbolPairElem = PairElem<ChordSymbol*, ChordSymbol*>;

// The note at which a tie starts in the source and the pasted note, by value.
class TieNotePairElem : public ElemT<TieNotePairElem, 1, 1> {
public:
    TieNotePairElem(const GenericNoteCrd& source, const GenericNoteCrd& pasted)
        : _source(source), _pasted(pasted) {}

    GenericNoteCrd* GetFirst() { return &_source; }
    GenericNoteCrd* GetSecond() { return &_pasted; }

private:
    GenericNoteCrd _source;
    GenericNoteCrd _pasted;
};

// A ring of pair elements (one per element class): the head names the last
// element, whose successor is the first. Clearing and destroying release every
// element through the tracked deallocation.
template <class E> class PairRing {
public:
    PairRing() = default;
    ~PairRing() { Clear(); }
    PairRing(const PairRing&) = delete;
    PairRing& operator=(const PairRing&) = delete;

    void Add(E* element) { SingleRing<1>::AddLast(&_head, Part::PartOf(element)); }
    // Unlinks the element; it now belongs to the caller.
    void Remove(E* element) { SingleRing<1>::Remove(&_head, Part::PartOf(element)); }
    // Unlinks the element and releases it.
    void Discard(E* element) {
        Remove(element);
        TrackedDelete(element);
    }
    void Clear() {
        SingleRing<1>::WalkLinks(&_head, [this](Elem<1>* link) {
            SingleRing<1>::Remove(&_head, link);
            TrackedDelete(Part::ObjectOf(link));
            return false;
        });
    }
    bool IsNotEmpty() const { return !_head.IsEmpty(); }
    // The first element whose first member is the key.
    template <class Key> E* FindFirst(Key key) {
        Elem<1>* found = SingleRing<1>::WalkLinks(
            &_head, [key](Elem<1>* link) { return Part::ObjectOf(link)->GetFirst() == key; });
        return found ? Part::ObjectOf(found) : nullptr;
    }
    // The first element whose first or second member is the key: a source
    // object and its copy both find their pair.
    template <class Key> E* Find(Key key) {
        Elem<1>* found = SingleRing<1>::WalkLinks(&_head, [key](Elem<1>* link) {
            E* element = Part::ObjectOf(link);
            return element->GetFirst() == key || element->GetSecond() == key;
        });
        return found ? Part::ObjectOf(found) : nullptr;
    }
    // Each element in ring order.
    template <class Visit> void ForEach(Visit visit) {
        SingleRing<1>::WalkLinks(&_head, [&visit](Elem<1>* link) {
            visit(Part::ObjectOf(link));
            return false;
        });
    }

private:
    using Part = ElemT<E, 1, 1>;
    SingleRing<1> _head;
};
