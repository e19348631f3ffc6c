#pragma once

#include "app/CMainFrame.h"
#include "app/CZunaWinApp.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/DSplash.h"
#include "app/RegistryPreferences.h"
#include "app/ShellFlags.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "platform/ui/UserMessage.h"
#include "support/ScopedConfigFolder.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A started shell: the application object after its start-up with a plain
// command line, its settings in a temporary configuration folder, and every
// message box answered OK and recorded instead of shown.
class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetFlags();
        ui::UserMessage::SetResponder([this](const ui::UserMessage::Request& request) {
            messages.push_back(request.text.toStdString());
            return ui::MessageResult::Ok;
        });
        SeedSettings();
        app = std::make_unique<CZunaWinApp>();
        ASSERT_TRUE(app->InitInstance(arguments));
        frame = app->m_pMainFrame.data();
    }

    void TearDown() override {
        ResetFlags();
        if (app) {
            if (app->m_pMainFrame && app->m_pMainFrame->isVisible()) app->m_pMainFrame->close();
            app->ExitInstance();
            app.reset();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui::UserMessage::SetResponder({});
    }

    // Messages answered as a user who keeps nothing: "Non" where closing a
    // changed score asks whether to keep its changes, OK to every other one.
    void AnswerNoToKeepingChanges() {
        ui::UserMessage::SetResponder([this](const ui::UserMessage::Request& request) {
            messages.push_back(request.text.toStdString());
            return request.buttons == ui::MessageButtons::YesNoCancel ? ui::MessageResult::No
                                                                      : ui::MessageResult::Ok;
        });
    }

    // Runs a command as a menu item, key or button does: through the command
    // route, its update rule first; true when a handler ran.
    bool RunCommand(int command) { return app->ExecuteCommand(command); }

    // The file opened in a new score window of the given size (700 by 900
    // pixels unless told), drawn and its events handled; null when it does not open.
    CZunaWinView* OpenShownScore(const QString& path, QSize size = QSize(700, 900)) {
        auto* document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
        CZunaWinView* view = document ? document->ScoreView() : nullptr;
        if (!view) return nullptr;
        view->resize(size);
        view->UpdateNow();
        QCoreApplication::processEvents();
        return view;
    }

    // Settings the registry holds before the program starts; none by default.
    virtual void SeedSettings() { SetProgramSettingsDefaults(); }

    static void ResetFlags() {
        gPlaying = false;
        gRecording = false;
        gMidiOutError = false;
        gMidiOutErrorShown = false;
    }

    ScopedConfigFolder config;
    QStringList arguments;
    std::vector<std::string> messages;
    std::unique_ptr<CZunaWinApp> app;
    CMainFrame* frame = nullptr;
};
