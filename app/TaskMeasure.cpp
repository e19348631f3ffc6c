#include "app/TaskMeasure.h"

Document* TaskMeasure::_document = nullptr;
WindowZuna* TaskMeasure::_window = nullptr;

TaskMeasure::TaskMeasure(Document* document, WindowZuna* window) {
    _document = document;
    _window = window;
}
