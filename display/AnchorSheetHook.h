#pragma once

// Lets the anchors of spanning symbols ask whether a window sheet holds an
// object (WindowSheet::Contains); run at start-up.
void InstallAnchorSheetQuery();
