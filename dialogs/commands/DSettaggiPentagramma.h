#pragma once

#include "dialogs/commands/DNomiSize.h"
#include "platform/ui/Dialog.h"

#include <cstdint>
#include <vector>

class AllStaff;
class Document;
class WindowZuna;

// "Configurations des portées": the staves of the score, one line per staff
// group of the last system of the first page, in system order. The user joins
// the staves of the selected lines with a connection (a plain line, a brace,
// a bracket, or a bracket and a brace) by its picture button, takes the
// connections off them with the fifth button (two unjoined staves), and
// edits a staff's name, size and distance by a double click on its line,
// through the staff attributes dialog. Nothing changes the score while the
// dialog runs: each change is kept, and the command applies them all, in the
// order they came, as one edit step when the user confirms; Cancel drops them.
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

    // One change asked for while the dialog runs.
    struct Change {
        enum class Kind : uint8_t {
            kConnect,    // a connection button: toggles its kinds over the groups
            kUnjoin,     // the unjoined staves' button: the groups' connections go
            kAttributes, // a double click: the attributes of the one group
        };
        Kind kind = Kind::kConnect;
        // The staff groups of the lines then selected, in list order (top
        // down); for kAttributes the group of the line double-clicked.
        std::vector<AllStaff*> groups;
        // kConnect: the kinds the button toggles, in that order.
        std::vector<uint8_t> kinds;
        // kAttributes: what the staff attributes dialog gave.
        NomiSizeValues values;
    };
    // Asks the staff attributes of a staff group of the document, showing
    // `shown` (what the changes asked for so far make of the group) or, when
    // null, what the document holds; true with the values given when the user
    // confirms.
    // The program installs it at start-up; without it a double click only
    // shows the staff's name again.
    using StaffAttributesOpener = bool (*)(Document* document, AllStaff* group, const NomiSizeValues* shown,
                                           NomiSizeValues& values);
    static void SetStaffAttributesOpener(StaffAttributesOpener opener);

    DSettaggiPentagramma(Document* document, WindowZuna* window, QWidget* parent = nullptr);

    bool OnInitDialog() override;

    // Fills the list with the staves of the score.
    void FillStaffList();
    // The name of the staff of a line (the one a double click gave it, when
    // one did), "Sans titre" when it has none.
    QString GetStaffName(int line) const;
    // The staff groups of the lines, in list order.
    const std::vector<AllStaff*>& StaffGroups() const { return _staves; }
    // The changes asked for (the buttons pressed with a selection, the
    // attributes confirmed), in the order they came.
    const std::vector<Change>& Changes() const { return _changes; }

private:
    void Connect(Change::Kind kind, const std::vector<uint8_t>& kinds);
    void OnDoubleClick();
    // The attributes the last double click on the group's line gave, null when none did.
    const NomiSizeValues* AskedAttributes(AllStaff* group) const;
    // What the staff attributes dialog opens on for the group: what the
    // document holds, changed by every attributes change asked for so far in
    // their order, as OK will apply them: the group's own, and a size or a
    // distance another group's gave every staff; the two choices are the
    // document's, which each change stores.
    NomiSizeValues ShownAttributes(AllStaff* group) const;

    Document* _document;
    std::vector<AllStaff*> _staves;
    std::vector<Change> _changes;
};
