#include "support/TestApplication.h"

#include "platform/MusicFonts.h"

#include <QGuiApplication>
#include <QString>

#include <gtest/gtest.h>

QGuiApplication& TestApplication() {
    static int argc = 1;
    static char name[] = "zuna-test";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Made once and never destroyed: destroying it among the static destructors
    // at exit would run after parts of Qt it still uses are gone.
    static QGuiApplication& application = *new QGuiApplication(argc, argv);
    QString error;
    EXPECT_TRUE(LoadMusicFonts(&error)) << error.toStdString();
    return application;
}
