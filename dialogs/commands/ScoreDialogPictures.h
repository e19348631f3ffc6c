#pragma once

// The pictures of the page, measure and staff command dialogs, drawn from
// recipes (PictureRecipe) at the screen's pixel ratio and registered as image
// resources under their ids. Each dialog registers the ones it shows when it
// is built.

// The warning sign above the text of a dialog that destroys data.
constexpr int kPictureWarning = 170;
// The page upright and across, of the page-layout dialog.
constexpr int kPicturePageUpright = 140;
constexpr int kPicturePageAcross = 141;
// The connection buttons of the staff settings, each released and pressed
// (the next id): two staves joined by a line, a brace, a bracket, a bracket
// and a brace, and two staves not joined.
constexpr int kPictureConnectLine = 144;
constexpr int kPictureConnectBrace = 146;
constexpr int kPictureConnectBracket = 148;
constexpr int kPictureConnectBracketBrace = 150;
constexpr int kPictureConnectNone = 152;

void RegisterWarningPicture();
void RegisterPageOrientationPictures();
void RegisterConnectionPictures();
