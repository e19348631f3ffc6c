#pragma once

#include "platform/ui/Dialog.h"

#include <string>
#include <vector>

class FontPair;

// "Table des polices": the font substitution table of the program. The left
// list shows the faces documents have named (all of them, or only those the
// table leaves to the system, "?"), the right list the faces the program
// brings (platform/ProgramFaces.h) and "Police de système", which leaves a face
// to the program's own choice of face. Choosing a
// system font for the selected document face changes a pending choice; OK
// writes every pending choice into the table, Cancel leaves the table as it
// was. Each row of the left list stands for its own pair, so faces that
// differ only in case stay apart.
class DFont : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 612;
    static constexpr int kDocumentFonts = 1001;
    static constexpr int kSystemFonts = 1002;
    static constexpr int kOnlyMissing = 1019;
    static constexpr int kAll = 1020;
    static constexpr const char* kSystemFontRow = "Police de système";
    static constexpr const char* kNoSubstitute = "?";

    explicit DFont(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    // Runs the dialog modally on the program's table.
    static int OpenFontTable();

private:
    void FillDocumentFonts(bool onlyMissing);
    void ShowSystemFont();
    void ChooseSystemFont();
    // The pair of the selected row of the document fonts, -1 when none is selected.
    int SelectedPair() const;

    std::vector<FontPair*> _pairs;
    // The system face chosen for each pair, in the table's order.
    std::vector<std::string> _pending;
    // The pair of each row of the document fonts.
    std::vector<int> _rowPairs;
};
