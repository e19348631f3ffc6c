/*
 * Fills a dialog's list with device names and turns the selected row back into a device number;
 * both steps need the same device vector, since a row is an index into it.
 */
#include "midi/MidiDeviceList.h"

#include "platform/ui/Dialog.h"

void MidiDeviceList::Fill(ui::Dialog& dialog, int list, int missingLine,
                          const std::vector<MidiDevices::Device>& devices, int16_t current) {
    ui::DialogControl box = dialog.Item(list);
    int chosen = devices.empty() ? -1 : 0;
    bool found = false;
    for (size_t i = 0; i < devices.size(); ++i) {
        box.AddString(QString::fromStdString(devices[i].name));
        if (devices[i].number == current) {
            chosen = int(i);
            found = true;
        }
    }
    box.SetCurSel(chosen);
    // With kNone no device was ever chosen, so falling back to the first row calls for no notice.
    if (found || current == MidiDevices::kNone) return;
    dialog.SetItemText(
        missingLine,
        devices.empty()
            ? QStringLiteral("Le port %1 n'existe plus, et aucun autre n'est présent.").arg(current)
            : QStringLiteral("Le port %1 n'existe plus.").arg(current));
    dialog.Item(missingLine).Show(true);
}

int16_t MidiDeviceList::Chosen(ui::Dialog& dialog, int list, const std::vector<MidiDevices::Device>& devices,
                               int16_t current) {
    const int index = dialog.Item(list).CurSel();
    // Row and number can differ: in a list headed by the synthesiser, row 0 gives -1 and row 1
    // gives 0.
    return index >= 0 && index < int(devices.size()) ? devices[size_t(index)].number : current;
}
