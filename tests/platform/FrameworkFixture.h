#pragma once

#include "platform/ui/Application.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/Document.h"
#include "platform/ui/DocumentTemplate.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/ScrollView.h"
#include "resources/CommandIds.h"
#include "resources/ShellAccelerators.h"
#include "resources/ShellMenus.h"
#include "resources/ShellStrings.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace ui;

// A view that records what it was asked to draw and paints it yellow.
class RecordingView : public ScrollView {
public:
    std::vector<QRect> drawn;

protected:
    void OnDraw(QPainter& painter, const QRect& clipBox) override {
        drawn.push_back(clipBox);
        painter.fillRect(clipBox, Qt::yellow);
    }
};

// An application with its main frame (the shell's menus 128 and 129 and
// accelerators 128, registered as the program's start-up does) and one
// document template of plain documents, child frames and recording views.
class FrameworkFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterShellStrings();
        RegisterShellMenus();
        RegisterShellAccelerators();
        app = std::make_unique<Application>();
        frame = new MainFrame();
        frame->ServeWindowCommands(
            {kCmdWindowCascade, kCmdWindowTile, kCmdWindowNew, kCmdWindowListFirst, kCmdWindowListLast});
        app->SetMainFrame(frame);
        ASSERT_TRUE(frame->LoadFrame(128, 128));
        frame->SetDocumentMenu(129);
        documentTemplate = app->AddDocumentTemplate(std::make_unique<DocumentTemplate>(
            129,
            [] {
                auto document = std::make_unique<Document>();
                document->ServeFileCommands({kCmdFileClose, kCmdFileSave, kCmdFileSaveAs});
                return document;
            },
            [] { return new ChildFrame(); }, [] { return new RecordingView(); }));
        frame->resize(800, 600);
        frame->show();
    }

    void TearDown() override {
        documentTemplate->CloseAllDocuments();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete frame;
        app.reset();
    }

    std::unique_ptr<Application> app;
    MainFrame* frame = nullptr;
    DocumentTemplate* documentTemplate = nullptr;
};
