#pragma once

#include <QString>

#include <functional>
#include <memory>

class CMainFrame;
class Document;
class ExportMidi;
class ExportMidiClock;
class WindowZuna;

// The "Exporter MIDI" command: writes the current score to a Standard MIDI
// File that the user chooses. Built by the command handler, run once and
// destroyed. The export reads the score and never changes it: it writes the
// sound events that every edit keeps in step with the notes (no edit step, the
// document not marked changed). The constructor asks for the file and writes
// the header and the conductor track into memory; Run writes the part tracks
// and puts the file on disk whole, through a temporary file renamed over the target, so that a
// failed export leaves an existing file as it was; the failure is reported.
// Cancelling the file dialog ends the command without a file or a message.
class TaskExport {
public:
    TaskExport(Document* document, WindowZuna* window);
    ~TaskExport();

    // True when a file was chosen and written.
    bool Run();

    // The file dialog: the proposed name is the window's title with the
    // extension ".mid" instead of the score's, numbered when that is the name
    // of the MIDI file the score was imported from; the user confirms
    // replacing an existing file, and ".mid" is added to a name typed without
    // extension.
    // An empty result is a cancel.
    QString ChooseFile() const;
    // Answers the file dialog instead of the user (tests, scripted runs); it
    // receives the proposed name. An empty chooser gives the dialog back.
    using PathChooser = std::function<QString(const QString& proposed)>;
    static void SetPathChooser(PathChooser chooser);

    // The handler of "Exporter MIDI", on the current score window.
    static void OnExportMidi();
    static void Register(CMainFrame& frame);

private:
    WindowZuna* _window;
    Document* _document;
    std::unique_ptr<ExportMidi> _writer;
    std::unique_ptr<ExportMidiClock> _dealer;
    QString _path;
};
