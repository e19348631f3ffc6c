#pragma once

#include "store/PersistentFrame.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// A page of a document: its systems and free texts, its number and margins.
// Record of 40 bytes, virtual-table word at 0. Pages are made by
// DocumentPageRel::NewPage, which numbers them; whoever makes one sets its
// margins.
class Page {
    PERSISTENT_OBJECT(Page);

public:
    // An unlinked page with that number and no systems.
    explicit Page(int16_t number);
    explicit Page(RestoreTag) {}
    // Unlinked from everything before.
    virtual ~Page();

    int16_t GetNumber() const { return _number; }
    void SetNumber(int16_t number);
    int16_t GetSystemCount() const { return number_of_systems; }
    void SetSystemCount(int16_t count);

    // Margins are stored at 32 bits and read back as their low 16 bits, signed.
    int16_t GetLeftMargin() const { return static_cast<int16_t>(_leftMargin); }
    void SetLeftMargin(int32_t margin);
    int16_t GetRightMargin() const { return static_cast<int16_t>(_rightMargin); }
    void SetRightMargin(int32_t margin);
    int16_t GetTopMargin() const { return static_cast<int16_t>(_topMargin); }
    void SetTopMargin(int32_t margin);
    int16_t GetBottomMargin() const { return static_cast<int16_t>(_bottomMargin); }
    void SetBottomMargin(int32_t margin);

    Bot2<3> _document;             // 4: member: document (DocumentPageRel)
    Top2<3> _systems;              // 12: owner: systems (PageSystemRel)
    Top2T<Page, 50, 3> _pageTexts; // 16: owner: free texts (PagePageTextRel)
    int16_t _number;               // 20: page number, from 1
    int16_t number_of_systems;     // 22: systems on the page
    int32_t _leftMargin;           // 24
    int32_t _rightMargin;          // 28
    int32_t _topMargin;            // 32
    int32_t _bottomMargin;         // 36
};

#pragma pack(pop)

ROLE_MEMBER(Page, _pageTexts);

static_assert(sizeof(Page) == 40);
static_assert(offsetof(Page, _document) == 4);
static_assert(offsetof(Page, _systems) == 12);
static_assert(offsetof(Page, _pageTexts) == 16);
static_assert(offsetof(Page, _number) == 20);
static_assert(offsetof(Page, number_of_systems) == 22);
static_assert(offsetof(Page, _leftMargin) == 24);
static_assert(offsetof(Page, _rightMargin) == 28);
static_assert(offsetof(Page, _topMargin) == 32);
static_assert(offsetof(Page, _bottomMargin) == 36);
