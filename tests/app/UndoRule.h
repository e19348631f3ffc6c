#pragma once

// What the command sweep and the random session check of the rule that an
// action which changes no byte of a score leaves its Undo as it was (Escape,
// Copy, a cancelled dialog, a refused click, a drag brought back to where it
// started): what Undo and Redo of the window would act on, read before and
// after the action, and the score as its file holds it (what its document
// reaches), for an action that lets go of what a cut took out of the score.
#include "app/CZunaWinView.h"
#include "model/structure/document/Page.h"
#include "store/CurrentPoolScope.h"
#include "store/DocumentFileSave.h"
#include "store/NewMemoryPool.h"
#include "store/ObjectFile.h"
#include "store/PoolLayout.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace swept {

// What Undo and Redo of a window act on: whether each is offered, the pages
// they show, and the pool's record of the last step, block by block (its copy
// and its flags), which Undo and Redo exchange.
struct UndoState {
    bool canUndo = false;
    bool canRedo = false;
    const Page* undoPage = nullptr;
    const Page* redoPage = nullptr;
    std::vector<std::tuple<const void*, const void*, int, int, int>> blocks;
    bool operator==(const UndoState&) const = default;
};

inline UndoState UndoStateOf(const CZunaWinView* view) {
    UndoState state;
    if (!view || !view->GetPool()) return state;
    state.canUndo = view->CanUndo();
    state.canRedo = view->CanRedo();
    state.undoPage = view->UndoPage();
    state.redoPage = view->RedoPage();
    const NewMemoryPool& pool = *view->GetPool();
    const BlockTrailer* block = pool.FirstBlock();
    for (int i = 0, count = pool.BlockCount(); i < count; ++i, block = block->_next)
        state.blocks.emplace_back(block, block->_undoCopy, block->_saved, block->_created, block->_released);
    return state;
}

inline std::string Described(const UndoState& state) {
    int copied = 0;
    for (const auto& block : state.blocks)
        copied += std::get<1>(block) != nullptr;
    std::ostringstream out;
    out << "Undo " << (state.canUndo ? "offered" : "not offered") << ", Redo "
        << (state.canRedo ? "offered" : "not offered") << ", " << copied << " of " << state.blocks.size()
        << " blocks copied";
    return out.str();
}

// The fault of an action that changed no byte of the window's score, when it
// changed what Undo and Redo act on; empty when it kept them.
inline std::string UndoRuleFault(const UndoState& before, const CZunaWinView* view) {
    const UndoState after = UndoStateOf(view);
    if (after == before) return {};
    return "an action that changed no byte changed Undo: before it " + Described(before) + ", after it " +
           Described(after);
}

// The window's score as a save writes it to its file: what its document
// reaches (what a cut took out and keeps for a paste is no part of it).
inline std::vector<uint8_t> ScoreFileBytes(CZunaWinView* view) {
    if (!view || !view->GetPool()) return {};
    CurrentPoolScope scope(view->GetPool());
    ObjectFile file;
    if (SaveDocumentFile(file) != SaveResult::Saved) return {};
    return file.Bytes();
}

} // namespace swept
