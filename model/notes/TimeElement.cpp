#include "model/notes/TimeElement.h"

TimeElement::TimeElement(int16_t beat, int16_t clock) {
    // The pool hands out zeroed objects: the links and the reserved word start null.
    _beat = beat;
    _clock = clock;
    _refCount = 0;
}

TimeElement::~TimeElement() {
    ReleaseLinks(_measure);
}
