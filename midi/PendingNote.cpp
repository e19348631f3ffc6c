/*
 * Divides a note in two by linking a clone into its chain of ties.
 */
#include "midi/PendingNote.h"

PendingNote* PendingNote::CutAt(int32_t at) {
    PendingNote* rest = Clone();
    rest->_duration = _duration - at;
    rest->_ended = _ended;
    _duration = at;
    // A note that already continues keeps its chain: the rest goes between it and the former
    // continuation.
    if (_tiedTo) {
        rest->_tiedTo = _tiedTo;
        _tiedTo->_tiedFrom = rest;
    }
    _tiedTo = rest;
    rest->_tiedFrom = this;
    return rest;
}
