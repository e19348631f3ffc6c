#pragma once

class Document;

// After a load into the current pool: true when every document staff and every
// measure of the document is of its own class and holds stored values that the
// program can use (DocStaff::IsLoadable, Measure::IsLoadable), and the layout
// counts are ones the dealing of measures and systems can use: a system with
// measures laid out for at least one, a page with systems set for at least
// one, a multi-measure rest standing for 1 to 32767 measures and all
// measures taking no more than 32767 numbers; and the coordinates of systems,
// measures and staves, the staff line counts and spacings, within bounds that
// keep their sums inside 32 bits. Document::IsLoadable
// asks it beside the preference records; the open command refuses a document
// for which it is false, as it refuses a damaged file.
bool ScoreStructureLoadable(Document* document);
