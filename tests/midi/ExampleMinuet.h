#pragma once

// The committed example minuet loaded as opening a file does: a new test
// window whose pool becomes current takes the document read from the file.
#include "model/notes/NoteOn.h"
#include "model/structure/document/Document.h"
#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"
#include "store/ObjectFile.h"
#include "support/ClickWindow.h"
#include "support/MinuetScore.h"
#include "tools/insert/DynamicInsertion.h"

#include <QByteArray>
#include <QFile>

#include <memory>
#include <vector>

// The velocity that the minuet's dynamics give a hand's notes (MinuetScore's
// document staff) in a measure (0-based): the governing mark's, the score's
// own where none governs.
inline int ExampleMinuetVelocity(Document* document, int hand, int measure) {
    const int kind = MinuetScore::DynamicKindOf(hand, measure);
    return kind ? DynamicVelocity(document, int16_t(kind)) : NoteOn::kScoreVelocity;
}

// The loaded document, null when the file cannot be read or loaded.
inline Document* LoadExampleMinuet(std::unique_ptr<ClickWindowTest::Window>& window) {
    QFile file(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun"));
    if (!file.open(QIODevice::ReadOnly)) return nullptr;
    const QByteArray bytes = file.readAll();
    window = std::make_unique<ClickWindowTest::Window>();
    ObjectFile objects(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    if (MemoryManager::Instance()->Load(objects) != LoadResult::Loaded) return nullptr;
    return static_cast<Document*>(MemoryManager::Instance()->CurrentPool()->RootDocument());
}
