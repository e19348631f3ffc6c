/*
 * Keeps WindowZuna::instance, the current score window, meaningful for command handlers: one
 * method reads it as a view, the other picks a successor when a window goes away.
 */
#include "app/CommandContext.h"

#include "app/CZunaWinView.h"
#include "platform/ui/Application.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/MainFrame.h"
#include "store/EditStepListener.h"

CZunaWinView* CommandContext::CurrentView() {
    return dynamic_cast<CZunaWinView*>(WindowZuna::instance);
}

void CommandContext::RestoreCurrentView(const CZunaWinView* leaving) {
    if (leaving && CurrentEditStepListener() == leaving) SetCurrentEditStepListener(nullptr);
    ui::Application* app = ui::Application::Instance();
    ui::MainFrame* frame = app ? app->GetMainFrame() : nullptr;
    auto* view = frame ? dynamic_cast<CZunaWinView*>(frame->ActiveView()) : nullptr;
    if (view == leaving) view = nullptr;
    // With several other views open, the last one in ChildFrames wins, since the loop does not
    // stop at a match.
    if (!view && frame)
        for (ui::ChildFrame* child : frame->ChildFrames())
            if (auto* shown = dynamic_cast<CZunaWinView*>(child->View()); shown && shown != leaving)
                view = shown;
    if (view)
        view->MakeCurrent();
    else
        WindowZuna::instance = nullptr;
}
