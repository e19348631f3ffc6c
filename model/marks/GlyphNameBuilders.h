#pragma once

#include "model/marks/DefaultGlyphTable.h"

#include <string>
#include <vector>

class CompositeSymbol;
class Document;
class FontSymbol;
class GraphicPort;

// Builders of the glyph names that carry their own description. Each builds a
// new, unlinked symbol in the current pool, named by the requested name. A name
// that its grammar does not describe (a kind letter outside the eleven, no kind
// letter at all) gets an empty composite of that name: it draws nothing, and a
// document that holds such a name still opens and draws.

// An empty composite of that name: what an unknown or malformed name builds.
CompositeSymbol* BuildEmptySymbol(const char* name);

// "#", an optional "G" (grace, size 300), an optional "O" (ornament, 200 less),
// one of the eleven kind letters, an optional "(" (in parentheses).
FontSymbol* BuildAccidentalSymbol(GraphicPort* port, Document* document, const char* name);
// The characters that an accidental name of that grammar draws, placed as its
// symbol places them; empty for a name the grammar does not describe.
std::vector<GlyphMember> AccidentalGlyphMembers(const char* name);
// "G" and then characters of the main music font, one line space apart.
FontSymbol* BuildGlyphRowSymbol(GraphicPort* port, Document* document, const char* name);
// "D" and then the letters of a dynamic, each placed by the width of the one before.
FontSymbol* BuildDynamicsSymbol(GraphicPort* port, Document* document, const char* name);
// A note head of any face: "Custom" (or "GraceCustom") and the character, then
// on their own lines the face (spaces as "_"), size, style, x and y offsets.
FontSymbol* BuildCustomSymbol(GraphicPort* port, Document* document, const char* name);

// The glyph name under which a copied accidental acquires its glyph: a name of
// the accidental grammar stays as it is; an older name ("Diesis", "GraceDDiesisP")
// is rewritten from the kind word it contains; an older name without any kind
// word keeps the source's name.
std::string CopiedAccidentalName(const char* name);
