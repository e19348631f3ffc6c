#pragma once

#include "platform/ui/Dialog.h"

#include <cstdint>
#include <vector>

class AllStaff;
class Document;
class WindowZuna;

// "Configurations des portées": the staves of the score, one line per staff
// group of the last system of the first page, in system order. The user joins
// the staves of the selected lines with a connection (a plain line, a brace,
// a bracket, or a bracket and a brace) by its picture button, and edits a
// staff's name, size and distance by a double click on its line, through the
// staff attributes dialog. The buttons change the score at once, through the
// connector the command gives the dialog, each click in an edit step of its
// own; Cancel leaves the connections made.
class DSettaggiPentagramma : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 165;
    static constexpr int kStaffList = 1001;
    static constexpr int kConnectLine = 1007;
    static constexpr int kConnectBrace = 1008;
    static constexpr int kConnectBracket = 1009;
    static constexpr int kConnectBracketBrace = 1010;
    static constexpr int kConnectNone = 1011;

    // One press of a connection button: the staff groups of the lines then
    // selected, in list order (top down), and the kinds it toggles, in that
    // order; no kind for the unjoined staves' button.
    struct Press {
        std::vector<AllStaff*> groups;
        std::vector<uint8_t> kinds;
    };
    // The staff attributes dialog on a staff group of the window's document;
    // it changes the score and redraws the window when the user confirms.
    // The program installs it at start-up; without it a double click only
    // shows the staff's name again.
    using StaffAttributesOpener = void (*)(Document* document, WindowZuna* window, AllStaff* group);
    static void SetStaffAttributesOpener(StaffAttributesOpener opener);

    DSettaggiPentagramma(Document* document, WindowZuna* window, QWidget* parent = nullptr);

    bool OnInitDialog() override;

    // Fills the list with the staves of the score.
    void FillStaffList();
    // The name of the staff of a line, "Sans titre" when it has none.
    QString GetStaffName(int line) const;
    // The staff groups of the lines, in list order.
    const std::vector<AllStaff*>& StaffGroups() const { return _staves; }
    // The presses of the buttons with a selection, in the order they came.
    const std::vector<Press>& Presses() const { return _presses; }

private:
    void Connect(const std::vector<uint8_t>& kinds);
    void OnDoubleClick();

    Document* _document;
    WindowZuna* _window;
    std::vector<AllStaff*> _staves;
    std::vector<Press> _presses;
};
