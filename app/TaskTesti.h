#pragma once

class CMainFrame;
class Document;
class WindowZuna;

// The commands of the text palette's set-up dialogs, opened by a double click
// on the palette while its current item is the text or the lyrics: they edit
// what the next click with the text tool or the lyric tool places, kept in
// the document's text preferences ("TextPref") and lyric preferences
// ("LirichePref"). Each open routine runs its dialog modally for the
// published score window; on OK its apply routine stores the dialog's font
// (acquired in the document), kind and text in the record in one edit step,
// which one Undo takes back; the score itself does not change, so nothing is
// redrawn. After the text dialog the text tool is the current palette tool.
// A cancelled dialog changes nothing.
class TaskTesti {
public:
    TaskTesti(Document* document, WindowZuna* window);

    static Document* GetDocument() { return _document; }
    static WindowZuna* GetWindow() { return _window; }

    // "Insertion de texte".
    static void RunText();
    static void OpenText();
    static void ApplyText();

    // "Insertion de paroles".
    static void RunLyrics();
    static void OpenLyricsDialog();
    static void ApplyLyricsDialog();

    // "Accords de guitare": the chosen chord diagram (its character in its
    // fret font, at the chosen size) becomes the text that the text tool
    // places, in one edit step; the text tool becomes current.
    static void RunFrets();
    static void OpenFrets();
    static void ApplyFrets();

    // Makes the text palette's double click open the text, lyrics and guitar chord dialogs.
    static void Register(CMainFrame& frame);

private:
    static Document* _document;
    static WindowZuna* _window;
};
