#pragma once

// The named composite iterators of the score: walks over grandchildren and
// deeper descendants, each an outer iterator over the middle level and an
// inner one over the children of each middle element (see NamedComposite.h),
// keeping one coordinate in step at every level. Every one is a one-line
// instance, declared as a class so that it can be declared ahead; the walk
// with behaviour of its own, MeasureStemIterator, has its own header.
// Converting walks pass over middle elements of other kinds: rests in
// VoiceNoteIterator, measure symbols that are not chord symbols in
// MeasureStemIterator.
//
// Orders that follow: measures page by page, system by system; the notes of a
// system through its stems (notes on no stem are passed over); the notes of a
// voice through its chords; the voices of a document staff measure by measure.
#include "model/structure/iterators/ChildIterators.h"
#include "model/structure/iterators/MeasureStemIterator.h"
#include "model/structure/iterators/NamedComposite.h"

// clang-format off
class DocumentSystemIterator : public NamedComposite<DocumentPageIterator, PageSystemIterator> {};
class DocumentMeasureIterator : public NamedComposite<DocumentSystemIterator, SystemMeasureIterator> {};
class DocumentMeasSymbolIterator : public NamedComposite<DocumentMeasureIterator, MeasureSymbolIterator> {};
class VoiceIterator : public NamedComposite<DocStaffMeasureStaffIterator, MeasureStaffvoiceIterator> {};
class DocStaffVoiceSymbolIterator : public NamedComposite<VoiceIterator, VoiceSymbolIterator> {};
class SystemMeasureStaffIterator : public NamedComposite<SystemMeasureIterator, MeasureMeasureStaffIterator> {};
class SystemMeasureStaffSymIterator : public NamedComposite<SystemMeasureStaffIterator, MeasureStaffMeasStaffSymIterator> {};
class SystemVoiceIterator : public NamedComposite<SystemMeasureStaffIterator, MeasureStaffvoiceIterator> {};
class SystemVoiceSymbolIterator : public NamedComposite<SystemVoiceIterator, VoiceSymbolIterator> {};
class SystemVoiceSymAttIterator : public NamedComposite<SystemVoiceSymbolIterator, VoiceSymAttributeIterator> {};
class VoiceNoteIterator : public NamedComposite<VoiceSymbolIterator, ChordNoteIterator> {};
class MeasureStaffNoteIterator : public NamedComposite<MeasureStaffvoiceIterator, VoiceNoteIterator> {};
class SystemStemIterator : public NamedComposite<SystemMeasureIterator, MeasureStemIterator> {};
class SystemGenericNoteIterator : public NamedComposite<SystemStemIterator, StemNoteIterator> {};
class SystemNoteAttributeIterator : public NamedComposite<SystemGenericNoteIterator, GenericNoteAttributeIterator> {};
class DocNoteAttributeIterator : public NamedComposite<DocumentSystemIterator, SystemNoteAttributeIterator> {};
// clang-format on
