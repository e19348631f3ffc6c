#pragma once

class Document;

// The document's solo mode is derived from its staves: it is on exactly while
// some document staff is soloed, and the player reads it to choose between
// the play and the solo switches. The mixer keeps it so as the user clicks;
// whatever else changes the set of staves or makes a document (removing
// staves, extracting a part, opening a file written with the two out of step)
// has the flag follow its staves afterwards.
namespace SoloMode {

// Whether some document staff of the document is soloed.
bool OfStaves(Document* document);
// Stores the flag the staves give, when the document holds another one; the
// caller holds the edit step (or the document is not yet shown).
void FollowStaves(Document* document);

} // namespace SoloMode
