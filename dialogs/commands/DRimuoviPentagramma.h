#pragma once

#include "platform/ui/Dialog.h"

#include <vector>

class AllStaff;
class Document;

// "Suppression de portées": the staves of the score listed by name; the
// selected ones move, at each click on "supprimer la portée", from the list
// to the queue of staves to remove (the latest first). At least one staff
// must stay: a click that would queue every staff left is refused with a
// message. Nothing changes in the score while the dialog runs, and Cancel
// forgets the queue.
class DRimuoviPentagramma : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 172;
    static constexpr int kStaffList = 1001;
    static constexpr int kRemove = 1007;

    DRimuoviPentagramma(Document* document, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnCancel() override;

protected:
    Document* _document;
    std::vector<AllStaff*> _listed;
    std::vector<AllStaff*> _queued;
    // The staves that will remain: the document's staff count, less each move.
    int _remaining;

private:
    void QueueSelected();
};
