/*
 * Stores a document's preference records, finds them by class name, and pushes their values into
 * the global drawing settings. A new document first acquires its fonts, then builds the records
 * around them, links them all and applies them. Later applications clear the published font
 * pointers and run through the linked records again, so link order decides which record writes
 * last. After a load, the records are tested for a matching name and acceptable values, because
 * lookup and the typed Get depend on the names alone.
 */
#include "model/structure/relations/DocumentPreferencesRel.h"

#include "model/structure/iterators/LinkedChildren.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/AuxNotePref.h"
#include "model/structure/preferences/ConnectionPref.h"
#include "model/structure/preferences/ExtractionPref.h"
#include "model/structure/preferences/GracePref.h"
#include "model/structure/preferences/IrregPref.h"
#include "model/structure/preferences/LirichePref.h"
#include "model/structure/preferences/MeasureDrawingSettings.h"
#include "model/structure/preferences/MeasurePreferences.h"
#include "model/structure/preferences/NoteLayoutSettings.h"
#include "model/structure/preferences/NotePref.h"
#include "model/structure/preferences/NoteSymbolSettings.h"
#include "model/structure/preferences/PageLayoutSettings.h"
#include "model/structure/preferences/PagePref.h"
#include "model/structure/preferences/PalettePref.h"
#include "model/structure/preferences/PowerEditPref.h"
#include "model/structure/preferences/RipetitionPref.h"
#include "model/structure/preferences/ScoreSymbolSettings.h"
#include "model/structure/preferences/StaffPref.h"
#include "model/structure/preferences/StangPref.h"
#include "model/structure/preferences/TextPref.h"
#include "model/structure/preferences/TiePref.h"
#include "model/structure/preferences/TimeMeasurePref.h"
#include "model/structure/preferences/ToolbarPref.h"
#include "model/structure/preferences/VoicePref.h"
#include "model/structure/relations/DocumentFontRel.h"

#include "platform/AssertFailed.h"
#include "store/ClassRegistration.h"
#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"

#include <cstring>
#include <iterator>

void DocumentPreferencesRel::Link(Document* document, ClassPreferences* record) {
    Check(document != nullptr, "doc", "DocumentPreferencesRel", 6);
    Check(record != nullptr, "cp", "DocumentPreferencesRel", 7);
    AggregationRel::Link(document, record);
}

// Turns a missing record into a failure, where FindPreferences merely returns null. The typed Get
// casts this result without a type test, so a record that reported another kind's name would come
// back as the wrong type.
ClassPreferences* DocumentPreferencesRel::GetPreferences(Document* document, const char* className) {
    Check(document != nullptr, "doc", "DocumentPreferencesRel", 17);
    Check(className != nullptr, "className", "DocumentPreferencesRel", 18);
    ClassPreferences* record = FindPreferences(document, className);
    Check(record != nullptr, "cp", "DocumentPreferencesRel", 22);
    return record;
}

// The records are walked along their ring without a cursor, which would
// register its fields: the notes of an import look their voice's and grace
// notes' records up for every chord.
ClassPreferences* DocumentPreferencesRel::FindPreferences(Document* document, const char* className) {
    // The className must not be null here, since strcmp reads it and only GetPreferences checks
    // it. The match is exact and case-sensitive.
    for (ClassPreferences* record : LinkedChildrenOf<DocumentPreferencesRel>(document))
        if (std::strcmp(record->GetClassName(), className) == 0) return record;
    return nullptr;
}

// Clears only the nine global pointers; no font is released or destroyed, and the records keep
// their own fonts. Drawing has none of these fonts until records are applied again. A record that
// publishes a further font needs its pointer cleared here too.
void ForgetPublishedFonts() {
    gMeasureDrawing.numberFont = nullptr;
    gNoteLayout.headFont = nullptr;
    gNoteSymbols.tupletFont = nullptr;
    gPageLayout.instrumentNameFont = nullptr;
    gScoreSymbols.timeSignatureFont = nullptr;
    gScoreSymbols.metronomeNoteFont = nullptr;
    gScoreSymbols.metronomeDigitFont = nullptr;
    gScoreSymbols.endingFont = nullptr;
    gScoreSymbols.codaFont = nullptr;
}

void ApplyAllPreferences(Document* document) {
    // This must come before the loop: run afterwards, it would wipe the fonts that the records
    // have just published. For a document without records the pointers simply stay null.
    ForgetPublishedFonts();
    for (ClassPreferences* record : Children<DocumentPreferencesRel>(document))
        record->Apply();
}

bool AllPreferencesValid(Document* document) {
    // Each record's kind is asked of the current pool, not of the document, so the pool that holds
    // the records has to be current when this is called.
    NewMemoryPool* pool = MemoryManager::Instance()->CurrentPool();
    for (ClassPreferences* record : Children<DocumentPreferencesRel>(document)) {
        // The lookup by name relies on each record naming its own kind; the
        // comparison reads no further than the kind's name and its 0.
        ClassRegistration* kind = pool->ClassRecordOf(record);
        // For a kind name of 7 characters 8 bytes are compared, so a longer name with the same
        // beginning fails at the terminating 0. A record without a known kind or without a name
        // fails before any comparison.
        const char* name = record->GetClassName();
        if (!kind || !name || std::strncmp(name, kind->Name(), std::strlen(kind->Name()) + 1) != 0)
            return false;
        // Values are tested only once the name has matched; the first bad record ends the walk. A
        // document without records counts as valid.
        if (!record->IsValid()) return false;
    }
    return true;
}

void CreateDefaultDocumentFonts(GraphicPort* port, Document* document) {
    // Each call takes one reference on the document's font of that face and size, in style 0.
    auto acquire = [&](const char* face, int32_t size) {
        return DocumentFontRel::AcquireFont(port, document, face, size, 0);
    };
    // The returned pointer is not kept: this reference goes to none of the records below.
    acquire("Brunatelo", 189);

    // Calls with equal face and size are deliberately not merged. Each stands for one font field
    // of one record, so sharing a single call between two fields would leave the font's reference
    // count one short.
    ZunaFont* barNumbers = acquire("Courier New", 189);
    ZunaFont* tupletNumbers = acquire("Courier New", 189);
    ZunaFont* instrumentNames = acquire("Courier New", 189);
    ZunaFont* endings = acquire("Courier New", 189);
    ZunaFont* codas = acquire("Courier New", 189);
    ZunaFont* noteHeads = acquire("Brunatelo", 189);
    ZunaFont* timeSignatures = acquire("Brunatelo", 189);
    ZunaFont* metronomeNote = acquire("Brunatelo", 294);
    ZunaFont* texts = acquire("Times New Roman", 189);
    ZunaFont* lyrics = acquire("Times New Roman", 189);
    ZunaFont* metronomeDigits = acquire("Times New Roman", 189);

    // The order of this array is the link order, and the position of its last two entries matters
    // as well: the final loop stops two short, applying 17 of 19 records. A record added at the
    // end would itself be skipped, while PalettePref would start to be applied; new records belong
    // before PalettePref.
    ClassPreferences* const records[] = {
        new MeasurePreferences(MeasurePreferences::NewDocumentValues(barNumbers)),
        new IrregPref(IrregPref::NewDocumentValues(tupletNumbers)),
        ConnectionPref::NewDocumentRecord(),
        RipetitionPref::NewDocumentRecord(endings, codas),
        new PagePref(PagePref::NewDocumentValues(instrumentNames)),
        new NotePref(NotePref::NewDocumentValues(noteHeads)),
        VoicePref::NewDocumentRecord(),
        new TimeMeasurePref(
            TimeMeasurePref::NewDocumentValues(timeSignatures, metronomeDigits, metronomeNote)),
        StangPref::NewDocumentRecord(),
        TiePref::NewDocumentRecord(),
        new GracePref(GracePref::NewDocumentValues()),
        new AuxNotePref(AuxNotePref::NewDocumentValues()),
        PowerEditPref::NewDocumentRecord(),
        TextPref::NewDocumentRecord(texts),
        new LirichePref(lyrics),
        ToolbarPref::NewDocumentRecord(),
        ExtractionPref::NewDocumentRecord(),
        PalettePref::NewDocumentRecord(),
        StaffPref::NewDocumentRecord(),
    };
    // All records are linked before the first one is applied, so every Apply runs with the
    // document's full set in place.
    for (ClassPreferences* record : records)
        DocumentPreferencesRel::Link(document, record);
    // PalettePref and StaffPref, last, have nothing to apply.
    for (std::size_t i = 0; i + 2 < std::size(records); ++i)
        records[i]->Apply();
}
