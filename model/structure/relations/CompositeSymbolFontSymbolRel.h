#pragma once

#include "model/marks/CompositeSymbol.h"
#include "model/structure/relations/SingleCollectionRel.h"

// The members of a composite music-font symbol (collection 34), in order of
// appending. A symbol has one link of this relation, so it is a member of one
// composite only, once.
class CompositeSymbolFontSymbolRel
    : private SingleCollectionRel<CompositeSymbol, Top3T<CompositeSymbol, 34, 3>, FontSymbol,
                                  Bot3T<FontSymbol, 34, 3>> {
public:
    using SingleCollectionRel::Member;
    using SingleCollectionRel::Owner;

    using SingleCollectionRel::First;
    using SingleCollectionRel::Link;
    using SingleCollectionRel::Next;
    using SingleCollectionRel::Unlink;
};
