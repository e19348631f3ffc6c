/*
 * Describes the page record to the persistence code, fills it from a PagePrefValues, bounds its
 * page size and publishes it. Apply copies the fields into Document's static page size and
 * gPageLayout, which all documents share, so the record applied last is the one in force. A
 * setter's new value therefore reaches the layout code only with the next Apply.
 */
#include "model/structure/preferences/PagePref.h"

#include "model/structure/document/Document.h"
#include "model/structure/preferences/BoundedField.h"
#include "model/structure/preferences/PageLayoutSettings.h"

namespace {
constexpr int32_t kPagePrefPointers[] = {CLASS_PREFERENCES_POINTERS, 24};
// The offsets repeat the record's layout by hand, so a moved field must be changed here too. The
// bytes at 68 and 69 have no byte order and are left out.
constexpr FieldSwap kPagePrefSwaps[] = {CLASS_PREFERENCES_SWAPS,
                                        Word32(24),
                                        Word32(28),
                                        Word32(32),
                                        Word32(36),
                                        Word32(40),
                                        Word32(44),
                                        Word32(48),
                                        Word32(52),
                                        Word32(56),
                                        Word32(60),
                                        Word16(64),
                                        Word16(66)};
} // namespace

PERSISTENT_CLASS(PagePref, "PagePref", PagePrefCreator, kPagePrefPointers, kPagePrefSwaps);

PagePref::PagePref(const PagePrefValues& values) : ClassPreferences("PagePref") {
    _pageHeight = values.pageHeight;
    _pageWidth = values.pageWidth;
    _instrumentNameFont = values.instrumentNameFont;
    _instrumentNameGap = values.instrumentNameGap;
    _meterNoteGap = values.meterNoteGap;
    _noteBarlineGap = values.noteBarlineGap;
    _reserved48 = values.reserved48;
    _barlineClefGap = values.barlineClefGap;
    _clefKeyGap = values.clefKeyGap;
    _keyMeterGap = values.keyMeterGap;
    _namePlacement = values.namePlacement;
    _namePages = values.namePages;
    _shiftFirstSystem = values.shiftFirstSystem;
}

PagePrefValues PagePref::NewDocumentValues(ZunaFont* instrumentNameFont) {
    // Filled by position: after the font come name gap 50, meter-note gap 200, note-barline gap 0
    // and reserved 50, then three gaps of 100, names on every system of all pages, and no shift.
    return {16791, 11865, instrumentNameFont, 50, 200, 0, 50, 100, 100, 100, 1, 1, 0};
}

std::span<const BoundedField> PagePref::BoundedFields() const {
    using R = PagePref;
    // Static, because the returned span only points at the array.
    static constexpr BoundedField kFields[] = {
        BOUNDED_FIELD(R, _pageHeight, "page height", {1, kMostPageSize}),
        BOUNDED_FIELD(R, _pageWidth, "page width", {1, kMostPageSize}),
    };
    return kFields;
}

void PagePref::Apply() {
    // The name gap and the reserved value at 48 are not published.
    Document::_pageHeight = _pageHeight;
    Document::_pageWidth = _pageWidth;
    gPageLayout.meterNoteGap = _meterNoteGap;
    gPageLayout.noteBarlineGap = _noteBarlineGap;
    gPageLayout.barlineClefGap = _barlineClefGap;
    gPageLayout.clefKeyGap = _clefKeyGap;
    gPageLayout.keyMeterGap = _keyMeterGap;
    gPageLayout.shiftFirstSystem = _shiftFirstSystem;
    gPageLayout.instrumentNameFont = _instrumentNameFont;
    gPageLayout.namePages = _namePages;
    gPageLayout.namePlacement = _namePlacement;
}
