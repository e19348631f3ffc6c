#pragma once

class NewMemoryPool;

// The two pools between which part extraction copies: the saved pool (the
// source document's, current when the extraction began) and the extraction
// pool that holds the extracted document while it is built. Objects of the
// extracted document are made between UseExtractionPool and the next
// UseSavedPool; the source is read while the saved pool is current. Change
// recording is suspended while the extraction pool is current, so the copy
// leaves nothing to undo. The text-font and music-font copy operations switch
// themselves.
//
// Sets the two pools at the start of an extraction (null for both when it
// ends).
void SetExtractionPools(NewMemoryPool* saved, NewMemoryPool* extraction);
// Makes the extraction pool current and suspends change recording; without an
// extraction pool, consistency failure "extractionPool".
void UseExtractionPool();
// Makes the saved pool current again and resumes change recording; without a
// saved pool, consistency failure "savedPool".
void UseSavedPool();
