#pragma once

// A started shell with a score open (StaffDialogShell) and the structure
// commands a musician runs from their menu items: measures and pages added
// and removed, a staff added, a meter and a key set over measures. Each
// dialog is driven through its controls as a click drives it.
#include "ModalDialog.h"
#include "StaffDialogShell.h"
#include "dialogs/commands/AggiungiBattuta.h"
#include "dialogs/commands/AggiungiPagina.h"
#include "dialogs/commands/DAggiungiPentagrammo.h"
#include "dialogs/commands/DAlterazioniChiave.h"
#include "dialogs/commands/DTempoBattuta.h"
#include "dialogs/commands/MeasureRangeFields.h"
#include "dialogs/commands/RimuoviBattuta.h"
#include "dialogs/commands/RimuoviPagina.h"
#include "edit/notes/KeySignatureNames.h"
#include "edit/structure/MeasureNumbering.h"
#include "platform/ui/DialogUpDown.h"
#include "resources/CommandIds.h"

#include <QToolButton>

#include <cstdint>
#include <cstdlib>
#include <string>

class StructureCommandShell : public StaffDialogShell {
public:
    // The key in force at the measure of that number on the document staff.
    int8_t KeyAt(int number, DocStaff* staff) const {
        std::string name;
        int8_t key = 0;
        uint8_t mode = 0;
        FindKeySignatureInForce(name, FindMeasureByNumber(score, int16_t(number)), staff, key, mode);
        return key;
    }

    // "Ajout de mesures": `count` measures before (or after) the measure of that number.
    void AddMeasures(bool before, int measure, int count) {
        RunWithDialog<DAggiungiBattuta>(kCmdAddMeasures, [&](DAggiungiBattuta& dialog) {
            dialog.SetItemInt(DAggiungiBattuta::kCountField, count);
            dialog.SetItemInt(DAggiungiBattuta::kMeasureField, measure);
            if (!before) ClickItem(dialog, DAggiungiBattuta::kAfter);
            ClickItem(dialog, ui::kIdOk);
        });
    }
    // "Suppression de mesures": the measures `from` to `to`.
    void RemoveMeasures(int from, int to) {
        RunWithDialog<DRimuoviBattuta>(kCmdRemoveMeasures, [&](DRimuoviBattuta& dialog) {
            dialog.SetItemInt(MeasureRangeFields::kFromField, from);
            dialog.SetItemInt(MeasureRangeFields::kToField, to);
            ClickItem(dialog, ui::kIdOk);
        });
    }
    // "Ajout de pages": `count` pages after (or before) the page of that number.
    void AddPages(bool after, int page, int count) {
        RunWithDialog<DAggiungiPagina>(kCmdAddPages, [&](DAggiungiPagina& dialog) {
            dialog.SetItemInt(DAggiungiPagina::kCountField, count);
            dialog.SetItemInt(DAggiungiPagina::kPageField, page);
            if (after) ClickItem(dialog, DAggiungiPagina::kAfter);
            ClickItem(dialog, ui::kIdOk);
        });
    }
    // "Suppression de pages": the pages `from` to `to`.
    void RemovePages(int from, int to) {
        RunWithDialog<DRimuoviPagina>(kCmdRemovePages, [&](DRimuoviPagina& dialog) {
            dialog.SetItemInt(DRimuoviPagina::kFromField, from);
            dialog.SetItemInt(DRimuoviPagina::kToField, to);
            ClickItem(dialog, ui::kIdOk);
        });
    }
    // "Ajout de portées": the staff of the kind that button chooses.
    void AddStaff(int button) {
        RunWithDialog<DAggiungiPentagrammo>(kCmdAddStaves, [&](DAggiungiPentagrammo& dialog) {
            Click(dialog, button);
            Click(dialog, ui::kIdOk);
        });
    }
    // "Indication de mesure": the meter of that picture button over the measures.
    void SetMeter(int from, int to, int button) {
        RunWithDialog<DTempoBattuta>(kCmdTimeSignature, [&](DTempoBattuta& dialog) {
            dialog.SetItemInt(MeasureRangeFields::kFromField, from);
            dialog.SetItemInt(MeasureRangeFields::kToField, to);
            Click(dialog, DTempoBattuta::kMeterButtons[button]);
            Click(dialog, ui::kIdOk);
        });
    }
    // "Armure": the key of `key` sharps (flats when negative) over the
    // measures, the notes transposed upwards or downwards when asked.
    void SetKey(int from, int to, int key, int transpose = 0) {
        RunWithDialog<DAlterazioniChiave>(kCmdKeySignature, [&](DAlterazioniChiave& dialog) {
            dialog.SetItemInt(MeasureRangeFields::kFromField, from);
            dialog.SetItemInt(MeasureRangeFields::kToField, to);
            auto* arrows =
                static_cast<ui::DialogUpDown*>(dialog.Item(DAlterazioniChiave::kKeyArrows).Widget());
            for (int step = 0; step < std::abs(key); ++step)
                (key > 0 ? arrows->UpArrow() : arrows->DownArrow())->click();
            if (transpose != 0) {
                Click(dialog, DAlterazioniChiave::kTranspose);
                Click(dialog, transpose > 0 ? DAlterazioniChiave::kUp : DAlterazioniChiave::kDown);
            }
            Click(dialog, ui::kIdOk);
        });
    }
};
