/*
 * Shows a list of paths in a popup menu, taken from one service record that the whole program
 * shares. Serve sets that record and has to run first; Fill then finds the marker item by its
 * command number, takes out the entries of the last filling and inserts new ones behind the
 * marker. Two dynamic properties carry state between fillings: one tells inserted actions from the
 * menu's own, the other keeps the marker's first text.
 */
#include "platform/ui/RecentFileMenu.h"

#include "platform/ui/Application.h"

#include <QAction>
#include <QDir>
#include <QMenu>

#include <algorithm>

namespace ui {

namespace {

const char* const kRecentEntryProperty = "zunaRecentFile";
const char* const kOwnTextProperty = "zunaResourceText";

struct RecentFileService {
    int first = 0;
    int last = 0;
    RecentFileMenu::Source source;
};

RecentFileService& Service() {
    static RecentFileService service;
    return service;
}

// The isValid test comes first because an action without data reads as 0, which would match a
// range not yet set.
bool IsMarker(QAction* action) {
    return action->data().isValid() && action->data().toInt() == Service().first &&
           !action->property(kRecentEntryProperty).toBool();
}

void RemoveOlderEntries(QMenu* menu) {
    // actions() returns a copy of the list, so removing from the menu does not disturb the loop.
    for (QAction* action : menu->actions())
        if (action->property(kRecentEntryProperty).toBool()) {
            // Out of the menu's children at once, so that no search finds a stale entry.
            menu->removeAction(action);
            action->setParent(nullptr);
            action->deleteLater();
        }
}

} // namespace

void RecentFileMenu::Serve(int first, int last, Source source) {
    Service() = {first, last, std::move(source)};
}

QString RecentFileMenu::Label(int number, const QString& path) {
    QString shown = QDir::toNativeSeparators(path);
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    // The path goes in last, so a "%1" inside a file name is not taken for a place to fill.
    return QStringLiteral("&%1 %2").arg(number).arg(shown);
}

void RecentFileMenu::Fill(QMenu* menu) {
    const RecentFileService& service = Service();
    if (!service.source) return;
    const QList<QAction*> actions = menu->actions();
    const auto marker = std::find_if(actions.begin(), actions.end(), &IsMarker);
    if (marker == actions.end()) return;
    QAction* first = *marker;
    RemoveOlderEntries(menu);
    // Saved once: at later fillings the text may already be a file's label.
    if (!first->property(kOwnTextProperty).isValid()) first->setProperty(kOwnTextProperty, first->text());
    const QStringList paths = service.source();
    first->setText(paths.isEmpty() ? first->property(kOwnTextProperty).toString() : Label(1, paths.front()));
    // The older entries go between the marker and the item that followed it.
    const QList<QAction*> kept = menu->actions();
    // Looked up after the removal, so that the neighbour is not an entry about to be deleted. With
    // no neighbour, before is null and insertAction appends.
    const qsizetype markerAt = kept.indexOf(first);
    QAction* before = markerAt + 1 < kept.size() ? kept[markerAt + 1] : nullptr;
    // With first 100 and last 103, paths[3] gets command 103 and the label number 4; a fifth path
    // is left out.
    for (int i = 1; i < paths.size() && service.first + i <= service.last; ++i) {
        auto* action = new QAction(Label(i + 1, paths[i]), menu);
        const int command = service.first + i;
        action->setData(command);
        action->setProperty(kRecentEntryProperty, true);
        QObject::connect(action, &QAction::triggered, [command] {
            if (Application* app = Application::Instance()) app->ExecuteCommand(command);
        });
        menu->insertAction(before, action);
    }
}

} // namespace ui
