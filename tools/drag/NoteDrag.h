#pragma once

#include "display/ObjList.h"
#include "tools/drag/Dragger.h"

#include <cstdint>
#include <memory>

class ChordSymbol;
class Document;
class Measure;
class Note;
class NoteGhost;
class Staff;
class Stem;
class WindowZuna;

// The drag of a note with the arrow. The first axis along which the pointer
// moves more than kLockDistance page units decides, for the whole drag:
// sideways the note's chord moves within its measure at once (the stem
// carries the chord's place, kept between its neighbours in the voice and
// on its side of the clef changes of its measure staff);
// up or down an outline of the head, the note ghost, follows the pointer from
// staff step to staff step, and the release moves the note to the ghost's
// step and brings into line what follows from it: its ties (removed), its
// place in the chord's and stem's ordered lists, the stem direction when
// stems are automatic, the heads' sides, a beamed stem's end and its beam,
// the accidentals of both steps in the measure, the pitch of its sound
// events, its attributes and the tuplet brackets and handles. A release on
// the note's own step changes nothing. Arrow keys never move a note.
class NoteDrag : public Dragger {
public:
    static constexpr int32_t kLockDistance = 10;

    NoteDrag(GraphicPort* port, int32_t x, int32_t y, Note* note, WindowZuna* window);
    ~NoteDrag() override;

    bool CanMove(int32_t dx, int32_t dy) override;
    void MoveElement(GraphicPort* port, void* element, int32_t dx, int32_t dy, bool keyboard) override;
    void FinishElement(GraphicPort* port, void* element) override;

    bool HorizontalLock() const { return _horizontal; }
    bool VerticalLock() const { return _vertical; }
    // The step the ghost stands on; the note's own step without a ghost.
    int16_t GhostStep() const;

    // The head y (system coordinates) of a staff step, and the step under a
    // head y, truncating toward zero as the drag measures it.
    static int32_t HeadYOfStep(const Staff* staff, int16_t step);
    static int16_t StepOfHeadY(const Staff* staff, int32_t y);

protected:
    void Abandon(GraphicPort* port) override;

private:
    void MoveSideways(GraphicPort* port, int32_t dx);
    void MoveGhost(GraphicPort* port, int32_t dy);
    // The usable width of the measure (its width less the header); 0 or less
    // means the chord cannot move sideways.
    int32_t UsableWidth(GraphicPort* port) const;
    // The stored x range the chord may take: strictly between its neighbours
    // and the clef changes around it.
    void SidewaysLimits(int32_t& low, int32_t& high) const;
    void CommitStep(GraphicPort* port, int16_t newStep);
    void ChooseStemDirection(GraphicPort* port);
    // Files the changed chord again with all that hangs on it
    // (RedrawChangedChord), rebuilds the tuplet handles, repaints the dirty cells.
    void RefileAndRedraw(GraphicPort* port);
    void DropGhost();
    void PutAttributesBack();

    WindowZuna* _window;
    Note* _note;
    Stem* _stem;
    ChordSymbol* _chordSymbol;
    Staff* _staff;
    Measure* _measure;
    Document* _document;
    bool _horizontal = false;
    bool _vertical = false;
    int32_t _currentY;
    int32_t _startY;
    int16_t _startStep;
    int32_t _startStemX;
    int32_t _totalDx = 0;
    std::unique_ptr<NoteGhost> _ghost;
    ObjList _dragged;
};
