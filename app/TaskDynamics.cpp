/*
 * Lets the user edit the dynamics velocities of the current score's document in a dialog.
 * RunDynamicsValues publishes the document and window, OpenDynamicsValues hands the dialog pointer
 * and the apply step to RunTaskModal, and ApplyDynamicsValues passes the dialog's values on for
 * the published document.
 */
#include "app/TaskDynamics.h"

#include "app/CZunaWinView.h"
#include "app/CommandContext.h"
#include "app/TaskModal.h"
#include "dialogs/options/OpzioniDinamiche.h"
#include "edit/notes/DynamicMarkVelocities.h"
#include "model/structure/preferences/AuxNotePref.h"

Document* TaskDynamics::_document = nullptr;
WindowZuna* TaskDynamics::_window = nullptr;

namespace {
OpzioniDinamiche* gDynamicsValues = nullptr;
} // namespace

TaskDynamics::TaskDynamics(Document* document, WindowZuna* window) {
    _document = document;
    _window = window;
}

void TaskDynamics::RunDynamicsValues() {
    CZunaWinView* view = CommandContext::CurrentView();
    if (!view) return;
    // The constructor sets the statics, and they keep their values after this local object is
    // gone.
    const TaskDynamics publish(view->WindowZuna::GetDocument(), view);
    (void)publish;
    OpenDynamicsValues();
}

void TaskDynamics::OpenDynamicsValues() {
    RunTaskModal<TaskDynamics>(gDynamicsValues, &ApplyDynamicsValues);
}

void TaskDynamics::ApplyDynamicsValues() {
    if (!gDynamicsValues || !_document) return;
    const OpzioniDinamiche& dialog = *gDynamicsValues;
    // The twelve velocities go by position: SF is sixth, between MP and MF, and RF comes last,
    // after FFFF.
    StoreDynamicsValues(_document,
                        {dialog.GetVelocityPPPP(), dialog.GetVelocityPPP(), dialog.GetVelocityPP(),
                         dialog.GetVelocityP(), dialog.GetVelocityMP(), dialog.GetVelocitySF(),
                         dialog.GetVelocityMF(), dialog.GetVelocityF(), dialog.GetVelocityFF(),
                         dialog.GetVelocityFFF(), dialog.GetVelocityFFFF(), dialog.GetVelocityRF()},
                        &DynamicMarkVelocities::FollowNewValues);
}
