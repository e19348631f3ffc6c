#pragma once

#include "midi/ImportTranscription.h"

#include <QString>

#include <functional>

// "Importer MIDI": asks for the quantisation settings, then for a Standard
// MIDI File, and opens the score made from it in a new window named after
// the file (with no path: Save asks where). The score is built in a hidden
// window of its own pool while a progress window shows the work; a file that
// is damaged, refused or cannot be read leaves no window, and the window that
// was current before stays current.
class TaskImport {
public:
    // The command.
    static void ShowSettings();
    // After the settings: asks for the file and imports it.
    static void ImportFile(const ImportSettings& settings);
    // Imports the file; false (the user told why) when nothing was opened.
    static bool ImportPath(const QString& path, const ImportSettings& settings);

    // Tests answer the file dialog.
    using PathChooser = std::function<QString()>;
    static void SetOpenPathChooser(PathChooser chooser);
};
