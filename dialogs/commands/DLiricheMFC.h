#pragma once

#include "dialogs/commands/TextFontDialog.h"

class Document;

// "Insertion de paroles": the lyrics that the lyric tool lays under the
// notes, syllables or words separated by "/", with their font, style and
// size. It opens on the document's lyric preferences ("LirichePref").
class DLiricheMFC : public TextFontDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 414;

    explicit DLiricheMFC(Document* document, QWidget* parent = nullptr);
};
