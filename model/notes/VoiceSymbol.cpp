/*
 * Computes the duration factor that tuplet marks give a voice symbol, and supplies the base
 * destructor and a GetX that fails for kinds without their own.
 */
#include "model/notes/VoiceSymbol.h"

#include "model/marks/Irregular.h"
#include "model/marks/MarkIrreg.h"
#include "model/notes/NoteValue.h"
#include "model/structure/iterators/LinkedChildren.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "platform/AssertFailed.h"
#include "store/PersistentFrame.h"

VoiceSymbol::~VoiceSymbol() {
    ReleaseLinks(_attributes);
    ReleaseLinks(_voice);
}

int32_t VoiceSymbol::GetX(GraphicPort*, const MeasureCrd&) {
    AssertFailed("VoiceSymbol::GetX", "VoiceSymbol", __LINE__);
}

double VoiceSymbol::TupletFactorOf(VoiceSymbol* symbol) {
    double factor = NoteValue::kWholeThousandths;
    for (VoiceSymbolAttribute* attribute : LinkedChildrenOf<VoiceSymbolAttributeRel>(symbol)) {
        auto* mark = dynamic_cast<MarkIrreg*>(attribute);
        Irregular* tuplet = mark ? MarkIrregIrregRel::GetIrregular(mark) : nullptr;
        // Skipping these also keeps _n from dividing by zero.
        if (!tuplet || tuplet->_n < 1 || tuplet->_m < 1) continue;
        // Factors accumulate over the marks: _n 3 with _m 2 turns 1000 into about 666.7, and a
        // second such mark makes it about 444.4.
        factor = factor * tuplet->_m / tuplet->_n;
    }
    return factor;
}
