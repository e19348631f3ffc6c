/*
 * Joins the keys on both sides of a run of measures about to be deleted, one document staff at a
 * time. PatchKeySignaturesAfterDeletion looks up the signature in force before the run and the one
 * at its end, and where they differ it has RebuildKeySignature write a new one into the measure
 * after the run. MergeKeySignatureNames supplies the marks and accidentals of its glyph name from
 * strings alone. The lookups step back through the run's own measure staves, so these must still
 * be linked.
 */
#include "edit/structure/KeySignaturePatch.h"

#include "display/WindowSheet.h"
#include "edit/structure/MeasureNumbering.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/ClafSignature.h"
#include "model/notes/StaticClaf.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/iterators/FirstSymbolOfKind.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "platform/AssertFailed.h"

#include <algorithm>
#include <vector>

namespace {

constexpr const char* kKeySignaturePatchModule = "ClafSignPatch";
// A key holds at most seven accidentals.
constexpr size_t kMostAccidentals = 7;
// The clef kind written when no clef is in force (as the key insertion writes).
constexpr int kDefaultClefKind = 1;
constexpr const char* kKeySignaturePatchNoAccidentals = "cs1%";

// The accidental letters of a glyph name: what follows the first marker and
// the marks after it, at most seven letters of 'D' or 'B'.
std::string AccidentalsOf(const std::string& name) {
    const size_t marker = name.find_first_of("%$");
    if (marker == std::string::npos) return {};
    // In "cs1$-bbD" the marks "-bb" are skipped and "D" is returned. A name that ends with its
    // marks gives npos here, which fails the loop's size test, so the result is empty.
    size_t at = name.find_first_not_of("b-", marker + 1);
    std::string letters;
    while (at < name.size() && letters.size() < kMostAccidentals && (name[at] == 'D' || name[at] == 'B'))
        letters += name[at++];
    return letters;
}

std::string NameOfInKeySignaturePatch(ClafSignature* signature) {
    FontSymbol* glyph = signature ? signature->GetGlyph() : nullptr;
    return glyph ? std::string(glyph->GetName()) : std::string();
}

} // namespace

std::string MergeKeySignatureNames(const std::string& previous, const std::string& key) {
    const std::string before = AccidentalsOf(previous);
    const std::string after = AccidentalsOf(key);
    std::string marks;
    std::string accidentals;
    const char firstBefore = before.empty() ? '\0' : before.front();
    const char firstAfter = after.empty() ? '\0' : after.front();
    // Comparing the first letters is enough while a name holds accidentals of one kind. Two names
    // without accidentals also match and give a bare "%".
    if (firstBefore == firstAfter) {
        // From "DDD" to "D" the result is "$-bbD": one accidental kept, two cancelled. From "B" to
        // "BBB" it is "%-BBB", since added accidentals get no mark of their own.
        const size_t common = std::min(before.size(), after.size());
        marks.append(common, '-');
        accidentals = after.substr(0, common);
        if (before.size() > common)
            marks.append(before.size() - common, 'b');
        else
            accidentals += after.substr(common);
    } else {
        // Nothing is shared between different kinds, so "DD" followed by "B" gives "$bbB".
        marks.append(before.size(), 'b');
        accidentals = after;
    }
    // The marker follows the previous key, not the new one, because it tells which kind of
    // accidental the marks refer to.
    return std::string(1, firstBefore == 'D' ? '$' : '%') + marks + accidentals;
}

ClafSignature* FindKeySignatureOfMeasureStaff(MeasureStaff* measureStaff) {
    return FirstSymbolOfKind<ClafSignature>(measureStaff);
}

ClafSignature* KeySignatureInForceAt(MeasureStaff* measureStaff) {
    // The given measure staff is searched first, and a signature without a glyph ends the search
    // too.
    for (MeasureStaff* cell = measureStaff; cell; cell = DocMeasureStaffRel::PreviousMeasureStaff(cell))
        if (ClafSignature* signature = FindKeySignatureOfMeasureStaff(cell)) return signature;
    return nullptr;
}

StaticClaf* FindStaticClafOfStaff(Measure* measure, DocStaff* docStaff) {
    Check(measure && docStaff, "m && ds", kKeySignaturePatchModule, __LINE__);
    return FirstSymbolOfKind<StaticClaf>(DocMeasureStaffRel::FindMeasureStaff(measure, docStaff));
}

StaticClaf* FindStaticClafBefore(Measure* measure, DocStaff* docStaff) {
    Check(measure != nullptr, "meas", kKeySignaturePatchModule, __LINE__);
    // Along the document staff's measure staves, which follow the score's order.
    for (MeasureStaff* cell = DocMeasureStaffRel::FindMeasureStaff(measure, docStaff); cell;
         cell = DocMeasureStaffRel::PreviousMeasureStaff(cell))
        if (StaticClaf* clef = FindStaticClafOfStaff(DocMeasureStaffRel::GetMeasure(cell), docStaff))
            return clef;
    return nullptr;
}

ClafSignature* RebuildKeySignature(GraphicPort* port, Document* document, MeasureStaff* measureStaff,
                                   ClafSignature* key, ClafSignature* previous, StaticClaf* clef) {
    Check(key != nullptr, "lastClafSignature", kKeySignaturePatchModule, __LINE__);
    std::string suffix;
    // A key without a glyph leaves the suffix empty: the name is then just "cs" and the clef kind,
    // while key and mode are still copied.
    if (key->GetGlyph()) {
        const std::string before = NameOfInKeySignaturePatch(previous);
        suffix = MergeKeySignatureNames(before.empty() ? kKeySignaturePatchNoAccidentals : before,
                                        NameOfInKeySignaturePatch(key));
    }
    const int kind = clef ? clef->GetKind() : kDefaultClefKind;
    const std::string name = "cs" + std::to_string(kind) + suffix;
    FontSymbol* glyph = AcquireFontSymbol(port, document, name.c_str());
    return MeasureStaffMeasStaffSymRel::NewClafSignature(measureStaff, glyph, 0, 0, key->GetKey(),
                                                         key->GetMode());
}

void PatchKeySignaturesAfterDeletion(GraphicPort* port, WindowSheet* sheet, Document* document,
                                     Measure* first, Measure* last) {
    Measure* next = MeasureAfter(document, last);
    if (!next) return;
    Measure* before = MeasureBefore(document, first);
    std::vector<DocStaff*> docStaves;
    for (DocStaff* docStaff : Children<DocumentDocStaffRel>(document))
        docStaves.push_back(docStaff);
    for (DocStaff* docStaff : docStaves) {
        ClafSignature* keyBefore =
            before ? KeySignatureInForceAt(DocMeasureStaffRel::FindMeasureStaff(before, docStaff)) : nullptr;
        ClafSignature* keyAtEnd = KeySignatureInForceAt(DocMeasureStaffRel::FindMeasureStaff(last, docStaff));
        // The same object in force at both ends means the run takes no key signature of this staff
        // with it. Objects are compared, not keys, so a run that restates the same key is still
        // patched.
        if (keyBefore == keyAtEnd) continue;
        MeasureStaff* cell = DocMeasureStaffRel::FindMeasureStaff(next, docStaff);
        ClafSignature* own = FindKeySignatureOfMeasureStaff(cell);
        StaticClaf* clef = FindStaticClafOfStaff(next, docStaff);
        // The search resumes before the run, because a clef inside it goes away with it. When the
        // run opens the score, the clef stays null and the default kind is used.
        if (!clef && before) clef = FindStaticClafBefore(before, docStaff);
        if (own && own->GetGlyph()) {
            // Erased while it still stands in its measure staff, then replaced.
            if (sheet) sheet->Remove(own, sheet->Contains(own), true);
            MeasureStaffMeasStaffSymRel::Unlink(own);
            // The old signature is unlinked by now but must stay alive: its glyph name, key and
            // mode are read here, and its glyph is needed once more for the release below.
            RebuildKeySignature(port, document, cell, own, keyBefore, clef);
            ReleaseFontSymbol(document, own->GetGlyph());
            delete own;
        } else if (keyAtEnd) {
            // A silent key signature of the measure only repeated the key at the
            // end of the run; the rebuilt one takes its place, so that the
            // measure keeps one key signature per staff.
            if (own) {
                if (sheet) sheet->Remove(own, false, true);
                MeasureStaffMeasStaffSymRel::Unlink(own);
                delete own;
            }
            // The measure after the run showed no key of its own and relied on the one at the
            // run's end. If the run went from "DD" to "B", it now gets "$bbB"; without this it
            // would fall back to the key before the run.
            RebuildKeySignature(port, document, cell, keyAtEnd, keyBefore, clef);
        }
    }
}
