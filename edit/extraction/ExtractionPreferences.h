#pragma once

class GraphicPort;

// The first passes of a part extraction: the extracted document gets the
// source's text fonts and music-font symbols, then a copy of each of its
// named preference records (each applied as it is made), so that the part is
// laid out, numbered, beamed and played with the source's settings. Both run
// inside an ExtractionSession.

// Copies the text fonts (a font without a face name is skipped) and the
// font symbols, composite symbols with their members.
void ExtractFonts(GraphicPort* port);
// Copies the preference records, in the order the program lists them; the
// palette record is not copied, the part gets a new document's (the program
// opens no document without one). A record the source lacks is skipped.
// Each copy is applied as it is made: once the extraction ends the caller
// applies the source's records again (ApplyAllPreferences).
void ExtractPreferences(GraphicPort* port);
