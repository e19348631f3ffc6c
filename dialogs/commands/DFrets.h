#pragma once

#include "platform/ui/Dialog.h"

#include <QFont>

#include <cstdint>
#include <string>

class Document;

// "Accords de guitare": a guitar chord diagram chosen by root, mode and
// chord of the chord table, with the size it will have on the page. The
// preview shows the diagram's character in its fret font at 72 points (the
// face the font substitution table gives, when it gives one) and the chord's
// name beside it. Choosing a root or a mode fills the chord list with that
// root's and mode's chords and shows the first of them, so that OK always
// applies a chord of the lists as they stand. It opens on "C", "majeur", the
// first chord and 36 points.
class DFrets : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 613;
    static constexpr int kPreview = 1043;
    static constexpr int kName = 1044;
    static constexpr int kRootList = 1031;
    static constexpr int kModeList = 1032;
    static constexpr int kSizeList = 1033;
    static constexpr int kChordList = 1048;
    static constexpr int kInitialSizeRow = 7;
    static constexpr int kPreviewPoints = 72;

    explicit DFrets(Document* document = nullptr, QWidget* parent = nullptr);

    bool OnInitDialog() override;

    // The chord shown last: its character code, fret font face and displayed name.
    int16_t GetGlyph() const { return _glyph; }
    std::string GetFontName() const { return _face; }
    std::string GetChordName() const { return _name; }
    // The size of the selected size row, in font-size units.
    int16_t GetSize();

    // Takes the chord of the table as the chord shown; a triple without an
    // entry leaves the chord shown as it was.
    void LookUpChord(int root, int mode, int variant);
    // Empties the chord list and fills it with the labels of the root and mode.
    void FillChordList(int root, int mode);

private:
    void ShowChord();
    void OnRootOrModeChosen();

    std::string _name;
    std::string _face;
    int16_t _glyph = 0;
    QFont _previewFont;
};
