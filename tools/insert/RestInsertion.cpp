/*
 * Turns a click of the rest tool into a rest in the given voice of the measure staff under the
 * point. The descriptor is looked up in a table that yields both the symbol name and the value
 * code. Each test that can turn the click down runs before the voice is created, so a false result
 * leaves no new voice or rest behind. After that the rest is linked into its voice, and playback
 * events, stem directions, beams and spacing are brought up to date in that order.
 */
#include "tools/insert/RestInsertion.h"

#include "display/WindowSheet.h"
#include "display/WindowZuna.h"
#include "display/ZunaClick.h"
#include "edit/notes/BeamOperations.h"
#include "edit/notes/BeatRebeaming.h"
#include "edit/notes/PlaybackUpkeep.h"
#include "edit/notes/StemDirection.h"
#include "edit/notes/VoiceRespacing.h"
#include "model/notes/Pause.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/coordinates/SystemCrd.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/document/System.h"
#include "model/structure/preferences/NotePref.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/AssertFailed.h"
#include "tools/insert/InsertionRefusal.h"
#include "tools/insert/NoteInsertion.h"

#include <cstring>

namespace {

constexpr const char* kRestInsertionFile = "PauseInsertion";
constexpr uint8_t kRestInsertionWholeCode = 1;
constexpr uint8_t kRestInsertionDoubleWholeCode = 11;
constexpr int32_t kRestInsertionThousandths = 1000;

// The descriptor is the text sought inside the click's descriptor, the name selects the font
// symbol, and the value is the code stored in the rest.
struct RestRow {
    const char* descriptor;
    const char* name;
    uint8_t value;
};

// Longer names first: "_PausaIntero_" lies inside "_PausaDoppioIntero_".
constexpr RestRow kRests[] = {
    {"_PausaDoppioIntero_", "PausaDoppioIntero", kRestInsertionDoubleWholeCode},
    {"_PausaIntero_", "PausaIntero", kRestInsertionWholeCode},
    {"_PausaMeta_", "PausaMeta", 2},
    {"_Pausa4_", "Pausa4", 4},
    {"_Pausa8_", "Pausa8", 8},
    {"_Pausa16_", "Pausa16", 16},
    {"_Pausa32_", "Pausa32", 32},
    {"_Pausa64_", "Pausa64", 64},
    {"_Pausa128_", "Pausa128", 128},
};

// Returns the first row whose text occurs anywhere in the descriptor. The underscores at both ends
// keep the numbers apart: "_Pausa4_" does not match inside "_Pausa64_".
const RestRow* FindRest(const char* descriptor) {
    Check(descriptor != nullptr, "descriptor", kRestInsertionFile, __LINE__);
    for (const RestRow& row : kRests)
        if (std::strstr(descriptor, row.descriptor)) return &row;
    return nullptr;
}

// In whole notes: code 4 gives 0.25 and code 128 gives 0.0078125. Code 11 is no divisor but stands
// for the double whole rest, hence its own case.
double RestDuration(uint8_t value) {
    return value == kRestInsertionDoubleWholeCode ? 2.0 : 1.0 / value;
}

} // namespace

std::string RestInsertion::RestNameFromDescriptor(const char* descriptor) {
    const RestRow* row = FindRest(descriptor);
    return row ? row->name : std::string();
}

uint8_t RestInsertion::RestValueCodeFromDescriptor(const char* descriptor) {
    const RestRow* row = FindRest(descriptor);
    // An unknown descriptor is a failed check here, while RestNameFromDescriptor answers it with
    // an empty name.
    Check(row != nullptr, "0", kRestInsertionFile, __LINE__);
    return row->value;
}

int32_t RestInsertion::MiddleOffset(int16_t lineCount) {
    // The halving is done in integers before scaling, so the offset falls on a whole multiple of
    // 1000: five lines give 2000, not 2500, and one line gives 0.
    return (lineCount / 2) * kRestInsertionThousandths;
}

Pause* RestInsertion::NewRestAt(GraphicPort* port, Document* document, MeasureStaff* measureStaff,
                                Voice* voice, int32_t position, int32_t yOffset, const char* name,
                                uint8_t valueCode) {
    auto* rest = new Pause(AcquireFontSymbol(port, document, name), position, yOffset, valueCode);
    // The rest joins the voice before Reorder is asked to place it among the voice's symbols.
    VoiceVoiceSymbolRel::Link(voice, AsVoiceSymbol(rest));
    VoiceVoiceSymbolRel::Reorder(port, measureStaff->GetStaff(), voice, AsVoiceSymbol(rest),
                                 DocMeasureStaffRel::GetMeasure(measureStaff), document);
    return rest;
}

bool RestInsertion::InsertRestAtPoint(SystemCrd& crd, int16_t voiceNumber, GraphicPort* port, int32_t x,
                                      int32_t y, const char* descriptor, WindowSheet* sheet, bool,
                                      WindowZuna* window) {
    Document* document = crd.document;
    if (!document || !crd.GetPage() || !crd.GetSystem()) return false;
    SetCurrentNotePref(document, port);
    const std::string name = RestNameFromDescriptor(descriptor);
    const uint8_t value = RestValueCodeFromDescriptor(descriptor);

    MeasureStaffCrd msc(document, nullptr, crd.GetPage(), crd.GetSystem(), nullptr, nullptr, nullptr);
    // The search fills msc, so the measure and staff can be read from it only after a measure
    // staff was found.
    MeasureStaff* measureStaff = FindMeasureStaffAt(msc, x, y);
    if (!measureStaff) return false;
    Measure* measure = msc.GetMeasure();
    Staff* staff = msc.GetStaff();
    System* system = crd.GetSystem();

    auto* pref = DocumentPreferencesRel::Get<NotePref>(document);
    const bool spacing = SpacesAutomatically(document);
    const bool beaming = pref && pref->GetAutoBeam() != 0;
    // Looked up without creating: a refused click must not leave an empty voice. Null counts as an
    // empty voice of duration 0.
    Voice* existing = NoteInsertion::FindVoice(measureStaff, uint16_t(voiceNumber));
    // A whole rest in an empty voice is accepted in any meter, so it can fill a 3/4 measure
    // although 1.0 exceeds 0.75. A double whole rest gets no such exemption.
    const bool wasEmpty = !existing || VoiceIsEmpty(existing);
    // Refused before anything is made, so that the click changes nothing.
    if (spacing && !(value == kRestInsertionWholeCode && wasEmpty) &&
        NoteInsertion::WouldOverfill(existing, measure, RestDuration(value))) {
        // In 4/4 a voice holding 0.875 refuses a quarter rest (1.125) but takes an eighth, which
        // fills the measure exactly.
        InsertionRefusal::Set(InsertionRefusal::MeasureFull);
        return false;
    }
    int32_t position = 0;
    // The click is made relative to the measure: with x 650, measure left 500 and system left 100,
    // xm is 250. A header of 50 in a width of 450 then gives position 500.
    if (!NoteInsertion::PositionInMeasure(port, measure, NoteInsertion::kVoiceSymbolHeaderSize,
                                          x - (measure->GetLeft() - system->GetLeft()), position))
        return false;

    // Taken before the new voice and rest exist, as the stem update below needs the earlier state
    // to compare with.
    const uint32_t voicesBefore = VoicesInUseOf(measureStaff);
    Voice* voice = NoteInsertion::FindOrCreateVoice(measureStaff, uint16_t(voiceNumber));
    Pause* rest = NewRestAt(port, document, measureStaff, voice, position,
                            MiddleOffset(staff->GetLineCount()), name.c_str(), value);
    PlaybackUpkeep::InsertSymbolEvents(AsVoiceSymbol(rest));
    // A voice that came into use beside another sets their stems apart.
    if (StemsFollowVoicesInUse(port, measureStaff, voicesBefore) && window) window->SetNeedsFullRedraw(true);
    // Beaming works on the whole voice, so notes away from the click may change too, which is why
    // a full redraw is asked for.
    if (beaming) {
        RebeamVoice(port, sheet, voice);
        if (window) window->SetNeedsFullRedraw(true);
    }
    // With automatic spacing off, a rest clicked at 500 stays there, while one at -40, in the
    // header, is laid out with its voice.
    if (NoteInsertion::LaysOutClickedSymbol(spacing, position)) RespaceVoice(port, voice);
    // The sheet receives the rest last, when its voice has been beamed and spaced.
    if (sheet) sheet->Insert(nullptr, rest, false);
    return true;
}
