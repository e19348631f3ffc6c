#pragma once

#include <QStringList>

#include <functional>

class QMenu;

namespace ui {

// The recent-file list of a frame's menus. The popup that holds the item of
// command `first` shows the list whenever it opens: that item names the
// newest file (or keeps its own text while the list is empty) and items
// first + 1 .. last, one for each older file, follow it. Choosing an entry
// runs its command along the command route.
class RecentFileMenu {
public:
    using Source = std::function<QStringList()>; // the paths, newest first

    static void Serve(int first, int last, Source source);
    // Brings the entries of a popup up to date; nothing when it holds no list.
    static void Fill(QMenu* menu);
    // "&N path", the path's own "&" doubled so that it shows as written.
    static QString Label(int number, const QString& path);
};

} // namespace ui
