#include "edit/extraction/ExtractionPreferences.h"

#include "edit/extraction/ExtractionState.h"
#include "model/marks/FontSymbol.h"
#include "model/structure/document/ExtractionPoolScope.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/AuxNotePref.h"
#include "model/structure/preferences/ConnectionPref.h"
#include "model/structure/preferences/ExtractionPref.h"
#include "model/structure/preferences/GracePref.h"
#include "model/structure/preferences/IrregPref.h"
#include "model/structure/preferences/LirichePref.h"
#include "model/structure/preferences/MeasurePreferences.h"
#include "model/structure/preferences/NotePref.h"
#include "model/structure/preferences/PagePref.h"
#include "model/structure/preferences/PalettePref.h"
#include "model/structure/preferences/PowerEditPref.h"
#include "model/structure/preferences/RipetitionPref.h"
#include "model/structure/preferences/StaffPref.h"
#include "model/structure/preferences/StangPref.h"
#include "model/structure/preferences/TextPref.h"
#include "model/structure/preferences/TiePref.h"
#include "model/structure/preferences/TimeMeasurePref.h"
#include "model/structure/preferences/ToolbarPref.h"
#include "model/structure/preferences/VoicePref.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "store/ClassRegistration.h"
#include "store/MemoryManager.h"
#include "store/PointerFieldList.h"

#include <cstdint>
#include <string>

namespace {

// The width of a stored pointer field.
constexpr int32_t kPointerBytes = sizeof(void*);

// The extracted document's font with the face, size and style of a source
// font, with one reference more; null for a record that holds no font. Runs
// with the extraction pool current.
ZunaFont* AcquireLikeInExtractionPreferences(GraphicPort* port, const ZunaFont* font) {
    return font ? DocumentFontRel::AcquireLike(port, Extraction().extracted, font) : nullptr;
}

bool InPointerField(const PointerFieldList* pointers, int32_t offset) {
    for (int i = 0; pointers && i < pointers->Size(); ++i)
        if (offset >= pointers->At(i) && offset < pointers->At(i) + kPointerBytes) return true;
    return false;
}

// Copies every stored byte of the kind's own fields that lies in no pointer
// field, reserved bytes included, so that the copy holds the source's values
// exactly; the pointer fields (links, class name, fonts, owned texts) stay
// the copy's own.
template <class Kind> void CopyStoredValues(Kind* copy, const Kind* source) {
    MemoryManager::Touch(copy);
    const PointerFieldList* pointers = Kind::Record.PointerFields();
    auto* to = reinterpret_cast<uint8_t*>(copy);
    const auto* from = reinterpret_cast<const uint8_t*>(source);
    for (int32_t offset = sizeof(ClassPreferences); offset < static_cast<int32_t>(sizeof(Kind)); ++offset)
        if (!InPointerField(pointers, offset)) to[offset] = from[offset];
}

// A new record of the kind holding the extracted document's fonts like the
// source record's; its other values are overwritten by CopyStoredValues.
template <class Kind> Kind* NewRecordLike(GraphicPort* port, const Kind& source);

template <> MeasurePreferences* NewRecordLike(GraphicPort* port, const MeasurePreferences& source) {
    return new MeasurePreferences(
        MeasurePreferences::NewDocumentValues(AcquireLikeInExtractionPreferences(port, source.GetFont())));
}
template <> IrregPref* NewRecordLike(GraphicPort* port, const IrregPref& source) {
    return new IrregPref(
        IrregPref::NewDocumentValues(AcquireLikeInExtractionPreferences(port, source.GetFont())));
}
template <> ConnectionPref* NewRecordLike(GraphicPort*, const ConnectionPref&) {
    return ConnectionPref::NewDocumentRecord();
}
template <> PagePref* NewRecordLike(GraphicPort* port, const PagePref& source) {
    return new PagePref(PagePref::NewDocumentValues(
        AcquireLikeInExtractionPreferences(port, source.GetInstrumentNameFont())));
}
template <> NotePref* NewRecordLike(GraphicPort* port, const NotePref& source) {
    return new NotePref(
        NotePref::NewDocumentValues(AcquireLikeInExtractionPreferences(port, source.GetHeadFont())));
}
template <> AuxNotePref* NewRecordLike(GraphicPort*, const AuxNotePref&) {
    return new AuxNotePref(AuxNotePref::NewDocumentValues());
}
template <> PowerEditPref* NewRecordLike(GraphicPort*, const PowerEditPref&) {
    return PowerEditPref::NewDocumentRecord();
}
template <> RipetitionPref* NewRecordLike(GraphicPort* port, const RipetitionPref& source) {
    ZunaFont* endings = AcquireLikeInExtractionPreferences(port, source.GetEndingFont());
    return RipetitionPref::NewDocumentRecord(endings,
                                             AcquireLikeInExtractionPreferences(port, source.GetCodaFont()));
}
template <> VoicePref* NewRecordLike(GraphicPort*, const VoicePref&) {
    return VoicePref::NewDocumentRecord();
}
// The text tool's remembered text goes with the record.
template <> TextPref* NewRecordLike(GraphicPort* port, const TextPref& source) {
    TextPref* copy = TextPref::NewDocumentRecord(AcquireLikeInExtractionPreferences(port, source.GetFont()));
    copy->SetDefaultText(std::string(source.GetDefaultText()).c_str());
    return copy;
}
template <> LirichePref* NewRecordLike(GraphicPort* port, const LirichePref& source) {
    auto* copy = new LirichePref(AcquireLikeInExtractionPreferences(port, source.GetFont()));
    copy->SetText(std::string(source.GetText()).c_str());
    return copy;
}
template <> StangPref* NewRecordLike(GraphicPort*, const StangPref&) {
    return StangPref::NewDocumentRecord();
}
template <> TiePref* NewRecordLike(GraphicPort*, const TiePref&) {
    return TiePref::NewDocumentRecord();
}
template <> GracePref* NewRecordLike(GraphicPort*, const GracePref&) {
    return new GracePref(GracePref::NewDocumentValues());
}
template <> TimeMeasurePref* NewRecordLike(GraphicPort* port, const TimeMeasurePref& source) {
    ZunaFont* font = AcquireLikeInExtractionPreferences(port, source.GetFont());
    ZunaFont* digits = AcquireLikeInExtractionPreferences(port, source.GetDigitFont());
    return new TimeMeasurePref(TimeMeasurePref::NewDocumentValues(
        font, digits, AcquireLikeInExtractionPreferences(port, source.GetNoteFont())));
}
template <> ToolbarPref* NewRecordLike(GraphicPort*, const ToolbarPref&) {
    return ToolbarPref::NewDocumentRecord();
}
template <> ExtractionPref* NewRecordLike(GraphicPort*, const ExtractionPref&) {
    return ExtractionPref::NewDocumentRecord();
}
template <> StaffPref* NewRecordLike(GraphicPort*, const StaffPref&) {
    return StaffPref::NewDocumentRecord();
}

// Copies the source's record of the kind into the extracted document, where
// it is appended to the preference list and applied; nothing when the source
// lacks it.
template <class Kind> void CopyRecord(GraphicPort* port) {
    // A damaged or foreign file may lack the record: nothing to copy then.
    auto* source =
        static_cast<Kind*>(DocumentPreferencesRel::FindPreferences(Extraction().source, Kind::Record.Name()));
    if (!source) return;
    ExtractionPoolScope inExtraction;
    Kind* copy = NewRecordLike(port, *source);
    CopyStoredValues(copy, source);
    DocumentPreferencesRel::Link(Extraction().extracted, copy);
    copy->Apply();
}

// The palette positions are not carried over: the part gets the palette
// record of a new document, because the program opens no document without
// one. Its Apply is empty.
void NewPaletteRecord(GraphicPort*) {
    ExtractionPoolScope inExtraction;
    DocumentPreferencesRel::Link(Extraction().extracted, PalettePref::NewDocumentRecord());
}

using RecordCopy = void (*)(GraphicPort*);

// The records of the part, in the order it lists them.
constexpr RecordCopy kRecordCopies[] = {
    &CopyRecord<MeasurePreferences>,
    &CopyRecord<IrregPref>,
    &CopyRecord<ConnectionPref>,
    &CopyRecord<PagePref>,
    &CopyRecord<NotePref>,
    &CopyRecord<AuxNotePref>,
    &CopyRecord<PowerEditPref>,
    &CopyRecord<RipetitionPref>,
    &CopyRecord<VoicePref>,
    &CopyRecord<TextPref>,
    &CopyRecord<LirichePref>,
    &CopyRecord<StangPref>,
    &CopyRecord<TiePref>,
    &CopyRecord<GracePref>,
    &CopyRecord<TimeMeasurePref>,
    &CopyRecord<ToolbarPref>,
    &CopyRecord<ExtractionPref>,
    &NewPaletteRecord,
    &CopyRecord<StaffPref>,
};

} // namespace

void ExtractFonts(GraphicPort* port) {
    ExtractionState& state = Extraction();
    for (ZunaFont* font : Children<DocumentFontRel>(state.source)) {
        // A font without a face gives no copy; the others are still copied.
        ZunaFont* copy = DocumentFontRel::CopyForExtraction(port, font);
        if (!copy) continue;
        ExtractionPoolScope inExtraction;
        DocumentFontRel::Link(state.extracted, copy);
    }
    // The copies hold no count: every symbol of the part that draws one
    // acquires it by name when it is copied, so that each ends with the count
    // of its holders in the part, as a saved document's symbols do.
    for (FontSymbol* symbol : Children<DocumentFontSymbolRel>(state.source)) {
        ExtractionPoolScope inExtraction;
        LinkFontSymbol(state.extracted, CloneFontSymbol(port, state.source, symbol));
    }
}

void ExtractPreferences(GraphicPort* port) {
    for (RecordCopy copy : kRecordCopies)
        copy(port);
}
