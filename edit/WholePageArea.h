#pragma once

class GraphicPort;
class WRegion;

// While it lives, the commands that act on the marked area act on the whole
// page when the user marked nothing: it gives the edit range a region that
// covers the page (and its margins, where marks may stand) and takes it back
// and deletes it when it ends. With an area marked it changes nothing.
// Construct it after the edit range is set.
class WholePageArea {
public:
    WholePageArea();
    ~WholePageArea();
    WholePageArea(const WholePageArea&) = delete;
    WholePageArea& operator=(const WholePageArea&) = delete;

    // Whether the page stands for a missing marked area.
    bool Active() const { return _region != nullptr; }

private:
    GraphicPort* _port = nullptr;
    WRegion* _region = nullptr;
};
