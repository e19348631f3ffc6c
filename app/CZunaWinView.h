#pragma once

#include "platform/ui/ScrollView.h"

// The view of the program's one document template. It becomes the score
// window's view (painting, zoom, scrolling, clicks and keys on the page) when
// the score window lands; until then no command creates one.
class CZunaWinView : public ui::ScrollView {
    Q_OBJECT
public:
    CZunaWinView() = default;
};
