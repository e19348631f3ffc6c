#pragma once

#include "display/ObjList.h"
#include "tools/drag/Dragger.h"

#include <cstdint>

class VoiceSymbolAttribute;

// The drag of a lyric syllable under its note. The first axis along which
// the pointer moves more than kLockDistance page units decides for the whole
// drag: sideways the syllable follows the pointer in page units, up or down
// it moves by half line spaces, counted from the staff's bottom line, as the
// pointer crosses them. Other voice-symbol attributes do not move.
class VoiceSymbolAttributeDrag : public Dragger {
public:
    static constexpr int32_t kLockDistance = 10;

    VoiceSymbolAttributeDrag(int32_t x, int32_t y, WindowSheet* sheet, VoiceSymbolAttribute* attribute);
    ~VoiceSymbolAttributeDrag() override;

    bool CanMove(int32_t dx, int32_t dy) override;
    void MoveElement(GraphicPort* port, void* element, int32_t dx, int32_t dy, bool keyboard) override;
    void FinishElement(GraphicPort* port, void* element) override;

private:
    VoiceSymbolAttribute* _attribute;
    bool _horizontal = false;
    bool _vertical = false;
    int32_t _trackY = 0;
    ObjList _dragged;
};
