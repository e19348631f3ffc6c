#include "model/notes/SoundEvent.h"

SoundEvent::~SoundEvent() = default;
