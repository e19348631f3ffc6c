#pragma once

// What the shell tests of the note commands share: the whole current page of
// a score view marked as the selection area, and the current document's
// bytes as a save writes them, to compare a command, its Undo and its Redo.
#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinView.h"
#include "port/Point.h"
#include "port/WRegion.h"
#include "port/WinPort.h"
#include "store/MemoryManager.h"
#include "store/ObjectFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// Marks an area that holds all of the page, as the window's sheet files it.
inline void MarkPage(CZunaWinView& view) {
    // The port owns one selection at a time: the one before goes first.
    view.GetPort()->DeleteSelection();
    WRegion* area = view.GetPort()->NewRegion();
    Point topLeft{-30000, -30000}, bottomRight{30000, 30000};
    view.GetPort()->RectRegion(area, &topLeft, &bottomRight);
    view.GetPort()->SetSelection(area);
}

// Redraws the page, which files its objects in the window sheet, then marks
// an area that holds all of it.
inline void MarkWholePage(CZunaWinView& view) {
    {
        BorrowedDeviceContext bracket(view);
        view.Redraw();
    }
    MarkPage(view);
}

// The area between two page points marked, its band shown inverted, as the
// arrow's rubber band leaves it.
inline void MarkPageBand(CZunaWinView& view, Point from, Point to) {
    BorrowedDeviceContext borrowed(view);
    WinPort* port = view.GetPort();
    port->DeleteSelection();
    WRegion* area = port->NewRegion();
    const Point origin = port->GetOrigin();
    const Point offset = port->GetDeviceOffset();
    port->SetOrigin(0, 0);
    port->SetDeviceOffset(0, 0);
    port->RectRegion(area, &from, &to);
    port->SetOrigin(origin.h, origin.v);
    port->SetDeviceOffset(offset.h, offset.v);
    port->SetSelection(area);
    port->InvertRegion(area);
}

inline std::vector<uint8_t> SavedBytes() {
    ObjectFile file;
    EXPECT_EQ(MemoryManager::Instance()->Save(file), SaveResult::Saved);
    return file.Bytes();
}

// The bytes that a document saved as these bytes, opened again in a pool of
// its own, saves: equal to them when saving and reopening keeps the document.
inline std::vector<uint8_t> ReopenedBytes(const std::vector<uint8_t>& bytes) {
    MemoryManager* manager = MemoryManager::Instance();
    NewMemoryPool* current = manager->CurrentPool();
    NewMemoryPool* pool = manager->NewPool(0);
    ObjectFile file{std::vector<uint8_t>(bytes)};
    EXPECT_EQ(manager->Load(file), LoadResult::Loaded);
    std::vector<uint8_t> again = SavedBytes();
    manager->DeletePool(pool);
    manager->SetCurrentPool(current);
    return again;
}
