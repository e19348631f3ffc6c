#include "app/CommandContext.h"

#include "app/CZunaWinView.h"

CZunaWinView* CommandContext::CurrentView() {
    return dynamic_cast<CZunaWinView*>(WindowZuna::instance);
}
