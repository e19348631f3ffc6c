#pragma once

class Measure;

// After a load into the current pool: true when every spanning symbol with an
// anchor in the measure has all its anchors in measures (endings) or measure
// staves (the others). Laying out a symbol reads the measure of its first and
// last anchor, so a damaged file with an anchor cut loose is refused.
bool SpannerAnchorsLoadable(Measure* measure);
