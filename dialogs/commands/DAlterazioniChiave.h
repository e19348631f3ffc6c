#pragma once

#include "dialogs/commands/MeasureRangeFields.h"
#include "platform/ui/Dialog.h"

#include <cstdint>

class Document;

// "Armure": a new key signature for a run of measures, on the selected staves
// or on all of them, with the notes moved to the new key on request. The up
// and down arrows step the number of sharps (up) or flats (down), which the
// dialog shows as a picture and as the names of its major and minor keys; it
// always opens at no sharps or flats, over the selected measures or, with
// none selected, from the first measure up to the next key change. The choices of mode, transposition,
// direction and staves open as the document's "MeasurePreferences" record
// last kept them.
class DAlterazioniChiave : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 197;
    static constexpr int kKeyArrows = 1026;
    static constexpr int kNames = 1043;
    static constexpr int kPicture = 1044;
    static constexpr int kMajor = 1021;
    static constexpr int kMinor = 1022;
    static constexpr int kTranspose = 1028;
    static constexpr int kUp = 1019;
    static constexpr int kDown = 1020;
    static constexpr int kSelectedStaves = 1038;
    static constexpr int kAllStaves = 1039;

    static constexpr int16_t kModeMajor = 5;
    static constexpr int16_t kModeMinor = 6;
    static constexpr int16_t kDirectionUp = 1;
    static constexpr int16_t kDirectionDown = 2;
    static constexpr int16_t kStavesSelected = 3;
    static constexpr int16_t kStavesAll = 4;
    static constexpr int kMaxAccidentals = 7;

    explicit DAlterazioniChiave(Document* document, QWidget* parent = nullptr);

    bool OnInitDialog() override;

    // The names of the major and minor keys of a key signature (-7 .. +7).
    static const char* KeyNames(int key);

protected:
    MeasureRangeFields _range;
    int16_t _transposeNotes;
    int16_t _mode;
    int16_t _direction;
    int16_t _staves;
    int16_t _key = 0;

private:
    void ShowKey();
};
