#pragma once

#include <vector>

class Document;
class Measure;
class Spanner;
class WindowSheet;

// The one way the edits lay the anchors of a spanning symbol (one that
// stands on staves, or a repeat ending over measures): after a door has made the symbol or moved its ends (a
// slur's points, a line's end anchors), its anchors are laid by the rule of SpannerAnchorRule, and an anchor
// that goes leaves the window sheet first. When the anchor the sheet drew the symbol through goes, the symbol
// is filed again through its first anchor on the sheet's page.
class SpannerAnchorFit {
public:
    // False, changing nothing, when the symbol's ends are not in the score.
    static bool Fit(Document* document, Spanner* spanner, WindowSheet* sheet);
    // The same in the score of the symbol's first anchor.
    static bool Fit(Spanner* spanner, WindowSheet* sheet);
    // Each symbol in turn, the order of the score's measures walked once.
    static void FitEach(Document* document, const std::vector<Spanner*>& spanners, WindowSheet* sheet);
    // Every symbol anchored in the score.
    static void FitEvery(Document* document, WindowSheet* sheet);

    // The symbols with an anchor in one of the measures (in a measure staff
    // of it, or a repeat ending's in the measure itself), each once, in the
    // order met.
    static std::vector<Spanner*> AnchoredIn(const std::vector<Measure*>& measures);
    // Every symbol anchored in the score, each once.
    static std::vector<Spanner*> AnchoredInScore(Document* document);
    // Whether a symbol anchored in the score breaks the rule.
    static bool AnyOffRule(Document* document);
};
