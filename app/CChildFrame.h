#pragma once

#include "platform/ui/ChildFrame.h"

// The frame of each score window. While the score plays or records it can be
// neither activated nor closed (closing the recording window itself ends the
// recording first), and the recent-file and window-list commands are
// disabled, so the playing window stays the active one. Every new child frame
// shows the "Général" palette.
class CChildFrame : public ui::ChildFrame {
    Q_OBJECT
public:
    CChildFrame();

    bool CanActivate() override;
    void OnClose() override;

protected:
    void OnDestroying() override;
};
