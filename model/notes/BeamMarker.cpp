#include "model/notes/BeamMarker.h"

BeamMarker::~BeamMarker() = default;
