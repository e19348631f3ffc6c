// The pictures of the palettes, tool bars, user buttons, cursors and line
// menus, drawn in the started shell with the real music fonts.
#include "ShellFixture.h"

#include "app/BasePalette.h"
#include "app/DefaultToolbar.h"
#include "platform/ui/ButtonPictures.h"
#include "platform/ui/ResourceImages.h"
#include "resources/CommandIds.h"
#include "resources/GlyphOutlines.h"
#include "resources/PictureIds.h"
#include "resources/PictureRecipe.h"
#include "resources/ShellPictureTable.h"
#include "resources/ToolbarResource.h"

#include <QDir>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

namespace {

// Pixels of a picture that carry ink.
int InkCountInShellPicturesTest(const QImage& image) {
    // A pixel counts as ink once its alpha is above 64 of 255, so the faintest edges left by
    // smoothing don't turn an almost empty picture into a drawn one.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 64) ++count;
    return count;
}

// Parses the recipe text anew at each call and draws it in black in the cell its table entry
// names. The ratio multiplies the pixels while the cell size passed in stays the same, so one
// recipe serves plain and dense screens alike.
QImage Rendered(const ShellPicture& picture, qreal ratio = 1) {
    return PictureRecipe(picture.recipe.c_str())
        .Render(ShellPictureTable::CellSize(picture.cell), ratio, Qt::black);
}

// Every picture id that the resources name: the buttons of the tool bars and
// palettes, the graphics palette, the user buttons' icons, the cursors, the
// loop icons and the line menus' pictures.
std::vector<int> NamedPictureIds() {
    // Gathered in resource order without removing duplicates: an id named by two bars is simply
    // checked twice.
    std::vector<int> ids;
    for (int bar :
         {kMainToolbarResource, kSwitchPaletteResource, kNotePaletteResource, kDynamicsPaletteResource,
          kArticulationPaletteResource, kClefPaletteResource, kTextPaletteResource, kSymbols1PaletteResource,
          kSymbols2PaletteResource, kSymbols3PaletteResource})
        for (int command : ToolbarResource::Find(bar)->Buttons()) {
            // These entries are left out because no picture is looked up under their own number. A
            // user button shows the picture of the code it currently holds, which the toolbar test
            // below follows through UserButtonCode.
            const bool control = command == 0 || command == kCmdZoomBox || command == kCmdVoiceBox ||
                                 command == kCmdPageBox ||
                                 (command >= kCmdUserButtonFirst && command <= kCmdUserButtonLast);
            if (!control) ids.push_back(command);
        }
    // Both ends are included, here and in the pairs below, so an id added inside a range is
    // checked without touching this list, while one added outside needs its own entry.
    for (int command = kCmdGraphicsLine; command <= kCmdGraphicsLineTypeMenu; ++command)
        ids.push_back(command);
    ids.push_back(kCmdGraphicsSpecialLineMenu);
    ids.push_back(kCmdGraphicsThicknessMenu);
    // Only the first pair is spelled as a std::pair: it fixes the element type of the list, and
    // the bare braces after it convert to that type. A pair with equal ends, as for the solid
    // line, yields a single id.
    for (auto [first, last] : {std::pair{kUserActionEditFirst, kUserActionEditLast},
                               {kUserActionScoreFirst, kUserActionScoreLast},
                               {kUserActionNotesFirst, kUserActionNotesLast},
                               {kUserActionToolsFirst, kUserActionToolsLast},
                               {kCursorNoteFirst, kCursorAccidentalFirst + 4},
                               {kCursorMicrotoneFirst, kCursorLinesClef},
                               {kCursorDynamicsFirst, kCursorEraser},
                               {kIconLoopOn, kIconLoopOff},
                               {kLinePictureSolid, kLinePictureSolid},
                               {kLinePictureDashed, kLinePictureLast}})
        for (int id = first; id <= last; ++id)
            ids.push_back(id);
    return ids;
}

} // namespace

// Checks each id twice over: its table entry and recipe are drawn directly, then the same id is
// asked of the lookup that serves its kind of cell.
TEST_F(ShellFixture, EveryNamedPictureExistsWithInkInsideItsCellAndATooltip) {
    for (int id : NamedPictureIds()) {
        const ShellPicture* picture = ShellPictureTable::Find(id);
        // Fatal, since the lines below dereference the entry. The other checks let the loop go on,
        // so one run reports the faults of many ids.
        ASSERT_NE(picture, nullptr) << id;
        EXPECT_TRUE(PictureRecipe(picture->recipe.c_str()).IsValid()) << id << " " << picture->recipe;
        EXPECT_FALSE(picture->toolTip.empty()) << id;
        // Drawn into its own cell only, and at twice the pixels on a dense screen.
        const int ink = InkCountInShellPicturesTest(Rendered(*picture));
        // A recipe can be valid and still leave nothing to see, for instance when its drawing
        // falls outside the cell; the small minimum of 6 pixels catches that.
        EXPECT_GE(ink, 6) << id << " " << picture->toolTip;
        const QImage dense = Rendered(*picture, 2);
        // QImage::size counts device pixels, so a cell of 16 by 16 must come back as 32 by 32 at
        // ratio 2.
        EXPECT_EQ(dense.size(), ShellPictureTable::CellSize(picture->cell) * 2) << id;
        // Size alone would not show that the drawing grew with the image. A drawing left at its
        // plain size in one corner would carry about the same ink; one that is scaled covers more
        // pixels.
        EXPECT_GT(InkCountInShellPicturesTest(dense), ink) << id;
        // The cell kind decides where the picture must be found: cursors and menu lines have their
        // own lookups, and the remaining kinds are button pictures.
        switch (picture->cell) {
        case PictureCell::Cursor:
            EXPECT_TRUE(ui::ResourceImages::Cursor(id).has_value()) << id;
            break;
        case PictureCell::MenuLine:
            EXPECT_FALSE(ui::ResourceImages::Image(id).isNull()) << id;
            break;
        default:
            EXPECT_TRUE(ui::ButtonPictures::Find(id).has_value()) << id;
        }
    }
}

TEST_F(ShellFixture, SymbolButtonsAreDrawnFromTheirItemsGlyphs) {
    for (int bar :
         {kNotePaletteResource, kDynamicsPaletteResource, kArticulationPaletteResource, kClefPaletteResource,
          kSymbols1PaletteResource, kSymbols2PaletteResource, kSymbols3PaletteResource})
        for (int command : ToolbarResource::Find(bar)->Buttons()) {
            // Unlike the list above, this loop filters nothing out, so each entry of these seven
            // bars needs a picture of its own.
            const ShellPicture* picture = ShellPictureTable::Find(command);
            ASSERT_NE(picture, nullptr) << command;
            const PictureRecipe recipe(picture->recipe.c_str());
            if (picture->itemGlyph.empty()) continue; // the hairpin, the slur and the pedal line
            EXPECT_FALSE(GlyphOutlines::Characters(picture->itemGlyph).empty()) << picture->itemGlyph;
            ASSERT_FALSE(recipe.GlyphNames().empty()) << command;
            // Only the first glyph is compared, which lets a recipe draw further glyphs after the
            // item's own.
            EXPECT_EQ(recipe.GlyphNames().front(), picture->itemGlyph) << command;
        }
    // The glyph names reach the music fonts' characters.
    const struct {
        // One glyph name can stand for several characters: the second dynamics button expects
        // three codes, all 'p', in drawing order.
        int command;
        const char* face;
        std::vector<int> codes;
    } cases[] = {
        {kCmdToolQuarterNote, "Brunatelo", {207}},  {kCmdToolDynamicsFirst + 1, "Brunatelo", {'p', 'p', 'p'}},
        {kCmdToolTrebleClef, "Brunatelo", {38}},    {kCmdToolSharp, "Brunatelo", {35}},
        {kCmdToolQuarterSharp, "Varentolo", {135}}, {kCmdToolStaccato, "Brunatelo", {46}},
    };
    for (const auto& c : cases) {
        std::vector<int> codes;
        for (const PlacedGlyph& glyph :
             GlyphOutlines::Characters(ShellPictureTable::Find(c.command)->itemGlyph)) {
            // The face is checked per character. A name that yields no characters skips this check
            // but still fails below, where an empty list is compared with the expected codes.
            EXPECT_EQ(glyph.face.toStdString(), c.face) << c.command;
            codes.push_back(glyph.code);
        }
        EXPECT_EQ(codes, c.codes) << c.command;
    }
}

TEST_F(ShellFixture, PaletteAndToolbarButtonsShowPicturesAndTooltipsAndCaptionsFit) {
    for (int index = 0; index < CMainFrame::kPaletteCount; ++index) {
        BasePalette* palette = frame->Palette(index);
        for (int i = 0; i < palette->ButtonCount(); ++i) {
            EXPECT_FALSE(palette->Button(i)->icon().isNull()) << palette->CommandAt(i);
            EXPECT_FALSE(palette->Button(i)->toolTip().isEmpty()) << palette->CommandAt(i);
        }
        // A palette without buttons has no content to size it, so the caption check is skipped.
        if (palette->ButtonCount() == 0) continue;
        // Before it is first shown, a Qt widget may still report a default size, so the width is
        // read only while the palette is visible.
        palette->show();
        // The caption in bold, and the title bar's icon and close button.
        QFont bold = palette->font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        // Two font heights stand in for the icon and the close button: a caption 80 pixels wide in
        // a font 15 high needs a palette of at least 110.
        EXPECT_GE(palette->width(), metrics.horizontalAdvance(palette->windowTitle()) + 2 * metrics.height())
            << palette->windowTitle().toStdString();
        palette->hide();
    }
    DefaultToolbar* toolbar = frame->Toolbar();
    for (int i = 0; i < toolbar->ButtonCount(); ++i) {
        QAction* action = toolbar->ItemAt(i);
        // An action without data carries no command id to check or to report.
        if (action->isSeparator() || !action->data().isValid()) continue;
        EXPECT_FALSE(action->icon().isNull()) << action->data().toInt();
        EXPECT_FALSE(action->toolTip().isEmpty()) << action->data().toInt();
    }
    for (int i = 0; i < kUserToolbarButtons; ++i) {
        EXPECT_FALSE(toolbar->UserButton(i)->icon().isNull()) << i;
        // The tooltip is compared with the entry for the code the button holds now, so the check
        // follows the assignment rather than a fixed list.
        EXPECT_EQ(toolbar->UserButton(i)->toolTip().toStdString(),
                  ShellPictureTable::Find(toolbar->UserButtonCode(i))->toolTip);
    }
}

// A contact sheet of every picture with its id and tooltip, kept as an
// artifact of the test run (build/artifacts/shell-pictures.png) for a person to
// look at.
TEST_F(ShellFixture, ContactSheetOfThePicturesIsKeptAsAnArtifact) {
    constexpr int kColumns = 6, kWidth = 260, kHeight = 44, kZoom = 2;
    const std::vector<ShellPicture>& pictures = ShellPictureTable::All();
    // Rounds up so that a last, partly filled row gets its space: 13 pictures give (13 + 5) / 6 =
    // 3 rows.
    const int rows = int(pictures.size() + kColumns - 1) / kColumns;
    QImage sheet(kColumns * kWidth, rows * kHeight, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(10);
    painter.setFont(font);
    for (size_t i = 0; i < pictures.size(); ++i) {
        const ShellPicture& picture = pictures[i];
        // Fills row by row: picture 8 goes to column 2 of row 1, with its corner at (520, 44).
        const QPoint corner(int(i % kColumns) * kWidth, int(i / kColumns) * kHeight);
        const QSize cell = ShellPictureTable::CellSize(picture.cell);
        // The cell at twice its size, with its frame, then the same at its own size.
        const QRect big(corner + QPoint(4, 2), cell * kZoom);
        // The grey ground makes the cell's bounds visible, so a picture that sits off centre or
        // touches an edge can be spotted.
        painter.fillRect(big, QColor(236, 236, 236));
        painter.drawImage(big.topLeft(), Rendered(picture, kZoom));
        painter.drawImage(corner + QPoint(8 + cell.width() * kZoom, 2), Rendered(picture));
        painter.setPen(Qt::black);
        // Starts after both drawings, three cell widths in all. For a cell 24 wide it begins 84
        // pixels into the column and is 172 wide, ending at 256, which leaves 4 pixels before the
        // next column.
        const QRect label(corner.x() + 12 + cell.width() * (kZoom + 1), corner.y() + 2,
                          kWidth - 16 - cell.width() * (kZoom + 1), kHeight - 4);
        painter.drawText(label, Qt::TextWordWrap,
                         QString::number(picture.id) + "  " + QString::fromStdString(picture.toolTip));
    }
    // Painting must be finished before the image is saved.
    painter.end();
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    // The test's one expectation. It also covers a folder that could not be made, since the save
    // then fails.
    EXPECT_TRUE(sheet.save(QString(ZUNA_TEST_ARTIFACTS) + "/shell-pictures.png"));
}
