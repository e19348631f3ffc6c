/*
 * Reuses an existing application, or settles the platform and then builds one that is never
 * deleted.
 */
#include "support/GuiApplication.h"

#include <QGuiApplication>
#include <cstdlib>

void EnsureGuiApplication() {
    if (QGuiApplication::instance()) return;
    // Read during construction, so set beforehand; a value already in the environment wins.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt keeps references to argc and argv, so they must outlive the application.
    static int argc = 1;
    static char name[] = "zuna-test";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* application = new QGuiApplication(argc, argv);
    (void)application;
}
