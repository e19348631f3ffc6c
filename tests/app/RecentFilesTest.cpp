#include "ShellFixture.h"

#include "platform/registry/RecentFileList.h"
#include "platform/ui/Document.h"
#include "platform/ui/DocumentTemplate.h"
#include "resources/CommandIds.h"
#include "support/ScoreFile.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QTemporaryDir>

namespace {

// A registry written by an earlier run whose recent-file list names, newest
// first, the scores "sonata", "lost" (deleted since) and "etude" of a folder.
class RecentFilesTest : public ShellFixture {
protected:
    void SeedSettings() override {
        SetProgramSettingsDefaults();
        RecentFileList list;
        for (const char* name : {"etude", "lost", "sonata"})
            list.Add(Path(name).toStdString());
        ASSERT_TRUE(list.Save());
    }

    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        ShellFixture::SetUp();
        ASSERT_TRUE(WriteBuilderScore(Path("sonata"), 1, 1, 2));
        ASSERT_TRUE(WriteBuilderScore(Path("etude"), 1, 1, 2));
    }

    QString Path(const char* name) const { return folder.filePath(QString::fromLatin1(name) + ".zun"); }

    // The File menu's items from the recent-file marker on, as the menu shows
    // them when it opens: text and enabled state, up to the next separator.
    std::vector<std::pair<std::string, bool>> RecentItems() {
        QAction* marker = frame->FindMenuAction(kCmdRecentFileFirst);
        auto* menu = marker ? qobject_cast<QMenu*>(marker->parent()) : nullptr;
        if (!menu) return {};
        frame->UpdateMenu(menu);
        std::vector<std::pair<std::string, bool>> items;
        const QList<QAction*> actions = menu->actions();
        for (qsizetype i = actions.indexOf(marker); i < actions.size() && !actions[i]->isSeparator(); ++i)
            items.emplace_back(actions[i]->text().toStdString(), actions[i]->isEnabled());
        return items;
    }

    // Chooses the recent-file item of this number (1 the newest) as a click would.
    void ChooseRecent(int number) {
        QAction* marker = frame->FindMenuAction(kCmdRecentFileFirst);
        ASSERT_NE(marker, nullptr);
        frame->UpdateMenu(qobject_cast<QMenu*>(marker->parent()));
        QAction* item = frame->FindMenuAction(kCmdRecentFileFirst + number - 1);
        ASSERT_NE(item, nullptr);
        item->trigger();
    }

    std::string Item(int number, const char* name) const {
        return "&" + std::to_string(number) + " " + QDir::toNativeSeparators(Path(name)).toStdString();
    }

    std::vector<std::string> Paths() const {
        std::vector<std::string> paths;
        for (int i = 0; i < app->RecentFiles().Count(); ++i)
            paths.push_back(app->RecentFiles().Path(i));
        return paths;
    }

    QTemporaryDir folder;
};

} // namespace

TEST_F(RecentFilesTest, TheFileMenuListsTheEntriesAndOpensThemNewestFirst) {
    // With no document open only the newest entry may be chosen.
    EXPECT_EQ(RecentItems(),
              (std::vector<std::pair<std::string, bool>>{
                  {Item(1, "sonata"), true}, {Item(2, "lost"), false}, {Item(3, "etude"), false}}));

    ChooseRecent(1);
    ASSERT_EQ(app->m_pDocTemplate->Documents().size(), 1u);
    EXPECT_EQ(app->m_pDocTemplate->Documents().front()->PathName(), Path("sonata"));
    EXPECT_TRUE(messages.empty());
    // With a score window every entry may be chosen; the older one opens and comes first.
    EXPECT_EQ(RecentItems(),
              (std::vector<std::pair<std::string, bool>>{
                  {Item(1, "sonata"), true}, {Item(2, "lost"), true}, {Item(3, "etude"), true}}));
    ChooseRecent(3);
    EXPECT_EQ(app->m_pDocTemplate->Documents().size(), 2u);
    EXPECT_EQ(Paths(), (std::vector<std::string>{Path("etude").toStdString(), Path("sonata").toStdString(),
                                                 Path("lost").toStdString()}));
}

TEST_F(RecentFilesTest, AFileThatIsGoneSaysSoAndLeavesTheList) {
    ChooseRecent(1);
    ChooseRecent(2);
    EXPECT_EQ(messages, (std::vector<std::string>{"Fichier introuvable\n" +
                                                  QDir::toNativeSeparators(Path("lost")).toStdString()}));
    EXPECT_EQ(app->m_pDocTemplate->Documents().size(), 1u);
    EXPECT_EQ(RecentItems(), (std::vector<std::pair<std::string, bool>>{{Item(1, "sonata"), true},
                                                                        {Item(2, "etude"), true}}));

    // The list as written at the end of the session.
    ASSERT_TRUE(app->RecentFiles().Save());
    RecentFileList stored;
    ASSERT_TRUE(stored.Load());
    ASSERT_EQ(stored.Count(), 2);
    EXPECT_EQ(stored.Path(1), Path("etude").toStdString());
}

TEST_F(ShellFixture, AnEmptyRecentFileListShowsTheItemsOwnTextDisabled) {
    QAction* marker = frame->FindMenuAction(kCmdRecentFileFirst);
    ASSERT_NE(marker, nullptr);
    frame->UpdateMenu(qobject_cast<QMenu*>(marker->parent()));
    EXPECT_EQ(marker->text(), QStringLiteral("Dernier fichier ouvert"));
    EXPECT_FALSE(marker->isEnabled());
    EXPECT_EQ(frame->FindMenuAction(kCmdRecentFileFirst + 1), nullptr);
}

TEST_F(RecentFilesTest, AScoreSavedUnderANewNameBecomesTheNewestEntry) {
    ChooseRecent(1);
    ASSERT_EQ(app->m_pDocTemplate->Documents().size(), 1u);
    ui::Document* document = app->m_pDocTemplate->Documents().front().get();
    const QString copy = Path("sonata-copy");
    ui::Document::SetSavePathChooser([&](ui::Document&) { return copy; });
    EXPECT_TRUE(document->DoSave(QString(), true)); // File > "Enregistrer sous..."
    ui::Document::SetSavePathChooser(nullptr);
    EXPECT_EQ(document->PathName(), copy);
    EXPECT_EQ(Paths(), (std::vector<std::string>{copy.toStdString(), Path("sonata").toStdString(),
                                                 Path("lost").toStdString(), Path("etude").toStdString()}));
    // A plain save of it keeps it first and lists it once.
    EXPECT_TRUE(document->DoFileSave());
    EXPECT_EQ(Paths().size(), 4u);
    EXPECT_EQ(Paths().front(), copy.toStdString());
}
