#pragma once

#include <functional>
#include <vector>

class ScoreBuilder;

// Damage that a document file can carry past the reader: every pointer lands
// inside an object, yet the document is not one the program could have made.
// Each entry damages a score of ScoreDamages::kPages pages of
// ScoreDamages::kSystemsPerPage systems with the builder's staves and
// ScoreDamages::kMeasuresPerSystem measures, in place, and names the fault
// that the structural check (DocumentCheck) reports for it.
struct ScoreDamage {
    const char* what;
    const char* fault;
    std::function<void(ScoreBuilder&)> apply;
};

struct ScoreDamages {
    static constexpr int kPages = 2;
    static constexpr int kSystemsPerPage = 2;
    static constexpr int kMeasuresPerSystem = 2;

    static std::vector<ScoreDamage> All();
};
