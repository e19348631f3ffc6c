#pragma once

class GraphicPort;

// The whole copy of a part extraction, inside an ExtractionSession: the
// fonts and preference records, the chosen staves, every measure of the
// source with its symbols and voices, then the slurs re-anchored, the beam
// markers re-sorted, ties left with one end taken away, the staves numbered
// and the first systems indented for the staff names. The extracted document
// is then complete in the session's pool.
void RunExtractionPasses(GraphicPort* port);
