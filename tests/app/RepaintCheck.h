#pragma once

// What the edit tests share to check that an edit repaints all it changed:
// after the edit, its Undo and its Redo, what the window shows after its
// incremental repaint equals a full redraw of the same page, pixel for pixel.
//
// The caret is taken off before a picture is taken (it is no part of the
// page); a caret line that a repaint covered comes back as a stray line when
// it is taken off, and fails the check too. A full redraw rebuilds the
// window's sheet, after which an Undo redraws in full as well; so the full
// redraws are taken after the Redo only: the page after the edit and after
// its Redo is one page, and the page after the Undo is the one before the edit.
#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinView.h"
#include "port/WRegion.h"
#include "port/WinPort.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// What the view shows now, the caret taken off: the window's own picture,
// which holds only until the window draws again. A picture compared at once
// is read there; one kept across more drawing is copied (ShownPage), which
// under emulation costs about as much as the comparison's read of it.
inline const QImage& ShownNow(CZunaWinView* view) {
    view->HideCaret();
    view->UpdateNow();
    QCoreApplication::processEvents();
    view->HideCaret();
    return view->GetSurface().Image();
}

// The page drawn afresh in full, as the window's own picture (as above).
inline const QImage& RedrawnInFull(CZunaWinView* view) {
    view->HideCaret();
    {
        BorrowedDeviceContext borrowed(*view);
        view->Redraw();
    }
    view->UpdateNow();
    return view->GetSurface().Image();
}

// The same, kept: copies that further drawing leaves as they are.
inline QImage ShownPage(CZunaWinView* view) {
    return ShownNow(view).copy();
}
inline QImage FullyRedrawnPage(CZunaWinView* view) {
    return RedrawnInFull(view).copy();
}

// What the view shows now with its marked area shown as plain paper, kept;
// the marked area is shown again afterwards.
inline QImage ShownPageUnmarked(CZunaWinView* view) {
    const auto lift = [view] {
        BorrowedDeviceContext borrowed(*view);
        view->LiftMarkedArea();
    };
    lift();
    QImage shown = ShownPage(view);
    lift();
    return shown;
}

// A copy of the window's marked area, null when none.
inline std::unique_ptr<WRegion> MarkOf(CZunaWinView* view) {
    WinPort* port = view->GetPort();
    return std::unique_ptr<WRegion>(port->GetSelection() ? port->CopyRegion(port->GetSelection()) : nullptr);
}

// The page drawn afresh in full, pictured with each of the marked areas
// given (null for none) shown inverted, as the window shows a marked area:
// what the window showed with that area marked. The window keeps the marked
// area it had, shown (a full redraw takes it away).
inline std::vector<QImage> RedrawnInFullMarked(CZunaWinView* view, std::initializer_list<WRegion*> marks) {
    WinPort* port = view->GetPort();
    std::unique_ptr<WRegion> own = MarkOf(view);
    const auto invert = [view, port](WRegion* mark) {
        if (!mark) return;
        BorrowedDeviceContext borrowed(*view);
        port->InvertRegion(mark);
    };
    RedrawnInFull(view);
    std::vector<QImage> pictures;
    for (WRegion* mark : marks) {
        invert(mark);
        pictures.push_back(ShownPage(view));
        invert(mark);
    }
    if (own) {
        port->SetSelection(own.release());
        invert(port->GetSelection());
    }
    return pictures;
}

// Equal pictures; otherwise a failure that says where they differ, both kept
// as build artifacts under the name.
inline ::testing::AssertionResult SamePixels(const QImage& shown, const QImage& full,
                                             const std::string& name) {
    if (shown.size() != full.size()) return ::testing::AssertionFailure() << name << ": sizes differ";
    // Equal pictures compare a row at a time (as the pixels below compare,
    // the unused alpha of RGB32 left aside); only unequal ones are walked
    // pixel by pixel, which under emulation costs a tenth of a second a page.
    if (shown == full) return ::testing::AssertionSuccess();
    int differing = 0;
    QRect box;
    for (int y = 0; y < full.height(); ++y)
        for (int x = 0; x < full.width(); ++x)
            if (shown.pixel(x, y) != full.pixel(x, y)) {
                ++differing;
                box |= QRect(x, y, 1, 1);
            }
    if (differing == 0) return ::testing::AssertionSuccess();
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    const QString base = QString(ZUNA_TEST_ARTIFACTS) + "/repaint-" + QString::fromStdString(name);
    shown.save(base + "-shown.png");
    full.save(base + "-full.png");
    return ::testing::AssertionFailure()
           << name << ": " << differing << " pixels differ from a full redraw, within (" << box.left() << ", "
           << box.top() << ") .. (" << box.right() << ", " << box.bottom() << ")";
}

// The check: runs the edit, then Undo and Redo (each returns whether it
// ran), and expects the page after each to be what a full redraw shows.
// The edit must change the page's document (an edit that leaves nothing to
// undo fails). Each picture is compared as soon as what it is compared with
// is drawn; only those still needed after more drawing are copied.
//
// Checks made one after another may share their full redraws: given
// `drawnPage`, the full redraw after this check's Redo is kept there, and a
// next check given it takes it as its page before the edit instead of
// drawing the page again, which the caller gives only where nothing has
// changed the window since (the page, its handles, its marked area). A
// check that stops early leaves it empty, so that the next one draws anew.
inline void ExpectEditRepaintsAll(CZunaWinView* view, const std::string& name,
                                  const std::function<void()>& edit, const std::function<bool()>& undo,
                                  const std::function<bool()>& redo, QImage* drawnPage = nullptr) {
    QImage before;
    if (drawnPage && !drawnPage->isNull())
        before.swap(*drawnPage);
    else
        before = FullyRedrawnPage(view);
    if (drawnPage) *drawnPage = QImage();
    // Only the edit's own step may be undone below.
    view->ClearUndo();
    edit();
    const QImage afterEdit = ShownPage(view);
    ASSERT_TRUE(view->CanUndo()) << name << " left nothing to undo";
    ASSERT_TRUE(undo()) << name;
    EXPECT_TRUE(SamePixels(ShownNow(view), before, name + "-undo"));
    ASSERT_TRUE(redo()) << name;
    const QImage afterRedo = ShownPage(view);
    const QImage& full = RedrawnInFull(view);
    EXPECT_TRUE(SamePixels(afterEdit, full, name));
    EXPECT_TRUE(SamePixels(afterRedo, full, name + "-redo"));
    if (drawnPage) *drawnPage = full.copy();
}
