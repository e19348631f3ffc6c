#pragma once

// The simple iterators of the score: one Iterator per relation that walks are
// composed of, each over the children of one parent and driven by a coordinate
// of the child level (see SimpleIterator.h). Start reads the parent from the
// coordinate's parent level and clears the child level; StartAt continues from
// the child the coordinate names. Every one is a one-line instance of the
// template over its relation class, declared as a class so that it can be
// declared ahead. Those whose walks start from a parent object also take one
// in a constructor. ParentChild: StartAt places the walk through the form of
// SetChild that takes the parent first, read from a copy of the coordinate's
// parent level (whose copy runs that coordinate's checks).
#include "model/structure/iterators/SimpleIterator.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"

// clang-format off
class DocumentPageIterator : public SimpleIterator<RelationWalk<DocumentPageRel>, PageCrd, SetChildForm::ParentChild> {};
class PageSystemIterator : public SimpleIterator<RelationWalk<PageSystemRel>, SystemCrd, SetChildForm::ParentChild> { public: using SimpleIterator::SimpleIterator; };
class SystemMeasureIterator : public SimpleIterator<RelationWalk<SystemMeasureRel>, MeasureCrd> { public: using SimpleIterator::SimpleIterator; };
class MeasureMeasureStaffIterator : public SimpleIterator<RelationWalk<MeasureMeasureStaffRel>, MeasureStaffCrd> { public: using SimpleIterator::SimpleIterator; };
class DocStaffMeasureStaffIterator : public SimpleIterator<RelationWalk<DocMeasureStaffRel>, MeasureStaffCrd, SetChildForm::ParentChild> {};
class MeasureStaffvoiceIterator : public SimpleIterator<RelationWalk<MeasureStaffVoiceRel>, VoiceCrd, SetChildForm::ParentChild> {};
// Offers both forms of SetChild; StartAt places the walk with the child alone.
class VoiceSymbolIterator : public SimpleIterator<RelationWalk<VoiceVoiceSymbolRel>, VoiceSymbolCrd> { public: using SimpleIterator::SimpleIterator; };
class VoiceSymAttributeIterator : public SimpleIterator<RelationWalk<VoiceSymbolAttributeRel>, VoiceSymbolAttributeCrd> { public: using SimpleIterator::SimpleIterator; };
class MeasureSymbolIterator : public SimpleIterator<RelationWalk<MeasureMeasureSymbolRel>, MeasureSymbolCrd, SetChildForm::ParentChild> { public: using SimpleIterator::SimpleIterator; };
class MeasureStaffMeasStaffSymIterator : public SimpleIterator<RelationWalk<MeasureStaffMeasStaffSymRel>, StaffMeasureSymbolCrd, SetChildForm::ParentChild> { public: using SimpleIterator::SimpleIterator; };
class ChordSymbolChordIterator : public SimpleIterator<RelationWalk<ChordSymbolChordRel>, ChordCrd, SetChildForm::ParentChild> { public: using SimpleIterator::SimpleIterator; };
class ChordSymbolStemIterator : public SimpleIterator<RelationWalk<ChordSymbolStemRel>, StemCrd, SetChildForm::ParentChild> { public: using SimpleIterator::SimpleIterator; };
class ChordNoteIterator : public SimpleIterator<RelationWalk<ChordNoteRel>, GenericNoteCrd> { public: using SimpleIterator::SimpleIterator; };
class StemNoteIterator : public SimpleIterator<RelationWalk<StemNoteRel>, GenericNoteCrd> { public: using SimpleIterator::SimpleIterator; };
class GenericNoteAttributeIterator : public SimpleIterator<RelationWalk<GenericNoteAttributeRel>, NoteAttributeCrd> { public: using SimpleIterator::SimpleIterator; };
// clang-format on
