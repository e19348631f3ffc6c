#include "support/TestApplication.h"

#include "platform/MusicFonts.h"
#include "platform/TextFonts.h"
#include "resources/FretFonts.h"

#include <QApplication>
#include <QString>

#include <gtest/gtest.h>

QGuiApplication& TestApplication() {
    static int argc = 1;
    static char name[] = "zuna-test";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Made once and never destroyed: destroying it among the static destructors
    // at exit would run after parts of Qt it still uses are gone.
    // A widgets application, so that the same object serves tests of windows and dialogs.
    static QGuiApplication& application = QGuiApplication::instance()
                                              ? *static_cast<QGuiApplication*>(QGuiApplication::instance())
                                              : *new QApplication(argc, argv);
    static bool fontsLoaded = false;
    if (!fontsLoaded) {
        QString error;
        fontsLoaded = LoadMusicFonts(&error);
        EXPECT_TRUE(fontsLoaded) << error.toStdString();
        EXPECT_TRUE(LoadTextFonts(&error)) << error.toStdString();
        EXPECT_TRUE(LoadFretFonts(&error)) << error.toStdString();
    }
    return application;
}
