#pragma once

#include "model/structure/preferences/PagePref.h"
#include "platform/ui/Dialog.h"

#include <cstdint>

class DNuovo;
class Page;

// Tab "C" of the new-document wizard: the four margins of the new score's
// first page and the program-wide page size, a size of the A or B series
// (numbers 0 to 5) or a custom height and width, upright or across. Every
// accepted change is applied to the wizard's document at once and redrawn in
// the preview. A margin or a size that would leave the page no usable height
// or width is refused (the fields show what is in force); a refused size is
// reported in a message.
class D_Nuovo_Sub_C : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 134;
    static constexpr int kUpright = 1011;
    static constexpr int kAcross = 1012;
    static constexpr int kTop = 1013;
    static constexpr int kBottom = 1014;
    static constexpr int kLeft = 1015;
    static constexpr int kRight = 1016;
    static constexpr int kANumber = 1017;
    static constexpr int kBNumber = 1018;
    static constexpr int kASeries = 1019;
    static constexpr int kBSeries = 1020;
    static constexpr int kCustomHeight = 1021;
    static constexpr int kCustomSize = 1022;
    static constexpr int kCustomWidth = 1023;
    static constexpr int kASpin = 1024;
    static constexpr int kBSpin = 1025;
    // Formats and orientations.
    static constexpr int32_t kFormatA = 15;
    static constexpr int32_t kFormatB = 16;
    static constexpr int32_t kFormatCustom = 17;
    static constexpr int32_t kOrientUpright = 13;
    static constexpr int32_t kOrientAcross = 14;
    static constexpr int32_t kSizeNumbers = 6;
    static constexpr int32_t kStartSizeNumber = 4; // A4 and B4
    static constexpr int32_t kMinCustomHeight = 5950;
    static constexpr int32_t kMinCustomWidth = 4060;
    static constexpr int32_t kMaxCustomSize = PagePref::kMostPageSize;
    // Page sizes, height and width upright, by series and number.
    static constexpr int32_t kASizes[kSizeNumbers][2] = {{83955, 59325}, {67164, 47460}, {50373, 35595},
                                                         {33582, 23730}, {16791, 11865}, {8395, 5932}};
    static constexpr int32_t kBSizes[kSizeNumbers][2] = {{87306, 61794}, {72755, 51495}, {58204, 41196},
                                                         {43653, 30897}, {29102, 20598}, {14551, 10299}};

    explicit D_Nuovo_Sub_C(DNuovo* parent);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // Sets the page size from the format, the numbers, the custom size and
    // the orientation, and lays the document out again.
    void ApplyPageFormat();
    void SetOrientation(int32_t orientation);

    int32_t Format() const { return _format; }
    int32_t Orientation() const { return _orientation; }

private:
    Page* CurrentPage() const;
    void MarginChanged(int field);
    void SizeNumberChanged(int field, int32_t format);
    void CustomChanged(int field, int32_t& member);
    void RadioClicked(int radio);
    void OrientationClicked(int32_t orientation);
    // Makes the size (upright h × w) the page size under the orientation,
    // when the current margins leave room; scales the systems to it.
    bool UseSize(int32_t height, int32_t width, int32_t orientation);
    // The radio buttons, numbers and spins show the format in force again.
    void ShowFormatInForce();

    DNuovo* _parent;
    int32_t _format = kFormatA;
    int32_t _orientation = kOrientUpright;
    int32_t _aNumber = kStartSizeNumber;
    int32_t _bNumber = kStartSizeNumber;
    int32_t _customHeight;
    int32_t _customWidth;
    bool _initialising = false;
    // The format of the page size in force: what the controls show after a
    // refused size.
    struct FormatInForce {
        int32_t format = kFormatA;
        int32_t aNumber = kStartSizeNumber;
        int32_t bNumber = kStartSizeNumber;
    };
    FormatInForce _inForce;
};
