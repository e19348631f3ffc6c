#pragma once

#include "midi/ProgramCStatic.h"
#include "platform/ui/Dialog.h"

#include <array>
#include <string>

// "Choix d'instruments": the 128 program names of one instrument set in a
// grid of cells (programs 1 to 16 down the first column), the list of the
// twelve sets, and the chosen program's number and name. Clicking a cell
// chooses its program. With a personal list shown, a name typed into "Nom:"
// (19 characters at most) renames the chosen program when the next cell is
// clicked. OK keeps the personal lists and hands the set, the program (0:
// none) and the name ("-" for none) to the caller; Cancel keeps nothing.
class DProgramChange : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 573;
    static constexpr int kSetLabel = 1043;
    static constexpr int kProgramNumber = 1044;
    static constexpr int kName = 1013;
    static constexpr int kSetList = 1031;
    static constexpr int kGrid = 1000;
    static constexpr int kCells = 128;
    static constexpr int kGridRows = 16;

    // A set outside 1..12 opens as General MIDI, a program outside 0..128 as none.
    DProgramChange(int set, int program, QWidget* parent = nullptr);
    ~DProgramChange() override;

    bool OnInitDialog() override;
    void OnOK() override;

    void CellClicked(int index);
    ProgramCStatic* Cell(int index) { return _cells[size_t(index)]; }

    int GetInstrumentSet() const { return _set; }
    int GetProgram() const { return _program; }
    // The chosen program's name as stored (Windows-1252 bytes).
    const std::string& GetName() const { return _name; }

private:
    void ShowSetNames();
    void OnSelChangeDevice();
    void OnChangeName();
    bool PersonalListShown();

    std::array<ProgramCStatic*, kCells> _cells{};
    int _set;
    int _program;
    std::string _name = "-";
    bool _nameEdited = false;
};
