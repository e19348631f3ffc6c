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

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <string>

// What the view shows now, the caret taken off.
inline QImage ShownPage(CZunaWinView* view) {
    view->HideCaret();
    view->UpdateNow();
    QCoreApplication::processEvents();
    view->HideCaret();
    return view->GetSurface().Image().copy();
}

// The page drawn afresh in full.
inline QImage FullyRedrawnPage(CZunaWinView* view) {
    view->HideCaret();
    {
        BorrowedDeviceContext borrowed(*view);
        view->Redraw();
    }
    view->UpdateNow();
    return view->GetSurface().Image().copy();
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
// undo fails).
inline void ExpectEditRepaintsAll(CZunaWinView* view, const std::string& name,
                                  const std::function<void()>& edit, const std::function<bool()>& undo,
                                  const std::function<bool()>& redo) {
    const QImage before = FullyRedrawnPage(view);
    // Only the edit's own step may be undone below.
    view->ClearUndo();
    edit();
    const QImage afterEdit = ShownPage(view);
    ASSERT_TRUE(view->CanUndo()) << name << " left nothing to undo";
    ASSERT_TRUE(undo()) << name;
    const QImage afterUndo = ShownPage(view);
    ASSERT_TRUE(redo()) << name;
    const QImage afterRedo = ShownPage(view);
    const QImage full = FullyRedrawnPage(view);
    EXPECT_TRUE(SamePixels(afterEdit, full, name));
    EXPECT_TRUE(SamePixels(afterUndo, before, name + "-undo"));
    EXPECT_TRUE(SamePixels(afterRedo, full, name + "-redo"));
}
