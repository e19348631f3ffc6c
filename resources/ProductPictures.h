#pragma once

// The product's pictures, painted at start-up and registered as image
// resources: 620 the splash picture, 621 and 624 the two pictures of the About
// box's first page, 622 the credits and 623 the rights notices. Needs the
// application object (fonts). Registering again replaces them.
void RegisterProductPictures();

// The edition, shown under the splash picture and in the About box's caption.
extern const char* const kEditionLabel;
