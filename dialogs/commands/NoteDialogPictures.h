#pragma once

// The pictures of the note command dialogs and of the C-clef choice, drawn
// from recipes (PictureRecipe) at the screen's pixel ratio and registered as
// image resources under their ids. The note values and the articulations
// are the note and articulation palettes' own pictures, drawn larger; each
// picture has a released form and a pressed one, drawn in the highlight
// ink, registered kPressedPicture ids further on.

constexpr int kPressedPicture = 20000;

// The note values: double whole, whole, half, quarter, eighth, sixteenth,
// thirty-second and sixty-fourth, in that order.
constexpr int kPictureValueFirst = 372;
constexpr int kPictureValues = 8;
// A quarter note with one to four dots.
constexpr int kPictureDotsFirst = 381;
constexpr int kPictureDots = 4;
// The fourteen articulations, from the accent to staccato over tenuto.
constexpr int kPictureArticulationFirst = 392;
constexpr int kPictureArticulations = 14;
// A C clef on a staff on its fifth, fourth, third, second and first line.
constexpr int kPictureCClefFirst = 408;
constexpr int kPictureCClefs = 5;

void RegisterNoteValuePictures();
void RegisterArticulationPictures();
void RegisterCClefPictures();
