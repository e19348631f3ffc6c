#pragma once

#include "store/DoubleAggregation.h"
#include "store/PersistentFrame.h"
#include "store/SingleAggregation.h"
#include "store/SingleCollection.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// The root of a score: its pages, text fonts, preference records, document
// staves and music-font symbols, the count of pages made so far and the mixer's
// solo flag. Record of 150 bytes, virtual-table word at 0. Its relations
// (DocumentPageRel, DocumentFontRel, DocumentPreferencesRel,
// DocumentDocStaffRel, DocumentFontSymbolRel) link and find its children.
class Document {
    PERSISTENT_OBJECT(Document);

public:
    // A new score without pages; the class-wide page size becomes 10000 x 7000.
    // The argument is not used.
    explicit Document(int32_t unused);
    explicit Document(RestoreTag) {}
    // Unlinked from everything before: its heads are released as they are.
    virtual ~Document();

    // The pages made so far through DocumentPageRel::NewPage, which numbers the
    // next one after it; unlinking a page leaves it as it is.
    int16_t GetPageCount() const { return _pageCount; }
    void SetPageCount(int16_t count);

    uint8_t GetSoloFlag() const { return _soloFlag; }
    // Stores the flag; entering solo mode silences the open MIDI output.
    void SetSoloFlag(uint8_t flag);

    // After a load into the current pool: true when the pool's document passes
    // the structural check (DocumentCheck) and every stored value that the
    // program divides by or takes as a kind is one it accepts. The open command
    // refuses a document that is not, as it refuses a damaged file.
    bool IsLoadable() const;

    static int32_t _pageHeight; // page height in page units, class-wide
    static int32_t _pageWidth;  // page width in page units, class-wide

    Top2<3> _pages;                      // 4: owner: pages (DocumentPageRel)
    Top<3> _fonts;                       // 8: owner: text fonts (DocumentFontRel)
    Top<3> _preferences;                 // 12: owner: preference records (DocumentPreferencesRel)
    Top2<3> _docStaves;                  // 16: owner: document staves (DocumentDocStaffRel)
    Top3T<Document, 30, 3> _fontSymbols; // 20: owner: music-font symbols (DocumentFontSymbolRel)
    int16_t _pageCount;                  // 24: pages made through the page relation
    uint8_t _reserved26[120];            // 26: stored as they are; zero
    uint8_t _soloFlag;                   // 146: 1 while the mixer is in solo mode
    uint8_t _reserved147;                // 147: zero
    int16_t _value148;                   // 148: 1 after construction
};

#pragma pack(pop)

ROLE_MEMBER(Document, _fontSymbols);

static_assert(sizeof(Document) == 150);
static_assert(offsetof(Document, _pages) == 4);
static_assert(offsetof(Document, _fonts) == 8);
static_assert(offsetof(Document, _preferences) == 12);
static_assert(offsetof(Document, _docStaves) == 16);
static_assert(offsetof(Document, _fontSymbols) == 20);
static_assert(offsetof(Document, _pageCount) == 24);
static_assert(offsetof(Document, _reserved26) == 26);
static_assert(offsetof(Document, _soloFlag) == 146);
static_assert(offsetof(Document, _reserved147) == 147);
static_assert(offsetof(Document, _value148) == 148);
