#pragma once

// A started shell with a score open in a score window, and the means to run
// a command whose modal dialog a test drives through its controls: one page
// of two systems of three measures (numbered 1 to 6) on the violin and piano
// staves, each system starting with its clefs.
#include "ShellFixture.h"
#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "model/notes/ClafKinds.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/AllMultiStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemStaffRel.h"
#include "platform/ui/Dialog.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <vector>

class StaffDialogShell : public ShellFixture {
protected:
    static constexpr uint8_t kBassClef = 2;

    // The score's pages, systems a page and measures a system.
    virtual int PageCount() const { return 1; }
    virtual int SystemsPerPage() const { return 2; }
    virtual int MeasuresPerSystem() const { return 3; }
    // A change of the built score before it is written.
    virtual void Change(ScoreBuilder&, GraphicPort*) {}

    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        const int systems = PageCount() * SystemsPerPage();
        ASSERT_TRUE(WriteBuilderScoreOnPort(
            folder.filePath("score.zun"), PageCount(), SystemsPerPage(), MeasuresPerSystem(),
            [this, systems](ScoreBuilder& built, GraphicPort* port) {
                for (int system = 0; system < systems; ++system)
                    for (int staff = 0; staff < ScoreBuilder::kStaffCount; ++staff)
                        built.Clef(port, built.MeasuresOf(system).front(), staff,
                                   staff == 2 ? kBassClef : ClafKinds::kTreble);
                Change(built, port);
            }));
        document = static_cast<CZunaWinDoc*>(app->OpenDocument(folder.filePath("score.zun")));
        ASSERT_NE(document, nullptr);
        view = document->ScoreView();
        ASSERT_NE(view, nullptr);
        score = view->WindowZuna::GetDocument();
        BorrowedDeviceContext bracket(*view);
        view->Redraw();
    }

    std::vector<System*> Systems() const {
        std::vector<System*> systems;
        for (Page* page : Children<DocumentPageRel>(score))
            for (System* system : Children<PageSystemRel>(page))
                systems.push_back(system);
        return systems;
    }
    // The staff groups in the order of the first system's entries.
    std::vector<AllStaff*> Groups() const {
        std::vector<AllStaff*> groups;
        const std::vector<System*> systems = Systems();
        if (systems.empty()) return groups;
        for (MultiStaff* entry : Children<SystemStaffRel>(systems.front()))
            groups.push_back(AllMultiStaffRel::GetAllStaff(entry));
        return groups;
    }

    // Runs `start` (a command, or an open routine) while `action` drives the
    // modal dialog of class D that it opens.
    template <typename D>
    void WithDialog(const std::function<void()>& start, const std::function<void(D&)>& action) {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            ran = true;
            action(*dialog);
            if (dialog->isVisible()) dialog->OnCancel(); // a failed expectation still ends the run
        });
        start();
        EXPECT_TRUE(ran);
    }
    template <typename D> void RunWithDialog(int command, const std::function<void(D&)>& action) {
        WithDialog<D>([&] { ASSERT_TRUE(RunCommand(command)); }, action);
    }

    static void Click(ui::Dialog& dialog, int id) {
        static_cast<QAbstractButton*>(dialog.Item(id).Widget())->click();
    }

    // The dialog as it shows, kept under the artifacts.
    static void KeepPicture(QWidget& dialog, const char* name) {
        QDir().mkpath(ZUNA_TEST_ARTIFACTS);
        EXPECT_TRUE(dialog.grab().save(QString(ZUNA_TEST_ARTIFACTS) + "/" + name + ".png"));
    }

    QTemporaryDir folder;
    CZunaWinDoc* document = nullptr;
    CZunaWinView* view = nullptr;
    Document* score = nullptr;
};
