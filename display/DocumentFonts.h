#pragma once

class FontList;

// The faces of the current score window's document, as the font substitution
// table collects them (FontList::CollectDocumentFonts): its text fonts, then
// the faces of its music-font symbols, composites member by member. There
// must be a current score window with a document.
void AddDocumentFonts(FontList& list);

// Makes AddDocumentFonts the table's collector; run at start-up.
void InstallDocumentFonts();
