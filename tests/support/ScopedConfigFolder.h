#pragma once

#include <QByteArray>
#include <QTemporaryDir>

#include <string>

// Points the user's configuration folder ($XDG_CONFIG_HOME) at a new empty
// temporary folder for the life of the object, so that each test reads and
// writes settings of its own; the previous value comes back afterwards.
class ScopedConfigFolder {
public:
    ScopedConfigFolder();
    ~ScopedConfigFolder();
    ScopedConfigFolder(const ScopedConfigFolder&) = delete;
    ScopedConfigFolder& operator=(const ScopedConfigFolder&) = delete;

    std::string Path() const { return _folder.path().toStdString(); }
    // Points the configuration folder at a path that cannot hold folders.
    void MakeUnusable();

private:
    QTemporaryDir _folder;
    QByteArray _previous;
    bool _hadPrevious;
};
