/*
 * Holds one borrowed listener pointer; setting another replaces it without deleting it.
 */
#include "store/EditStepListener.h"

namespace {
EditStepListener* gListener = nullptr;
}

EditStepListener* CurrentEditStepListener() {
    return gListener;
}
void SetCurrentEditStepListener(EditStepListener* listener) {
    gListener = listener;
}
