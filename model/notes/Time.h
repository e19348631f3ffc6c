#pragma once

#include "model/notes/DrawPatch.h"
#include "model/notes/MeasureSymbol.h"
#include "port/Point.h"
#include "store/PersistentFrame.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Document;
class Tempo;
class ZunaFont;

#pragma pack(push, 2)

// A tempo (metronome) mark over a measure: a note glyph of the music font,
// its augmentation dots, an optional ratio written small above it, and
// " = " with the beats per minute. It applies from a beat of its measure; the
// Tempo time elements that carry it into the performance point at it, and it
// holds one of them. Drawn once for the system, once per staff connection or
// once per staff, as the metronome preferences place it; a range mark (two
// different tempo values) shows " = lower - upper". It
// cannot be picked. Registered as "Time", record of 68 bytes, virtual-table
// words at 0 and 12.
class Time : public MeasureSymbol, public DrawPatch {
    PERSISTENT_OBJECT(Time);

public:
    // The values of a new mark, in the order the constructor takes them.
    struct Values {
        ZunaFont* numbersFont;
        ZunaFont* musicFont;
        int16_t tempo;
        int16_t tempoMax;
        int16_t beat;
        uint8_t kind;
        int16_t dots;
        int16_t ratioLeft;
        int16_t ratioRight;
        int32_t x;
        int32_t y;
    };

    // The fonts are taken as they are given (one reference each, which the
    // mark gives back when it goes); no Tempo element yet.
    explicit Time(const Values& values);
    explicit Time(RestoreTag tag) : MeasureSymbol(tag), DrawPatch(tag) {}
    // Lets go of the tempo elements: every Tempo of the document that plays
    // the mark forgets it, the held element is released through the measure's
    // time elements (deleted when no one else holds it), and both fonts are
    // given back.
    ~Time() override;

    // Measure-symbol operations.
    // Draws the mark at every placement of its system, in system coordinates.
    virtual void DrawForCoordinate(GraphicPort* port);
    // The empty rectangle: the mark has no text box of its own.
    virtual void GetTextBounds(GraphicPort* port, Rect& out);
    int32_t GetX(GraphicPort* port, const MeasureCrd& coordinate) override;
    // DrawForCoordinate with the measure context already set.
    virtual void DrawInContext(GraphicPort* port);
    // A copy for the document with every value but the Tempo element, its
    // fonts acquired there by face, size and style.
    virtual Time* CloneToDocument(GraphicPort* port, Document* document);
    // The same for this mark's own document.
    Time* Clone();

    // Drawing operations.
    // One rectangle per placement: the union of the ink the mark's texts
    // draw there (the note glyph's above its reported bounds among it), so
    // that the cells repainted where it stood or stands cover all of it.
    void AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet* sheet) override;
    // A range mark is drawn with both of its tempo values.
    void Draw(GraphicPort* port, Page* page, bool printing) override;
    bool HitTest(GraphicPort*, Page*, int32_t, int32_t) override { return false; }
    bool IntersectsRegion(GraphicPort*, Page*, WRegion*) override { return false; }

    ZunaFont* GetNumbersFont() const { return _numbersFont; }
    ZunaFont* GetMusicFont() const { return _musicFont; }
    Tempo* GetTempoElement() const { return _tempoElement; }
    // Stores the element the mark holds (one reference, taken by the caller).
    void SetTempoElement(Tempo* element);
    int16_t GetBeat() const { return _beat; }
    void SetBeat(int16_t beat);
    int16_t GetTempo() const { return _tempo; }
    // Both tempo values: the mark is no range afterwards.
    void SetTempo(int16_t bpm);
    int16_t GetTempoMax() const { return _tempoMax; }
    // The note kind 0 to 8; a stored kind outside the table (a damaged file)
    // reads as a quarter, kind 3.
    uint8_t GetNoteValue() const;
    int16_t GetDots() const { return _dots; }
    int16_t GetRatioLeft() const { return _ratioLeft; }
    int16_t GetRatioRight() const { return _ratioRight; }
    Point GetOffset() const { return Point{_x, _y}; }
    // Copies fonts (with their references), both tempo values, beat, kind and
    // the (x, y) pair of another mark.
    void Assign(const Time& other);

    // The music-font character of a note kind, a quarter's for an unknown kind.
    static unsigned char NoteCharacter(int kind);
    // The x of the beat in a measure, system coordinates before the port
    // origin: measure left + (beat - 1) × (width / beats) + offX; a meter
    // without beats, or a beat before the first, stands at the measure's left.
    static int32_t BeatX(int32_t measureLeft, int32_t measureWidth, int16_t beats, int16_t beat,
                         int32_t offX);

    static constexpr uint8_t kQuarter = 3;
    static constexpr uint8_t kLastKind = 8;
    // The placement codes of the metronome preferences.
    static constexpr uint8_t kOncePerSystem = '"';
    static constexpr uint8_t kPerConnection = '#';
    static constexpr uint8_t kPerStaff = '$';
    // The gap between the note glyph and the dots, and between the note and the ratio, page units.
    static constexpr int32_t kNoteGap = 50;
    static constexpr int32_t kRatioGap = 100;
    // The ratio is written at half the numbers font's size.
    static constexpr int32_t kRatioPercent = 50;
    // The least room between a mark raised over the ink under it (a measure
    // number, a chord, a line) and that ink, page units.
    static constexpr int32_t kClearance = 50;

private:
    friend struct RecordLayout<Time>;
    struct TextLayout;

    // The origins (system coordinates) at which the mark stands in the current
    // measure context, within its system's width, each raised where the mark's
    // ink drawn there (`ink`, relative to the origin) would meet the ink of its
    // system under it (the chords with their ledger lines and stems, the
    // notes' signs, tuplet numbers, lines) or a measure number of the system,
    // and kept on the paper. Every drawing, bounds and layout of the mark
    // comes here: wherever the music under it changes, the mark stands
    // clear of it as it is drawn next.
    std::vector<Point> Placements(GraphicPort* port, const Rect& ink) const;
    // Measures the texts with the fonts selected in turn; false without both fonts.
    bool LayOutText(GraphicPort* port, TextLayout& layout) const;
    void DrawText(GraphicPort* port, const TextLayout& layout, Point origin) const;
    // Lets every Tempo of the current document that plays this mark forget it.
    void DetachTempoElements();
    void ReleaseTempoElement();
    void ReleaseFonts();

    uint8_t _reserved16[4];  // 16
    ZunaFont* _numbersFont;  // 20: the digits
    ZunaFont* _musicFont;    // 24: the note glyph and the dots
    Tempo* _tempoElement;    // 28: held
    uint8_t _reserved32[14]; // 32
    uint8_t _kind;           // 46: note kind 0 to 8
    uint8_t _reserved47;     // 47
    int16_t _ratioLeft;      // 48
    int16_t _ratioRight;     // 50
    int16_t _dots;           // 52
    int16_t _beat;           // 54: from 1
    int16_t _tempo;          // 56: beats per minute
    int16_t _tempoMax;       // 58: upper tempo of a range; equal to 56 otherwise
    int32_t _x;              // 60: order among the measure symbols
    int32_t _y;              // 64
};

#pragma pack(pop)

template <> struct RecordLayout<Time> {
    static_assert(sizeof(Time) == 68);
    static_assert(offsetof(Time, _reserved16) == 16);
    static_assert(offsetof(Time, _numbersFont) == 20);
    static_assert(offsetof(Time, _musicFont) == 24);
    static_assert(offsetof(Time, _tempoElement) == 28);
    static_assert(offsetof(Time, _reserved32) == 32);
    static_assert(offsetof(Time, _kind) == 46);
    static_assert(offsetof(Time, _reserved47) == 47);
    static_assert(offsetof(Time, _ratioLeft) == 48);
    static_assert(offsetof(Time, _ratioRight) == 50);
    static_assert(offsetof(Time, _dots) == 52);
    static_assert(offsetof(Time, _beat) == 54);
    static_assert(offsetof(Time, _tempo) == 56);
    static_assert(offsetof(Time, _tempoMax) == 58);
    static_assert(offsetof(Time, _x) == 60);
    static_assert(offsetof(Time, _y) == 64);
};
