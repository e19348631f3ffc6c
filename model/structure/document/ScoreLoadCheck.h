#pragma once

class Document;

// After a load into the current pool: true when every document staff and every
// measure of the document is of its own class and holds stored values that the
// program can use (DocStaff::IsLoadable, Measure::IsLoadable). Document::IsLoadable
// asks it beside the preference records; the open command refuses a document
// for which it is false, as it refuses a damaged file.
bool ScoreStructureLoadable(Document* document);
