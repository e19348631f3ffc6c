#include "app/CMainFrame.h"
#include "app/CZunaWinApp.h"
#include "platform/EmulatedProcessor.h"

#include <QApplication>

// The editor's entry: the widgets application, the application object's
// start-up, the event loop until the main frame closes, and the shut-down.
int main(int argc, char** argv) {
    // Under an emulator whose AVX instructions fail, the program starts again
    // on a processor without them before any library has chosen its paths.
    EmulatedProcessor::RestartWithoutFaultyInstructions(argv);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zuna"));
    // The program ends when its main frame goes, whatever other windows (the
    // splash, floating palettes) still stand.
    QApplication::setQuitOnLastWindowClosed(false);

    int status = 1;
    {
        CZunaWinApp app;
        if (app.InitInstance(QApplication::arguments().mid(1))) {
            if (std::optional<int> printed = app.CommandLineExitStatus()) {
                app.ExitInstance();
                return *printed;
            }
            app.m_pMainFrame->setAttribute(Qt::WA_DeleteOnClose);
            QObject::connect(app.m_pMainFrame.data(), &QObject::destroyed, &application, &QApplication::quit);
            status = QApplication::exec();
        }
        app.ExitInstance();
    }
    return status;
}
