#include "app/TaskStaff.h"

Document* TaskStaff::_document = nullptr;
WindowZuna* TaskStaff::_window = nullptr;

TaskStaff::TaskStaff(Document* document, WindowZuna* window) {
    _document = document;
    _window = window;
}
