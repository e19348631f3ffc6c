#pragma once

#include "model/structure/preferences/PagePref.h"
#include "platform/ui/Dialog.h"

#include <cstdint>

class Document;
class Page;

// "Modification de mise en page": the four margins of the page (or of every
// page, as the program's margin setting says), and the document's page
// format: a size of the A or B series (numbers 0 .. 5), or a custom size of
// at least 5950 high and 4060 wide, upright or across. Each is a number field
// (ui::Dialog::SetNumberField): a margin within 0 .. the room the page leaves
// beside the opposite margin, a series number within 0 .. 5, a custom size
// within its minimum .. the largest page. OK checks the margins again against
// the size chosen, since the size may have shrunk after them.
class DModificaPagina : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 164;
    static constexpr int kTopField = 1013;
    static constexpr int kBottomField = 1014;
    static constexpr int kLeftField = 1015;
    static constexpr int kRightField = 1016;
    static constexpr int kSeriesAField = 1017;
    static constexpr int kSeriesBField = 1018;
    static constexpr int kHeightField = 1021;
    static constexpr int kWidthField = 1023;
    static constexpr int kSeriesASpin = 1024;
    static constexpr int kSeriesBSpin = 1025;
    static constexpr int kSeriesA = 1019;
    static constexpr int kSeriesB = 1020;
    static constexpr int kCustom = 1022;
    static constexpr int kUpright = 1011;
    static constexpr int kAcross = 1012;

    static constexpr int kSizes = 6;
    static constexpr int kMinCustomHeight = 5950;
    static constexpr int kMinCustomWidth = 4060;
    static constexpr int32_t kMaxCustomSize = PagePref::kMostPageSize;

    enum class Format { A, B, Custom };
    struct Size {
        int32_t height;
        int32_t width;
    };
    // The upright sizes of the two series, by number.
    static constexpr Size kSeriesASizes[kSizes] = {{83955, 59325}, {67164, 47460}, {50373, 35595},
                                                   {33582, 23730}, {16791, 11865}, {8395, 5932}};
    static constexpr Size kSeriesBSizes[kSizes] = {{87306, 61794}, {72755, 51495}, {58204, 41196},
                                                   {43653, 30897}, {29102, 20598}, {14551, 10299}};

    DModificaPagina(Document* document, Page* page, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

protected:
    int32_t _top = 0;
    int32_t _bottom = 0;
    int32_t _left = 0;
    int32_t _right = 0;
    Format _format = Format::Custom;
    bool _across = false;
    int16_t _seriesA = 4;
    int16_t _seriesB = 4;
    int32_t _customHeight = 0;
    int32_t _customWidth = 0;
    // The page size the format and the orientation give.
    int32_t _pageHeight = 0;
    int32_t _pageWidth = 0;

private:
    void IdentifyFormat(int32_t height, int32_t width);
    void ComputePageSize();
    void OnMarginChanged(int field);
    void UpdateMarginBounds();
    void OnSeriesNumberChanged(int field);
    void OnFormatClicked();
    void Orient(bool across);
    void ShowFormat();
    bool MarginsFit() const;

    int32_t _recordHeight = 0;
    int32_t _recordWidth = 0;
};
