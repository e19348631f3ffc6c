#include "support/ScopedConfigFolder.h"

#include <QFile>

ScopedConfigFolder::ScopedConfigFolder()
    : _previous(qgetenv("XDG_CONFIG_HOME")), _hadPrevious(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")) {
    qputenv("XDG_CONFIG_HOME", _folder.path().toLocal8Bit());
}

ScopedConfigFolder::~ScopedConfigFolder() {
    if (_hadPrevious)
        qputenv("XDG_CONFIG_HOME", _previous);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

void ScopedConfigFolder::MakeUnusable() {
    // A plain file where the configuration folder should be: nothing can be made below it.
    QString file = _folder.path() + "/not-a-folder";
    QFile(file).open(QIODevice::WriteOnly);
    qputenv("XDG_CONFIG_HOME", file.toLocal8Bit());
}
