#pragma once

#include "model/structure/document/Document.h"
#include "model/structure/preferences/ClassPreferences.h"
#include "model/structure/relations/AggregationRel.h"

class GraphicPort;

// The preference records of a document (relation 4), in the order they were
// linked, which is the order in which they are applied. A double aggregation
// of kind 3; every link write passes the undo barrier. Linking fails with
// "doc" without a document and with "cp" without a record.
class DocumentPreferencesRel
    : private DoubleAggregationRel<Document, RoleAt<Document, Top<3>, offsetof(Document, _preferences)>,
                                   ClassPreferences, BotT<ClassPreferences, 4, 3>> {
public:
    using AggregationRel::Cursor;
    using AggregationRel::Member;
    using AggregationRel::Owner;

    // Appends the record as the document's last.
    static void Link(Document* document, ClassPreferences* record);

    // The first record of the document whose class name is exactly the given
    // text. Fails with "doc" or "className" when either is null and with "cp"
    // when the document has no such record.
    static ClassPreferences* GetPreferences(Document* document, const char* className);
    // The same, null when the document has no such record.
    static ClassPreferences* FindPreferences(Document* document, const char* className);
    // The record of the kind, found under the kind's registration name.
    template <class Kind> static Kind* Get(Document* document) {
        return static_cast<Kind*>(GetPreferences(document, Kind::Record.Name()));
    }
};

// Applies every record of the document, from the first; runs before every
// redraw of the document's window, after undo and redo, and for a new part.
// The fonts that the records publish are first forgotten, so that a font of a
// document whose pool is gone is never drawn with.
void ApplyAllPreferences(Document* document);

// Forgets every document font that the preference records publish to the
// drawing (measure numbers, note heads, tuplet numbers, staff names, time
// signatures, metronome marks, endings, codas).
void ForgetPublishedFonts();

// After a load: true when every record of the document names its own kind and
// holds values that the program accepts (ClassPreferences::IsValid).
bool AllPreferencesValid(Document* document);

// The preference records of a new document, made with the document: its
// music font ("Brunatelo" 189) acquired once on its own, then the fonts the
// records hold (one reference per font field, style 0, made on the port), the
// nineteen records with their new-document values linked in the order
// MeasurePreferences, IrregPref, ConnectionPref, RipetitionPref, PagePref,
// NotePref, VoicePref, TimeMeasurePref, StangPref, TiePref, GracePref,
// AuxNotePref, PowerEditPref, TextPref, LirichePref, ToolbarPref,
// ExtractionPref, PalettePref, StaffPref (the order of every later
// application), and each applied but the last two, whose Apply is empty.
void CreateDefaultDocumentFonts(GraphicPort* port, Document* document);
