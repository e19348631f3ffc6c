/*
 * Destroys a time mark by releasing its sound-event link word before the base part goes.
 */
#include "model/notes/MarkUp.h"

MarkUp::~MarkUp() {
    ReleaseLinks(_soundEvents);
}
