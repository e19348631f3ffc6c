#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// A set of font files the build makes and the program registers with Qt at
// start-up: the first of the program's font folders that holds every file is
// loaded, once; each file must bring the family it stands for, which then
// joins the program's own faces.
class ProgramFontSet {
public:
    struct File {
        QString family;
        QString name; // within the folder
    };

    // `what` names the set in messages ("music", "text").
    ProgramFontSet(QString what, std::vector<File> files);

    // The folders searched, in this order, for the fonts the build makes: the
    // folder named by the environment variable ZUNA_MUSIC_FONTS, "fonts" next
    // to the executable, "fonts" beside the executable's folder (the test
    // programs of a build tree), and the fonts folder of the build tree the
    // program was built in.
    static QStringList Folders();

    // True once every file is registered; otherwise *error (when given) says why.
    // Without an application object nothing is tried, and a later call may succeed.
    bool Load(QString* error);
    QString Directory() const { return _directory; }

private:
    bool HoldsEveryFile(const QString& directory) const;
    bool AddFile(const QString& directory, const File& file);
    void LoadFromFirstFolder();

    QString _what;
    std::vector<File> _files;
    bool _done = false;
    bool _loaded = false;
    QString _error;
    QString _directory;
};
