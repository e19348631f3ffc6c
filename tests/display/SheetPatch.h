#pragma once

#include "display/SheetObjectKinds.h"
#include "model/notes/DrawPatch.h"
#include "port/GraphicPort.h"
#include "port/Rect.h"
#include "port/WRegion.h"

#include <string>
#include <vector>

// A drawn object for sheet tests: given rectangles, a voice number and an id.
// Draw logs a line DrawLine(id, 0, 0, 0) on the port; every call of
// AddBoundsToRegion is appended to `boundsLog` by id; it is hit inside its
// rectangles (edges excluded) and meets a region that one of them meets.
class SheetPatch : public DrawPatch {
public:
    SheetPatch(int id, std::vector<Rect> rects, int16_t voice = 0)
        : id(id), rects(std::move(rects)), voice(voice) {}

    void AddBoundsToRegion(GraphicPort*, Page*, RectList& out, WindowSheet*) override {
        boundsLog.push_back(id);
        out.insert(out.end(), rects.begin(), rects.end());
    }
    void Draw(GraphicPort* port, Page*, bool) override { port->DrawLine(id, 0, 0, 0); }
    bool HitTest(GraphicPort*, Page*, int32_t h, int32_t v) override {
        for (const Rect& r : rects)
            if (r.left < h && h < r.right && r.top < v && v < r.bottom) return true;
        return false;
    }
    bool IntersectsRegion(GraphicPort* port, Page*, WRegion* region) override {
        bool meets = false;
        for (const Rect& r : rects) {
            WRegion* own = port->NewRegion();
            Point topLeft{r.left, r.top}, bottomRight{r.right, r.bottom};
            port->RectRegion(own, &topLeft, &bottomRight);
            WRegion* overlap = port->SectRegions(own, region);
            meets = meets || !port->EmptyRegion(overlap);
            delete overlap;
            delete own;
        }
        return meets;
    }

    int id;
    std::vector<Rect> rects;
    int16_t voice;
    static inline std::vector<int> boundsLog;
};

// Kinds that the sheet treats apart: an accidental and a control-point handle.
class SheetAccidental : public SheetPatch {
    using SheetPatch::SheetPatch;
};
class SheetHandle : public SheetPatch {
    using SheetPatch::SheetPatch;
};

// Makes the sheet know the test objects' voices and kinds.
inline void JoinSheetPatchKinds() {
    SheetObjectKinds::AddVoiceRule([](DrawPatch* object, int16_t& voice) {
        auto* patch = dynamic_cast<SheetPatch*>(object);
        if (patch) voice = patch->voice;
        return patch != nullptr;
    });
    SheetObjectKinds::AddAccidentalClass<SheetAccidental>();
    SheetObjectKinds::AddHandleClass<SheetHandle>();
}
