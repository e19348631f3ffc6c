#include "app/NewUntitledWindow.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinApp.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/DefaultToolbar.h"
#include "app/TaskLoad.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Page.h"
#include "model/structure/preferences/PagePref.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/DocumentTemplate.h"
#include "port/FontList.h"
#include "port/WinPort.h"
#include "store/MemoryManager.h"

#include <cstdint>

namespace {

// Untitled windows made since the start; it only grows.
int32_t untitledCounter = 0;

QString NextUntitledTitle() {
    const QString title = untitledCounter == 0 ? QStringLiteral("Sans titre")
                                               : QString::asprintf("Sans titre %d", int(untitledCounter));
    ++untitledCounter;
    return title;
}

} // namespace

void ResetUntitledWindowCount() {
    untitledCounter = 0;
}

WindowZuna* NewUntitledWindow(WindowZuna* preview, NewMemoryPool* pool, const QString& wanted) {
    auto* app = dynamic_cast<CZunaWinApp*>(ui::Application::Instance());
    if (!preview || !pool || !app || !app->m_pDocTemplate) return nullptr;
    Document* document = preview->GetDocument();
    Page* page = preview->GetPage();

    // The framework's new document makes the frame, the view and its window
    // with a pool of its own, which the prepared pool replaces.
    auto* frameworkDocument = static_cast<CZunaWinDoc*>(app->m_pDocTemplate->OpenDocumentFile(QString()));
    CZunaWinView* view = frameworkDocument ? frameworkDocument->ScoreView() : nullptr;
    if (!view) return nullptr;
    if (DefaultToolbar* toolbar = DefaultToolbar::Instance()) toolbar->EnableControls();
    const QString title = wanted.isEmpty() ? NextUntitledTitle() : wanted;

    preview->SetPool(nullptr); // the pool goes to the new window, not with the preview
    delete preview;
    MemoryManager* manager = MemoryManager::Instance();
    NewMemoryPool* own = view->GetPool();
    manager->SetCurrentPool(pool);
    view->SetPool(pool);
    view->SetDocument(document);
    view->SetPage(page);
    // The page size the score was built with is its record's before the
    // window becomes current and applies the record.
    if (auto* pagePref = DocumentPreferencesRel::Get<PagePref>(document)) {
        pagePref->SetPageHeight(Document::_pageHeight);
        pagePref->SetPageWidth(Document::_pageWidth);
    }
    view->MakeCurrent();
    if (own && own != pool) manager->DeletePool(own);

    frameworkDocument->SetTitle(title);
    if (ui::ChildFrame* frame = view->Frame()) frame->setWindowTitle(title);

    view->SetScrollState(0, 0);
    view->GetPort()->SetDeviceOffset(0, 0);
    RefreshWindowSettings(view);
    {
        BorrowedDeviceContext bracket(*view);
        view->Redraw();
        view->EditHook();
        DefaultToolbar::FillPageCombo(document->GetPageCount());
        if (page) DefaultToolbar::SelectPage(page->GetNumber());
        if (DefaultToolbar* toolbar = DefaultToolbar::Instance()) toolbar->SyncZoomCombo();
    }
    FontList::Instance().CollectDocumentFonts();
    MemoryManager::ResumeRecording();
    return view;
}
