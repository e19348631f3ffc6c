#pragma once

#include "dialogs/options/D_Nuovo_Sub_A.h"
#include "dialogs/options/D_Nuovo_Sub_B.h"
#include "dialogs/options/D_Nuovo_Sub_C.h"
#include "platform/ui/Dialog.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class AllStaff;
class CZunaWinPreview;
class Document;
class NewMemoryPool;
class Page;
class WindowZuna;

// "Nouveau document": the new score is built before it exists as a window.
// The dialog makes a document in a memory pool of its own, shows its first
// page in a reduced preview (a score window that is current while the dialog
// runs) and lets its three tab pages change it at once: staves and their
// connections, systems and measures, margins and page format. OK hands the
// document and its pool to a new untitled score window; Cancel throws both
// away and gives the current window back to the window on top, or to none.
class DNuovo : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 131;
    static constexpr int kTabs = 1000;
    static constexpr int kStaffList = 1001;
    static constexpr int kPageHost = 1003;
    static constexpr int kPreviewArea = 1004;
    // The page size and margins of a new score (A4 upright).
    static constexpr int32_t kNewPageHeight = 16791;
    static constexpr int32_t kNewPageWidth = 11865;
    static constexpr int32_t kNewRightMargin = 400;
    static constexpr int32_t kNewBottomMargin = 400;
    static constexpr int32_t kNewTopMargin = 2000;
    static constexpr int32_t kNewLeftMargin = 2000;

    // What the wizard needs of the shell, which it cannot reach itself.
    struct Shell {
        // Gives the document, its page and the pool to a new untitled window
        // and destroys the preview; false when no window could be made.
        std::function<bool(WindowZuna* preview, NewMemoryPool* pool)> handOver;
        // Makes the window on top of the frame current again (with its pool),
        // or no window at all when there is none.
        std::function<void()> restoreCurrentWindow;
        // Opens the staff attributes of the group for the preview's document
        // ("Attributs de portée"); true when the user confirmed.
        std::function<bool(Document* document, WindowZuna* preview, AllStaff* group)> editStaff;
    };

    explicit DNuovo(Shell shell, QWidget* parent = nullptr);
    ~DNuovo() override;

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // Empties the preview's window sheet (a full redraw without a device
    // context draws nothing). The pages call it before they change the
    // structure: what goes then leaves no drawn object behind to be drawn
    // out through a system or page it has already left, and DrawPreview
    // draws the whole page anew afterwards.
    void ForgetDrawing();
    // Redraws the preview: the whole first page, white, centred in the preview area.
    void DrawPreview();
    // Rebuilds the staff list and the staff chain from the first page's last system.
    void FillStaffList();
    // Gives every measure of the score the 4/4 meter, shown as common time.
    void SetPreviewTimeSignatures();
    // Whether the first system of the page holds a staff.
    static bool PageHasStaff(Page* page);
    // The name of the staff of the list's line `index` ("Sans titre" for a
    // staff without a name, and for an index no staff has).
    QString GetStaffName(int index);

    // The staff groups of the list's lines, in list order, and their count.
    std::vector<AllStaff*>& StaffChain() { return _staffChain; }
    int16_t StaffCount() const { return _staffCount; }
    void SetStaffCount(int16_t count) { _staffCount = count; }

    CZunaWinPreview* Preview() const { return _preview; }
    Page* PreviewPage() const { return _previewPage; }
    NewMemoryPool* Pool() const { return _pool; }
    Document* GetDocument() const { return _document; }
    D_Nuovo_Sub_A& StavesPage() { return _stavesPage; }
    D_Nuovo_Sub_B& SystemsPage() { return _systemsPage; }
    D_Nuovo_Sub_C& FormatPage() { return _formatPage; }
    // Shows the page of the tab: 0 staves, 1 systems, 2 page format.
    void ShowPage(int index);
    // A double click on the line: the staff's attributes, then its new name
    // in the list; a line that names no staff does nothing.
    void EditStaffOfLine(int line);
    // Takes the line out of the staff list.
    void DeleteListLine(int index);

private:
    void DiscardPreview();

    D_Nuovo_Sub_A _stavesPage;
    D_Nuovo_Sub_B _systemsPage;
    D_Nuovo_Sub_C _formatPage;
    std::vector<AllStaff*> _staffChain;
    int16_t _staffCount = 0;
    CZunaWinPreview* _preview = nullptr;
    Page* _previewPage = nullptr;
    NewMemoryPool* _pool = nullptr;
    Document* _document = nullptr;
    Shell _shell;
    // The program-wide page size before the wizard set its own; a cancelled
    // wizard puts it back.
    int32_t _oldPageHeight = 0;
    int32_t _oldPageWidth = 0;
};
