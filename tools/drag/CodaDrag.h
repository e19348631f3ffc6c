#pragma once

#include "display/ObjList.h"
#include "tools/drag/Dragger.h"

#include <cstdint>

class Coda;
class Measure;
class Page;

// The drag of a coda sign with the arrow, freely in both directions. Its x
// is in thousandths of the usable width of its measure (the header measured
// for a staff unit of 100 page units), its y in thousandths of 100 page
// units. Dragged past the right end of its measure or the left edge of the
// header, it passes into the next or previous measure of the score, across
// systems; it stops at the first and last measure of the score and at the
// last bar line of the window's page.
// Dropped where it meets the ink of the music or marks around it, it goes
// up clear of them (MarkRoom).
class CodaDrag : public Dragger {
public:
    // The staff unit for which the sign's measure header is measured.
    static constexpr int32_t kCodaStaffUnit = 100;

    CodaDrag(int32_t x, int32_t y, WindowSheet* sheet, Coda* coda, GraphicPort* port, Page* page);
    ~CodaDrag() override;

    bool CanMove(int32_t dx, int32_t dy) override { return dx != 0 || dy != 0; }
    void MoveElement(GraphicPort* port, void* element, int32_t dx, int32_t dy, bool keyboard) override;
    void FinishElement(GraphicPort* port, void* element) override;

    Measure* GetMeasure() const { return _measure; }

private:
    // The measure of the score next to the sign's (+1) or before it (-1) that
    // it may enter; null at the score's ends or off the window's page.
    Measure* Neighbour(int direction) const;
    void MoveTo(Measure* measure);

    Coda* _coda;
    Measure* _measure;
    GraphicPort* _port;
    Page* _page;
    ObjList _dragged;
};
