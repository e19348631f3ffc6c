#pragma once

// Resource ids of the pictures that are not buttons of a tool bar: the icons
// of the user buttons' actions, the cursors of the insertion tools and the
// eraser, the transport bar's loop icons and the pictures of the line menus.
// The tool bars' buttons are found by their command ids (CommandIds.h).

// The tool-bar resources whose buttons have pictures.
constexpr int kMainToolbarResource = 128;
constexpr int kSwitchPaletteResource = 326;
constexpr int kNotePaletteResource = 330;
constexpr int kDynamicsPaletteResource = 334;
constexpr int kArticulationPaletteResource = 336;
constexpr int kClefPaletteResource = 338;
constexpr int kTextPaletteResource = 340;
constexpr int kSymbols1PaletteResource = 342;
constexpr int kSymbols2PaletteResource = 344;
constexpr int kSymbols3PaletteResource = 346;
constexpr int kGraphicsPaletteResource = 625;

// User-button actions: a code is its group's base plus its place in the group,
// and also the id of its icon.
constexpr int kUserActionEditFirst = 6001;
constexpr int kUserActionEditLast = 6006;
constexpr int kUserActionScoreFirst = 7001;
constexpr int kUserActionScoreLast = 7026;
constexpr int kUserActionNotesFirst = 8001;
constexpr int kUserActionNotesLast = 8026;
constexpr int kUserActionToolsFirst = 9001;
constexpr int kUserActionToolsLast = 9008;

// Cursors of the insertion tools by kind and item, and the eraser's.
constexpr int kCursorNoteFirst = 480;       // note items 1 .. 19
constexpr int kCursorInsert = 499;          // dots, the other palettes and the graphics tools
constexpr int kCursorAccidentalFirst = 500; // note items 23 .. 27
constexpr int kCursorMicrotoneFirst = 506;  // note items 29 .. 34
constexpr int kCursorClefFirst = 512;       // clef items 1 .. 5
constexpr int kCursorCClef = 517;           // clef items 6 and 7
constexpr int kCursorPercussionClef = 518;  // clef item 8
constexpr int kCursorLinesClef = 519;       // clef item 9
constexpr int kCursorDynamicsFirst = 522;   // dynamics items 1 .. 17
constexpr int kCursorEraser = 539;

// The transport bar's loop button: repeat on, repeat off.
constexpr int kIconLoopOn = 559;
constexpr int kIconLoopOff = 560;

// Pictures of the line menus, each item a normal and a highlighted one.
constexpr int kLinePictureSolid = 618;
constexpr int kLinePictureDashed = 626;
constexpr int kLinePictureDashDot = 627;
constexpr int kLinePictureSolidLit = 628;
constexpr int kLinePictureDashedLit = 629;
constexpr int kLinePictureDashDotLit = 630;
constexpr int kLinePictureSpecialFirst = 631;   // kinds 1 .. 13 in the menu's order, normal and lit in turn
constexpr int kLinePictureThicknessFirst = 657; // thicknesses 1, 50, 100, 150, normal and lit in turn
constexpr int kLinePictureLast = 664;
