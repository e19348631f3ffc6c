/*
 * Binds relation classes to the shared cursor template, so that a walk is chosen by naming a
 * class. RelationWalk turns the relation class into the parent and child types, TypedCursor does
 * the stepping, and the classes here add no state or behaviour. Being cursors, they keep their
 * place while children are linked or unlinked, which the raw walk of LinkedChildrenOf does not.
 * Where a member does not know its owner, FindHolder in HolderSearch.h can search for the parent
 * instead.
 */
#pragma once

// The plain relation cursors of the score: one cursor class per relation that
// is walked without a coordinate, each a TypedCursor (see TypedCursor.h) over
// its relation class, declared as a class so that it can be declared ahead. A
// cursor starts on a parent (SetParent, or the constructor from a parent) and
// yields the children forwards (Next) or backwards (Previous); over an
// aggregation it can also be placed on a child (SetChild, with or without the
// parent, which is not used). A collection member does not know its owner, so
// the cursors over collections cannot be placed.
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/AllMultiStaffRel.h"
#include "model/structure/relations/AllStaffMarkTextRel.h"
#include "model/structure/relations/BeamBeamMarkerRel.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/ConnConnStaffRel.h"
#include "model/structure/relations/ConnSystemRel.h"
#include "model/structure/relations/DocStaffStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/EndingsMarkEndingsRel.h"
#include "model/structure/relations/GenericNoteSoundEventRel.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/MarkUpSoundEventRel.h"
#include "model/structure/relations/MeasureStaffTextMarkTextRel.h"
#include "model/structure/relations/MeasureTimeElementRel.h"
#include "model/structure/relations/OttavaMarkOttavaRel.h"
#include "model/structure/relations/PagePageTextRel.h"
#include "model/structure/relations/PedaleMarkPedaleRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/relations/StaffConnStaffRel.h"
#include "model/structure/relations/StaffCustomStaffBotRel.h"
#include "model/structure/relations/SystemStaffRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "model/structure/relations/TrilloMarkTrilloRel.h"

// clang-format off
class DocumentDocStaffIterator : public TypedCursor<RelationWalk<DocumentDocStaffRel>> { public: using TypedCursor::TypedCursor; };
// The using declaration brings in the constructor from a parent; without it the class could only
// be default-constructed or copied, and a parent would have to be given through SetParent. With
// children a, b and c, a cursor just set on their parent yields a from Next or c from Previous.
class DocumentPreferencesIterator : public TypedCursor<RelationWalk<DocumentPreferencesRel>> { public: using TypedCursor::TypedCursor; };
class DocumentFontIterator : public TypedCursor<RelationWalk<DocumentFontRel>> { public: using TypedCursor::TypedCursor; };
class DocumentFontSymbolIterator : public TypedCursor<RelationWalk<DocumentFontSymbolRel>> { public: using TypedCursor::TypedCursor; };
class PagePageTextIterator : public TypedCursor<RelationWalk<PagePageTextRel>> { public: using TypedCursor::TypedCursor; };
// Yields the staff entries of a system, not its staves: a custom entry comes out once, as a group.
// For a simple entry, a custom one with two sub-staves and another simple one, this cursor takes
// three steps where SystemStaffIterator yields four staves. That iterator also places this cursor
// with SetChild, so the relation has to stay one that allows placing.
class SystemMultiStaffIterator : public TypedCursor<RelationWalk<SystemStaffRel>> { public: using TypedCursor::TypedCursor; };
// The relation's name puts Conn before System, but word order does not settle the direction of the
// walk: the parent is whatever RelationWalk gives as Parent for the relation.
class SystemConnectionIterator : public TypedCursor<RelationWalk<ConnSystemRel>> { public: using TypedCursor::TypedCursor; };
class ConnectionConnStaffIterator : public TypedCursor<RelationWalk<ConnConnStaffRel>> { public: using TypedCursor::TypedCursor; };
class StaffConnStaffIterator : public TypedCursor<RelationWalk<StaffConnStaffRel>> { public: using TypedCursor::TypedCursor; };
class AllMultiStaffIterator : public TypedCursor<RelationWalk<AllMultiStaffRel>> { public: using TypedCursor::TypedCursor; };
class AllStaffMarkTextIterator : public TypedCursor<RelationWalk<AllStaffMarkTextRel>> { public: using TypedCursor::TypedCursor; };
// The inner half of SystemStaffIterator, which calls SetParent on it for each custom entry it
// enters. Setting the parent anew restarts the walk, so Next gives the group's top sub-staff and
// Previous its bottom one. While simple entries are passed the cursor stays on the earlier group,
// and its position means nothing until the next SetParent.
class StaffCustomStaffBotIterator : public TypedCursor<RelationWalk<StaffCustomStaffBotRel>> { public: using TypedCursor::TypedCursor; };
class DocStaffStaffIterator : public TypedCursor<RelationWalk<DocStaffStaffRel>> { public: using TypedCursor::TypedCursor; };
class MeasureTimeElementIterator : public TypedCursor<RelationWalk<MeasureTimeElementRel>> { public: using TypedCursor::TypedCursor; };
class MarkUpSoundEventIterator : public TypedCursor<RelationWalk<MarkUpSoundEventRel>> { public: using TypedCursor::TypedCursor; };
class GenericNoteSoundEventIterator : public TypedCursor<RelationWalk<GenericNoteSoundEventRel>> { public: using TypedCursor::TypedCursor; };
class BeamSymbolAttributeIterator : public TypedCursor<RelationWalk<BeamSymbolAttributeRel>> { public: using TypedCursor::TypedCursor; };
class BeamBeamMarkerIterator : public TypedCursor<RelationWalk<BeamBeamMarkerRel>> { public: using TypedCursor::TypedCursor; };
class MeasureStaffTextMarkTextIterator : public TypedCursor<RelationWalk<MeasureStaffTextMarkTextRel>> { public: using TypedCursor::TypedCursor; };
class TieValueMarkValueIterator : public TypedCursor<RelationWalk<TieValueMarkValueRel>> { public: using TypedCursor::TypedCursor; };
class SlurMarkSlurIterator : public TypedCursor<RelationWalk<SlurMarkSlurRel>> { public: using TypedCursor::TypedCursor; };
class HairpinMarkHairpinIterator : public TypedCursor<RelationWalk<HairpinMarkHairpinRel>> { public: using TypedCursor::TypedCursor; };
class OttavaMarkOttavaIterator : public TypedCursor<RelationWalk<OttavaMarkOttavaRel>> { public: using TypedCursor::TypedCursor; };
class PedaleMarkPedaleIterator : public TypedCursor<RelationWalk<PedaleMarkPedaleRel>> { public: using TypedCursor::TypedCursor; };
class TrilloMarkTrilloIterator : public TypedCursor<RelationWalk<TrilloMarkTrilloRel>> { public: using TypedCursor::TypedCursor; };
class EndingsMarkEndingsIterator : public TypedCursor<RelationWalk<EndingsMarkEndingsRel>> { public: using TypedCursor::TypedCursor; };
// The class name and the relation's name order their words differently here; the template argument
// alone decides which relation is walked.
class IrregularMarkIrregIterator : public TypedCursor<RelationWalk<MarkIrregIrregRel>> { public: using TypedCursor::TypedCursor; };
// clang-format on
