#include "dialogs/commands/DLiricheMFC.h"

#include "model/structure/preferences/LirichePref.h"
#include "model/structure/relations/DocumentPreferencesRel.h"

namespace {

constexpr int kHintRow = 3;
constexpr int kDLiricheMFCColumns = 4;

LirichePref* RecordOfInDLiricheMFC(Document* document) {
    return DocumentPreferencesRel::Get<LirichePref>(document);
}

ui::DialogTemplate LyricsTemplate() {
    // The hint is broken after its comma, as the dialog's narrow static wraps it.
    return TextFontDialog::Template(
        DLiricheMFC::kTemplate, "Insertion de paroles",
        {{.kind = ui::ControlKind::Static,
          .text =
              "Pour lier plusieurs syllabes ou mots à leurs notes respectives,\nséparez-les par des barres "
              "obliques (/)",
          .cell = {kHintRow, 0, 1, kDLiricheMFCColumns}}});
}

} // namespace

DLiricheMFC::DLiricheMFC(Document* document, QWidget* parent)
    : TextFontDialog(LyricsTemplate(), RecordOfInDLiricheMFC(document)->GetFont(),
                     RecordOfInDLiricheMFC(document)->GetText(), parent) {}
