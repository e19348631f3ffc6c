#pragma once

#include "model/marks/Spanner.h"
#include "store/PersistentFrame.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

class MarkEndings;
class Stringa;

#pragma pack(push, 2)

// A repeat-ending bracket over a run of measures: a line with a hook down at
// each end and the ending's label under the line near its start, in the
// document's repeat font. It has an anchor (MarkEndings) in every measure of
// the run, so it belongs to the measures of all staves. The bracket always
// runs from the left edge of the first measure (after the clef and key a
// system's first measure shows, as it does where it goes on over a system
// break) to the right edge of the last;
// the stored x (running x of its left end when placed or last dragged) serves
// the drags. y is the line's height below the system's top and the hook length
// runs down from it, both page units. It owns its label. Registered as
// "Endings", record of 28 bytes, virtual-table word at 0.
class Endings : public Spanner {
    PERSISTENT_OBJECT(Endings);

public:
    // A new ending's line height and hook length.
    static constexpr int32_t kNewY = -300;
    static constexpr int32_t kNewHookLength = 200;

    // Makes and keeps a string of the text.
    Endings(const char* text, int32_t x, int32_t y, int32_t hookLength);
    explicit Endings(RestoreTag tag) : Spanner(tag) {}
    // Deletes the owned label and releases the relation header; the anchors must be gone.
    ~Endings() override;

    // A new ending with a copy of the label and the same values; no anchors.
    Endings* Clone() const;

    Stringa* GetText() const { return _text; }
    std::string_view GetTextView() const;
    // Deletes the old label and keeps the new one, which the ending now owns.
    void SetText(Stringa* text);
    Point GetOffset() const { return Point{_x, _y}; }
    void SetOffset(Point point);
    // (x − left of the first measure's system, y).
    Point GetRelativeOffset();
    int32_t GetHookLength() const { return _hookLength; }
    void SetHookLength(int32_t length);

    MarkEndings* FirstMark();
    MarkEndings* LastMark();

    // What the endings command did over a range of measures (ApplyText).
    enum class Applied { Made, Retexted, Deleted, Unchanged };
    // The endings command over the measures from `first` to `last` with a
    // label: when no measure of the range holds an ending, a non-empty label
    // makes one over the range with an anchor in every measure; when every
    // ending met lies over exactly this range, a non-empty label replaces its
    // label and an empty one deletes it (its anchors unlinked and deleted; the
    // window sheet must have let go of them); otherwise nothing changes.
    // `made` receives the new or changed ending, null otherwise.
    static Applied ApplyText(GraphicPort* port, Measure* first, Measure* last, const char* text,
                             Endings** made = nullptr);

    Measure* StartMeasure() override;
    Measure* EndMeasure() override;
    // The left and right edges of the first and last measures at the line's height.
    Point StartPoint(GraphicPort* port) override;
    Point EndPoint(GraphicPort* port) override;
    void DrawShape(GraphicPort* port, Document* document, Page* page, System* system) override;
    // From the left edge of the run's first measure to the right edge of its
    // last, widened by 100 where the bracket itself begins or ends.
    Rect MakePiece(GraphicPort* port, const MeasureCrd& start, const MeasureCrd& end) override;
    SpannerSegments& Pieces() override;
    void GetAnchors(std::vector<DrawPatch*>& anchors) override;

    static SpannerSegments& ClassPieces();

    // Where the bracket's line may start in the measure (running x): its
    // left edge, or, in a system's first measure, after the clef and key
    // signature it shows there (measured on the port at its top staff's line
    // space). Without a port, or before the header widths are installed, the
    // left edge.
    static int32_t LineStartIn(GraphicPort* port, Measure* measure);

    // The label's baseline below the line and its indent from the bracket's left end.
    static constexpr int32_t kTextDrop = 200;
    static constexpr int32_t kTextIndent = 100;

    Top2T<Endings, 44, 3> _marks; // 4: owner: anchors (EndingsMarkEndingsRel)

protected:
    // Over the line, both hooks and the label.
    bool PieceExtent(GraphicPort* port, int32_t& top, int32_t& bottom) override;

private:
    friend struct RecordLayout<Endings>;

    Stringa* _text;         // 8: owned
    uint8_t _reserved12[4]; // 12: never interpreted
    int32_t _x;             // 16
    int32_t _y;             // 20
    int32_t _hookLength;    // 24
};

#pragma pack(pop)

ROLE_MEMBER(Endings, _marks);

template <> struct RecordLayout<Endings> {
    static_assert(sizeof(Endings) == 28);
    static_assert(offsetof(Endings, _marks) == 4);
    static_assert(offsetof(Endings, _text) == 8);
    static_assert(offsetof(Endings, _reserved12) == 12);
    static_assert(offsetof(Endings, _x) == 16);
    static_assert(offsetof(Endings, _y) == 20);
    static_assert(offsetof(Endings, _hookLength) == 24);
};
