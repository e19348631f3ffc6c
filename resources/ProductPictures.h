#pragma once

#include <QImage>

// The product's pictures, painted at start-up and registered as image
// resources: 620 the splash picture, 621 and 624 the two pictures of the About
// box's first page, 622 the credits and 623 the rights notices. Needs the
// application object (fonts). Registering again replaces them.
void RegisterProductPictures();

// The edition, shown under the splash picture and in the About box's caption.
extern const char* const kEditionLabel;

// The program's emblem as a square picture of `size` pixels, drawn from the
// music fonts' own glyphs: a treble clef and notes on a staff, on a sheet
// of paper. The application's picture fills the square; a document's is a
// page with a folded corner. The desktop shows them for the program and its
// ".zun" files, and the windows carry the application's. Needs the glyph
// lookup (GlyphOutlines) and the music fonts; a null image without them.
enum class ProductIconKind { Application, Document };
QImage ProductIcon(ProductIconKind kind, int size);
