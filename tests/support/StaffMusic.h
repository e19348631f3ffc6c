#pragma once

#include <string>
#include <vector>

class DocStaff;
class Document;
class VoiceSymbol;

// The music of a chord or rest as text: "g" for a grace chord, the value
// code, the notes' steps in chord order in parentheses ("r" and the value
// code for a rest), then a dot per dot.
std::string SymbolText(VoiceSymbol* symbol);
// The music of the document staves, measure by measure: each staff's voices
// with their numbers, each chord and rest as SymbolText, so that two
// documents' staves compare by their music whatever their objects.
std::vector<std::string> MusicOf(Document* document, const std::vector<DocStaff*>& staves);
