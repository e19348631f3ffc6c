#pragma once

class WindowSheet;

// For its lifetime the sheet takes removed objects out of their cells without
// painting them out (WindowSheet::SuspendErasing): for the destruction of
// structure already taken off its page, which cannot be drawn any more. The
// caller redraws the window in full afterwards. A null sheet is left alone.
class ErasingPause {
public:
    explicit ErasingPause(WindowSheet* sheet);
    ~ErasingPause();
    ErasingPause(const ErasingPause&) = delete;
    ErasingPause& operator=(const ErasingPause&) = delete;

private:
    WindowSheet* _sheet;
};
