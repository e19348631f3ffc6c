/*
 * Links measures to their system and lays them out across it. SpreadEvenly and Justify both walk
 * the measures from left to right and place each through SetXRange, which keeps every width at 1
 * or more. The barline setters change the measures in a number range and then carry the kind over
 * to the neighbour on the other side of the same boundary, with AgreeingBarline deciding what the
 * neighbour gets.
 */
#include "model/structure/relations/SystemMeasureRel.h"

#include "model/structure/iterators/TypedCursor.h"
#include "platform/AssertFailed.h"

void SystemMeasureRel::Link(System* system, Measure* measure) {
    AggregationRel::Link(system, measure);
}
void SystemMeasureRel::InsertAfter(System* system, Measure* measure, Measure* after) {
    AggregationRel::InsertAfter(system, measure, after);
}
void SystemMeasureRel::Unlink(Measure* measure) {
    Check(measure != nullptr, "m", "SystemMeasureRel", 12);
    AggregationRel::Unlink(measure);
}
System* SystemMeasureRel::GetSystem(Measure* measure) {
    Check(measure != nullptr, "m", "SystemMeasureRel", 16);
    return Parent(measure);
}

namespace {
constexpr const char* kSystemMeasureRelFile = "SystemMeasureRel";

Measure* FirstMeasureInSystemMeasureRel(System* system) {
    SystemMeasureRel::Cursor measures(SystemMeasureRel::Owner::PartOf(system));
    return SystemMeasureRel::Member::ObjectOf(measures.Next());
}

// The measure next to this one in its system, null at the system's end.
Measure* NeighbourInSystemMeasureRel(Measure* measure, bool forward) {
    SystemMeasureRel::Cursor measures;
    // Starting from the measure itself, the cursor needs no owner and can step either way.
    measures.SetChild(SystemMeasureRel::Member::PartOf(measure));
    return SystemMeasureRel::Member::ObjectOf(forward ? measures.Next() : measures.Previous());
}

// The kind a neighbour's barline takes where it meets a barline of `kind`,
// from the neighbour's current kind.
uint8_t AgreeingBarline(uint8_t kind, uint8_t neighbour) {
    switch (kind) {
    case Measure::kSingle:
    case Measure::kNone:
    case Measure::kDashed:
        return kind;
    // These two kinds may face each other, so a neighbour that has either keeps it: a repeat set
    // against a thick-thin leaves the thick-thin, while against a double the neighbour turns
    // single.
    case Measure::kRepeat:
    case Measure::kThickThin:
        return neighbour == Measure::kRepeat || neighbour == Measure::kThickThin ? neighbour
                                                                                 : uint8_t{Measure::kSingle};
    case Measure::kDouble:
        return neighbour == Measure::kNone ? neighbour : uint8_t{Measure::kSingle};
    default:
        Check(false, "0", kSystemMeasureRelFile, 57);
        return neighbour;
    }
}

// A position truncated towards zero; a damaged document's widths may give one
// outside the 32-bit range, which is held at its end.
int32_t Truncate(float position) {
    // Converting a float outside the int32_t range is undefined, so the ends are tested first. The
    // upper test includes 2147483648 because the largest int32_t is one less; the lower one leaves
    // out -2147483648, which still fits.
    if (position >= 2147483648.0f) return INT32_MAX;
    if (position < -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(position);
}
} // namespace

void SystemMeasureRel::AddMeasures(System* system, int16_t n) {
    Check(system != nullptr, "s", kSystemMeasureRelFile, 72);
    Check(n != 0, "n", kSystemMeasureRelFile, 73);
    for (int16_t i = 0; i < n; ++i) {
        auto* measure = new Measure(0);
        Check(measure != nullptr, "m", kSystemMeasureRelFile, 76);
        Link(system, measure);
    }
}

int16_t SystemMeasureRel::CountMeasures(System* system) {
    Check(system != nullptr, "s", kSystemMeasureRelFile, 82);
    int16_t count = 0;
    for ([[maybe_unused]] Measure* measure : Children<SystemMeasureRel>(system))
        ++count;
    return count;
}

void SystemMeasureRel::SpreadEvenly(System* system) {
    Check(system != nullptr, "s", kSystemMeasureRelFile, 89);
    SpreadEvenly(system, system->GetLeft(), system->GetRight());
}

void SystemMeasureRel::SpreadEvenly(System* system, int32_t x0, int32_t right) {
    const int16_t n = CountMeasures(system);
    if (n <= 0) return; // no measures, or more than the count holds
    const int32_t width = right - x0;
    int32_t k = 0;
    for (Measure* measure : Children<SystemMeasureRel>(system)) {
        // Multiplying before dividing keeps rounding from adding up, and each right edge is the
        // same expression as the next left edge, so no gaps arise. A width of 1000 from 0 with
        // three measures gives 0..333, 333..666 and 666..1000.
        SetXRange(measure, x0 + width * k / n, x0 + width * (k + 1) / n);
        ++k;
    }
}

void SystemMeasureRel::Justify(System* system) {
    Check(system != nullptr, "s", kSystemMeasureRelFile, 102);
    Justify(system, system->GetLeft(), system->GetRight());
}

void SystemMeasureRel::Justify(System* system, int32_t x0, int32_t right) {
    int32_t natural = 0;
    for (Measure* measure : Children<SystemMeasureRel>(system))
        natural += measure->GetNaturalWidth();
    // Nothing to share in proportion to: every measure gets the same share.
    if (natural <= 0) return SpreadEvenly(system, x0, right);
    const int32_t width = right - x0;
    int32_t acc = 0;
    for (Measure* measure : Children<SystemMeasureRel>(system)) {
        // The product is formed in double, as two int32_t widths multiplied could overflow.
        // Natural widths 100 and 200 over a width of 1000 from 0 give shares of about 333.33 and
        // 666.67: the first measure gets 0..333, the second 333..999.
        const float share =
            static_cast<float>(static_cast<double>(measure->GetNaturalWidth()) * width / natural);
        const int32_t left = x0 + acc;
        SetXRange(measure, left, Truncate(left + share));
        // Counted from x0, not from zero. The fraction is dropped at each measure, which is why
        // the last one can end short of the right edge.
        acc = Truncate(acc + share);
    }
}

// A later Justify shares the width by these values, so it keeps the proportions the measures have
// now.
void SystemMeasureRel::KeepNaturalWidths(System* system) {
    Check(system != nullptr, "s", kSystemMeasureRelFile, 120);
    for (Measure* measure : Children<SystemMeasureRel>(system))
        measure->SetNaturalWidth(measure->GetWidth());
}

void SystemMeasureRel::SetXRange(Measure* measure, int32_t left, int32_t right) {
    Check(measure != nullptr, "m", kSystemMeasureRelFile, 125);
    measure->SetLeft(left);
    // Equal edges such as 500..500 become 500..501. The layout loops work out the next left edge
    // from their own sums, so the extra unit does not push the following measures along.
    measure->SetRight(right > left ? right : left + 1);
}

void SystemMeasureRel::SetLeftBarlines(System* system, uint8_t kind, int16_t, int16_t from, int16_t to) {
    Check(system != nullptr && FirstMeasureInSystemMeasureRel(system) != nullptr, "head",
          kSystemMeasureRelFile, 131);
    for (Measure* measure : Children<SystemMeasureRel>(system)) {
        if (measure->GetNumber() < from || measure->GetNumber() > to) continue;
        measure->SetLeftBarline(kind);
        // Reads the left barline back from the measure, so the new kind has to be set first. For
        // the measure numbered `from` this can change a measure outside the range, the one before
        // it.
        MatchPreviousBarline(measure);
    }
}

void SystemMeasureRel::SetRightBarlines(System* system, uint8_t kind, int16_t, int16_t from, int16_t to) {
    // Both ends of the range are included, so 3..3 picks measure 3 alone. A system without
    // measures is simply left as it is here.
    for (Measure* measure : Children<SystemMeasureRel>(system)) {
        if (measure->GetNumber() < from || measure->GetNumber() > to) continue;
        measure->SetRightBarline(kind);
        // This changes the next measure's left barline. The walk then sets just the right barline
        // of that measure, so the agreement made here is not undone.
        MatchNextBarline(measure);
    }
}

void SystemMeasureRel::MatchPreviousBarline(Measure* measure) {
    if (Measure* previous = NeighbourInSystemMeasureRel(measure, false))
        previous->SetRightBarline(AgreeingBarline(measure->GetLeftBarline(), previous->GetRightBarline()));
}

void SystemMeasureRel::MatchNextBarline(Measure* measure) {
    if (Measure* next = NeighbourInSystemMeasureRel(measure, true))
        next->SetLeftBarline(AgreeingBarline(measure->GetRightBarline(), next->GetLeftBarline()));
}
