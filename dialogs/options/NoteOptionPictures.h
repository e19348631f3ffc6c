#pragma once

// The pictures of the note option dialogs, drawn from recipes
// (PictureRecipe) and registered as image resources under their ids: the six
// note-head shapes (with a pressed form kPressedPicture ids further on), the
// beaming of each automatic-beaming and sub-group choice, and the tuplet
// brackets. Registering twice draws nothing again.

// Head shapes 1 to 6: by value, cross, hollow diamond, filled diamond, line, custom.
constexpr int kPictureHeadShapeFirst = 386;
constexpr int kPictureHeadShapes = 6;
// The beaming of grouping codes 5 to 18, in code order.
constexpr int kPictureGroupingFirst = 589;
constexpr int kPictureGroupings = 14;
// Sub-groups: beam types 5, 6, 4; completion with lengthened beams, with stems
// on rests, none; a lone note with a beam stub, with a flag.
constexpr int kPictureSubgroupEighthBeam = 603;
constexpr int kPictureSubgroupAllBeams = 604;
constexpr int kPictureSubgroupSeparate = 605;
constexpr int kPictureCompleteBeams = 606;
constexpr int kPictureCompleteStems = 607;
constexpr int kPictureNotCompleted = 608;
constexpr int kPictureLoneNoteBeamed = 609;
constexpr int kPictureLoneNoteFlag = 610;

// Ties: the vertical offset, the horizontal offset and the curvature, each
// marked on a tie between two note heads.
constexpr int kPictureTieVerticalOffset = 257;
constexpr int kPictureTieHorizontalOffset = 292;
constexpr int kPictureTieCurvature = 293;

void RegisterHeadShapePictures();
void RegisterTiePictures();
void RegisterBeamingPictures();
