#include "dialogs/options/NoteOptionPictures.h"

#include "dialogs/commands/NoteDialogPictures.h"
#include "dialogs/commands/RecipePictures.h"

#include <QSize>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr QSize kHeadCell(32, 32);
constexpr QSize kBeamCell(150, 56);
constexpr QSize kTieCell(64, 36);

// A head's middle at y = 0; hundredths of a line space.
const std::string kHeadFrame = "b -60 -120 300 240; ";
const char* const kHeadGlyphs[kPictureHeadShapes - 1] = {"Quarto", "Croce", "LosangaVuota", "LosangaPiena",
                                                         "Linea"};

// The beamed notes of a picture: heads along a line, stems up, beams on top.
constexpr int kNoteStep = 190;
constexpr int kHeadRx = 62;
constexpr int kHeadRy = 46;
constexpr int kNoteOptionPicturesStemTop = -360;
constexpr int kBeamHeight = 48;
constexpr int kBeamGap = 90;
constexpr int kStubLength = 110;

std::string Num(int value) {
    return std::to_string(value);
}

int StemX(int note) {
    return note * kNoteStep + kHeadRx - 6;
}

// One beam line over the notes first..last, at its level (0 the outer beam).
std::string BeamInNoteOptionPictures(int first, int last, int level) {
    const int y = kNoteOptionPicturesStemTop + level * kBeamGap;
    const int left = StemX(first) - 6;
    const int width = std::max(StemX(last) - StemX(first) + 12, kStubLength);
    return "; f R " + Num(left) + " " + Num(y) + " " + Num(width) + " " + Num(kBeamHeight);
}

// Notes in runs: `runs` gives how many notes each beam of level 0 joins; a
// note marked as a rest in `rests` has no head; `stems` says whether a rest keeps its stem.
struct BeamPicture {
    std::vector<int> runs{};
    std::vector<std::pair<int, int>> inner{}; // level-1 beams, first and last note
    std::vector<int> rests{};
    bool stemsOnRests = false;
    bool flag = false;
};

std::string Recipe(const BeamPicture& picture) {
    int notes = 0;
    for (int run : picture.runs)
        notes += run;
    const int width = notes * kNoteStep + 60;
    std::string recipe = "b -100 -420 " + Num(width + 100) + " 520; w 14";
    for (int note = 0; note < notes; ++note) {
        const bool rest = std::find(picture.rests.begin(), picture.rests.end(), note) != picture.rests.end();
        const int x = note * kNoteStep;
        if (rest) {
            recipe += "; s M " + Num(x) + " -120 L " + Num(x + 80) + " -40 L " + Num(x) + " 40 L " +
                      Num(x + 80) + " 120";
            if (!picture.stemsOnRests) continue;
            recipe += "; s M " + Num(StemX(note)) + " -150 L " + Num(StemX(note)) + " " +
                      Num(kNoteOptionPicturesStemTop);
            continue;
        }
        recipe += "; f E " + Num(x + kHeadRx / 2 - 4) + " 0 " + Num(kHeadRx) + " " + Num(kHeadRy);
        recipe +=
            "; s M " + Num(StemX(note)) + " 0 L " + Num(StemX(note)) + " " + Num(kNoteOptionPicturesStemTop);
    }
    if (picture.flag) {
        recipe += "; s M " + Num(StemX(0)) + " " + Num(kNoteOptionPicturesStemTop) + " C " +
                  Num(StemX(0) + 40) + " " + Num(kNoteOptionPicturesStemTop + 120) + " " +
                  Num(StemX(0) + 150) + " " + Num(kNoteOptionPicturesStemTop + 140) + " " +
                  Num(StemX(0) + 90) + " " + Num(kNoteOptionPicturesStemTop + 300);
        return recipe;
    }
    int first = 0;
    for (int run : picture.runs) {
        const bool loneRest = run == 1 && !picture.rests.empty() && picture.rests.back() == first;
        if (!loneRest) recipe += BeamInNoteOptionPictures(first, first + run - 1, 0);
        first += run;
    }
    for (const auto& [from, to] : picture.inner)
        recipe += BeamInNoteOptionPictures(from, to, 1);
    return recipe;
}

// The eighths of each grouping code 5 .. 18, as the runs its beams join.
const std::vector<int> kGroupingRuns[kPictureGroupings] = {
    {2, 2, 2, 2}, {4, 4}, {8}, // binary
    {2, 2, 2},    {6},         // ternary
    {2, 2, 2},    {3, 3}, {6}, // compound
    {2, 3},       {3, 2}, {5}, // 5/8
    {4, 3},       {3, 4}, {7}, // 7/8
};

void RegisterInNoteOptionPictures(int id, const std::string& recipe, QSize cell) {
    RegisterRecipePicture(id, recipe, cell);
}

} // namespace

void RegisterHeadShapePictures() {
    for (int i = 0; i < kPictureHeadShapes - 1; ++i)
        RegisterRecipePicture(kPictureHeadShapeFirst + i,
                              kHeadFrame + "g " + kHeadGlyphs[i] + " 0 " + (i == 4 ? "-170" : "0"), kHeadCell,
                              kPictureHeadShapeFirst + i + kPressedPicture);
    // The custom head: the character the user chooses, shown as a question mark.
    const int custom = kPictureHeadShapeFirst + kPictureHeadShapes - 1;
    RegisterRecipePicture(custom, kHeadFrame + "t 20 80 220 ?", kHeadCell, custom + kPressedPicture);
}

void RegisterTiePictures() {
    // Two heads a whole tone apart in time, the tie arched over them.
    const std::string heads = "b -120 -260 640 420; f E 0 0 60 45; f E 400 0 60 45; ";
    const std::string tie = "s M 20 -70 C 120 -190 280 -190 380 -70; ";
    RegisterRecipePicture(kPictureTieVerticalOffset,
                          heads + tie + "w 8; s M 200 -10 L 200 -140; s M 170 -110 L 200 -140 L 230 -110",
                          kTieCell);
    RegisterRecipePicture(kPictureTieHorizontalOffset,
                          heads + tie + "w 8; s M 20 100 L 380 100; s M 50 70 L 20 100 L 50 130", kTieCell);
    RegisterRecipePicture(kPictureTieCurvature,
                          heads + "s M 20 -70 C 120 -250 280 -250 380 -70; w 8; s M 200 -90 L 200 -200",
                          kTieCell);
}

void RegisterBeamingPictures() {
    for (int i = 0; i < kPictureGroupings; ++i)
        RegisterInNoteOptionPictures(kPictureGroupingFirst + i, Recipe({.runs = kGroupingRuns[i]}),
                                     kBeamCell);
    // Two groups of four sixteenths.
    RegisterInNoteOptionPictures(kPictureSubgroupEighthBeam, Recipe({.runs = {8}, .inner = {{0, 3}, {4, 7}}}),
                                 kBeamCell);
    RegisterInNoteOptionPictures(kPictureSubgroupAllBeams, Recipe({.runs = {8}, .inner = {{0, 7}}}),
                                 kBeamCell);
    RegisterInNoteOptionPictures(kPictureSubgroupSeparate,
                                 Recipe({.runs = {4, 4}, .inner = {{0, 3}, {4, 7}}}), kBeamCell);
    // Three sixteenths and a rest.
    RegisterInNoteOptionPictures(kPictureCompleteBeams,
                                 Recipe({.runs = {4}, .inner = {{0, 3}}, .rests = {3}}), kBeamCell);
    RegisterInNoteOptionPictures(kPictureCompleteStems,
                                 Recipe({.runs = {4}, .inner = {{0, 3}}, .rests = {3}, .stemsOnRests = true}),
                                 kBeamCell);
    RegisterInNoteOptionPictures(kPictureNotCompleted,
                                 Recipe({.runs = {3, 1}, .inner = {{0, 2}}, .rests = {3}}), kBeamCell);
    RegisterInNoteOptionPictures(kPictureLoneNoteBeamed, Recipe({.runs = {1}}), kBeamCell);
    RegisterInNoteOptionPictures(kPictureLoneNoteFlag, Recipe({.runs = {1}, .flag = true}), kBeamCell);
}
