#pragma once

#include "store/DoubleAggregation.h"
#include "store/PersistentFrame.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

class GraphicPort;
class Stringa;
class WFont;

#pragma pack(push, 2)

// A text font of a document: a face name, a size and a style, shared by the
// texts that use the same three values and counted by them. The document's
// font relation (DocumentFontRel) finds, creates and destroys fonts; texts
// select one into the port with SelectInPort before they draw. Record of 34
// bytes, virtual-table word at 0. The run-time font at 26 is the port's font
// object for the face; it means something only in memory and is made again
// after loading.
class ZunaFont {
    PERSISTENT_OBJECT(ZunaFont);

public:
    // A font of count 0 with a copy of the face (not null) and its run-time font
    // made at once on the port; unlinked.
    ZunaFont(const char* face, int32_t size, int8_t style, GraphicPort* port);
    explicit ZunaFont(RestoreTag) {}
    // Frees the face and releases the links (unlinked before). The run-time font
    // is kept: undoing the deletion brings the record back with its pointer.
    virtual ~ZunaFont();

    // Makes the port draw text in this font at `percentage` of the stored size
    // (100 for page texts; the staff's line space for texts inside a staff,
    // whose size is in hundredths of the line space).
    void SelectInPort(GraphicPort* port, int32_t percentage);

    // The face name, read within its pool block (empty when there is none).
    std::string_view GetFace() const;
    int32_t GetSize() const { return _size; }
    void SetSize(int32_t size) { SetField(this, _size, size); }
    int8_t GetStyle() const { return _style; }
    int32_t GetRefCount() const { return _refCount; }
    void SetRefCount(int32_t count) { SetField(this, _refCount, count); }
    WFont* RunTimeFont() const { return _font; }

    // After a load (Creator slots 1 and 5): a new run-time font made from the
    // stored face; the loaded pointer belongs to another run and is not read.
    void AfterLoad();
    // Zeroes the run-time font's address in a copy of a record about to be written.
    static void ClearRunTimeFields(void* copy);

    // The largest text height, in page units either way, handed to the port:
    // nothing beyond the page's coordinate range can be seen, and a damaged
    // stored size must not ask the device for a giant font.
    static constexpr int32_t kMaxTextSize = 32000;

    BotT<ZunaFont, 3, 3> _document; // 4: member: document (DocumentFontRel)
    Stringa* _face;                 // 16: owned
    int32_t _size;                  // 20: text height at scale 100
    int8_t _style;                  // 24: 0 plain, 1 and 2 one more attribute each
    uint8_t _filler25;              // 25: not interpreted
    WFont* _font;                   // 26: run-time port font; meaningless in a file
    int32_t _refCount;              // 30: texts that use the font
};

#pragma pack(pop)

ROLE_MEMBER(ZunaFont, _document);

static_assert(sizeof(ZunaFont) == 34);
static_assert(offsetof(ZunaFont, _document) == 4);
static_assert(offsetof(ZunaFont, _face) == 16);
static_assert(offsetof(ZunaFont, _size) == 20);
static_assert(offsetof(ZunaFont, _style) == 24);
static_assert(offsetof(ZunaFont, _filler25) == 25);
static_assert(offsetof(ZunaFont, _font) == 26);
static_assert(offsetof(ZunaFont, _refCount) == 30);
