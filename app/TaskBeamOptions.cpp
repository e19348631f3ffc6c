/*
 * Runs the two beam-option dialogs for the current score window and stores their choices in its
 * document. A Run routine publishes the document and window in the shared statics, then calls its
 * Open routine, which hands the matching Apply routine to RunTaskModal. Open called directly works
 * on whatever was published last.
 */
#include "app/TaskBeamOptions.h"

#include "app/CZunaWinView.h"
#include "app/CommandContext.h"
#include "app/TaskModal.h"
#include "dialogs/options/OpzioniAutoraggruppa.h"
#include "dialogs/options/OpzioniSottogruppi.h"
#include "model/structure/preferences/NotePref.h"

Document* TaskBeamOptions::_document = nullptr;
WindowZuna* TaskBeamOptions::_window = nullptr;

namespace {

OpzioniAutoraggruppa* gAutoBeam = nullptr;
OpzioniSottogruppi* gSubgroups = nullptr;

void RunBeamOptionsFor(void (*open)()) {
    CZunaWinView* view = CommandContext::CurrentView();
    if (!view) return;
    // Constructing this object fills the statics, so it must come before open(): the Apply
    // routines store nothing while _document is null. The qualified GetDocument picks the score's
    // Document, not the ui::Document that ScrollView returns.
    const TaskBeamOptions publish(view->WindowZuna::GetDocument(), view);
    (void)publish;
    open();
}

} // namespace

TaskBeamOptions::TaskBeamOptions(Document* document, WindowZuna* window) {
    _document = document;
    _window = window;
}

void TaskBeamOptions::RunAutoBeamOptions() {
    RunBeamOptionsFor(&OpenAutoBeamOptions);
}

void TaskBeamOptions::OpenAutoBeamOptions() {
    RunTaskModal<TaskBeamOptions>(gAutoBeam, &ApplyAutoBeamOptions);
}

void TaskBeamOptions::ApplyAutoBeamOptions() {
    if (!gAutoBeam || !_document) return;
    const OpzioniAutoraggruppa& dialog = *gAutoBeam;
    StoreAutoBeamOptions(
        _document, {{dialog.GetBinaryGrouping(), dialog.GetTernaryGrouping(), dialog.GetCompoundGrouping(),
                     dialog.GetFiveEightGrouping(), dialog.GetSevenEightGrouping()}});
}

void TaskBeamOptions::RunSubgroupOptions() {
    RunBeamOptionsFor(&OpenSubgroupOptions);
}

void TaskBeamOptions::OpenSubgroupOptions() {
    RunTaskModal<TaskBeamOptions>(gSubgroups, &ApplySubgroupOptions);
}

void TaskBeamOptions::ApplySubgroupOptions() {
    if (!gSubgroups || !_document) return;
    const OpzioniSottogruppi& dialog = *gSubgroups;
    // The values go by position: Extra1 is third and Extra2 fifth, with the single-note beam
    // between them.
    StoreSubgroupOptions(_document, {dialog.GetBeamType(), dialog.GetCompletion(), dialog.GetExtra1(),
                                     dialog.GetSingleNoteBeam(), dialog.GetExtra2(), dialog.IsExtendBeams(),
                                     dialog.IsStemsOnRests()});
}
