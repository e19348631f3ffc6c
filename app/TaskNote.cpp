#include "app/TaskNote.h"

Document* TaskNote::_document = nullptr;
WindowZuna* TaskNote::_window = nullptr;
int16_t TaskNote::_voice = 1;

TaskNote::TaskNote(Document* document, WindowZuna* window, int16_t voice) {
    _document = document;
    _window = window;
    _voice = voice;
}
