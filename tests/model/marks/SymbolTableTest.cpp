// The document's symbol table: sharing by name, counting, destruction at the
// last release, copies between documents.
#include "GlyphFixture.h"
#include "store/FileResult.h"
#include "store/ObjectFile.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace {

using SymbolTableTest = GlyphFixture;

TEST_F(SymbolTableTest, OneSymbolPerNameCountedByItsHoldersAndDestroyedAtTheLastRelease) {
    // Taken before the first symbol exists, so the later comparison also catches a name or part
    // left behind by a destroyed symbol.
    const uint32_t freeBytes = Pool().FreeBytes();
    FontSymbol* quarto = Acquire("Quarto");
    EXPECT_EQ(Acquire("Quarto"), quarto);
    EXPECT_EQ(quarto->GetRefCount(), 2);
    FontSymbol* croce = Acquire("Croce");
    EXPECT_EQ(SymbolsOf(document), (std::vector<FontSymbol*>{quarto, croce}));

    ReleaseFontSymbol(document, quarto);
    EXPECT_EQ(quarto->GetRefCount(), 1);
    // The count goes from 2 to 1 to 0 over the two releases, and quarto must not be read after
    // this one.
    ReleaseFontSymbol(document, quarto);
    EXPECT_EQ(SymbolsOf(document), (std::vector<FontSymbol*>{croce}));
    ReleaseFontSymbol(document, croce);
    EXPECT_TRUE(SymbolsOf(document).empty());
    EXPECT_EQ(Pool().FreeBytes(), freeBytes) << "records, names and faces all given back";

    // The name is built afresh with a count of 1; nothing of the destroyed symbol's count carries
    // over.
    FontSymbol* again = Acquire("Quarto");
    EXPECT_EQ(again->GetRefCount(), 1);
    EXPECT_EQ(PartsOf(again), (std::vector<GlyphPart>{{"Quarto", 207, "Brunatelo", 385, 0, 0}}));
}

TEST_F(SymbolTableTest, WhileHeldTheLookupForgetsASymbolAtItsLastRelease) {
    // Stays alive to the end of the test, so that each acquisition and release below has to keep
    // the held lookup in step with the document's list.
    const DocumentFontSymbolRel::Held held;
    FontSymbol* quarto = Acquire("Quarto");
    EXPECT_EQ(DocumentFontSymbolRel::Find(document, "Quarto"), quarto);
    ReleaseFontSymbol(document, quarto);
    // An entry left in the lookup here would hand out a pointer to a destroyed symbol.
    EXPECT_EQ(DocumentFontSymbolRel::Find(document, "Quarto"), nullptr);
    FontSymbol* croce = Acquire("Croce");
    FontSymbol* again = Acquire("Quarto");
    EXPECT_EQ(again->GetRefCount(), 1);
    EXPECT_EQ(DocumentFontSymbolRel::Find(document, "Quarto"), again);
    // The rebuilt symbol is appended, so it now follows croce although its name was acquired
    // first.
    EXPECT_EQ(SymbolsOf(document), (std::vector<FontSymbol*>{croce, again}));
}

TEST_F(SymbolTableTest, ReleasingAnUncountedSymbolLeavesItWithCountMinusOne) {
    auto* symbol = new CompositeSymbol("extracted");
    // Linked directly instead of acquired, so the symbol is in the table while its count is still
    // 0.
    LinkFontSymbol(document, symbol);
    EXPECT_EQ(symbol->GetRefCount(), 0);
    ReleaseFontSymbol(document, symbol);
    // A release destroys the symbol when it brings the count to 0. From 0 the count goes to -1 and
    // passes that point, so the symbol stays in the list and may still be read.
    EXPECT_EQ(symbol->GetRefCount(), -1);
    EXPECT_EQ(SymbolsOf(document), (std::vector<FontSymbol*>{symbol}));
    EXPECT_EQ(Acquire("extracted"), symbol) << "found by name like any other";
}

TEST_F(SymbolTableTest, ReleasingNoSymbolStops) {
    EXPECT_DEATH(ReleaseFontSymbol(document, nullptr), AssertionText("font", "DocumentFontSymbolRel", 1062));
}

TEST_F(SymbolTableTest, AnAcquisitionIsUndoneWithItsStep) {
    MemoryManager::Instance()->BeginEdit();
    FontSymbol* meta = Acquire("Meta");
    MemoryManager::Instance()->EndEdit();
    MemoryManager::Instance()->BeginEdit();
    Acquire("Meta");
    // Pausa8 is built and destroyed within the one step, so neither undo nor redo may leave it in
    // the list.
    ReleaseFontSymbol(document, Acquire("Pausa8"));
    MemoryManager::Instance()->EndEdit();
    // One count comes from the first step and one from the second; undoing the second takes back
    // its count alone and keeps the symbol.
    EXPECT_EQ(meta->GetRefCount(), 2);
    MemoryManager::Instance()->Undo(); // one level: the last step
    EXPECT_EQ(meta->GetRefCount(), 1);
    EXPECT_EQ(SymbolsOf(document), (std::vector<FontSymbol*>{meta}));
    MemoryManager::Instance()->Redo();
    EXPECT_EQ(meta->GetRefCount(), 2);
    EXPECT_EQ(meta->GetName(), "Meta");
}

TEST_F(SymbolTableTest, ACloneHasTheSameValuesNoCountAndNoLink) {
    for (const char* name : {"Pausa8", "128\xA1up", "#Gd("}) {
        FontSymbol* source = Acquire(name);
        FontSymbol* copy = CloneFontSymbol(&port, document, source);
        EXPECT_NE(copy, source);
        EXPECT_EQ(copy->GetName(), name);
        // Equal parts must come from a separate object, as the pointer comparison above shows.
        EXPECT_EQ(PartsOf(copy), PartsOf(source)) << name;
        EXPECT_EQ(copy->GetRefCount(), 0);
        // Without a link or a count the copy is in no table, so it is deleted directly below
        // instead of being released.
        EXPECT_FALSE(copy->_document.IsLinked());
        // The copy must also be of the same kind as its source: composite if and only if the
        // source is.
        EXPECT_EQ(dynamic_cast<CompositeSymbol*>(copy) != nullptr,
                  dynamic_cast<CompositeSymbol*>(source) != nullptr);
        delete copy;
    }
}

TEST_F(SymbolTableTest, CopiesAcquireTheirGlyphByNameInTheDestination) {
    Document* destination = New<Document>();
    // The death checks run in a child process, so the copy documents of this process are still to
    // be set below.
    EXPECT_DEATH(SetSymbolCopyDocuments(nullptr, destination),
                 AssertionText("source", "DocumentFontSymbolRel", 1120));
    EXPECT_DEATH(SetSymbolCopyDocuments(document, nullptr),
                 AssertionText("dest", "DocumentFontSymbolRel", 1121));
    SetSymbolCopyDocuments(document, destination);
    EXPECT_EQ(SymbolCopySource(), document);
    EXPECT_EQ(SymbolCopyDestination(), destination);

    FontSymbol* source = Acquire("staccato");
    FontSymbol* copied = AcquireInCopyDestination(&port, source);
    // The destination gets a symbol of its own under the same name. The second call finds that one
    // and raises its count to 2, while the source keeps the single count from its own acquisition.
    EXPECT_NE(copied, source);
    EXPECT_EQ(SymbolsOf(destination), (std::vector<FontSymbol*>{copied}));
    EXPECT_EQ(AcquireInCopyDestination(&port, source), copied);
    EXPECT_EQ(copied->GetRefCount(), 2);
    EXPECT_EQ(source->GetRefCount(), 1);
}

} // namespace

namespace {

TEST_F(SymbolTableTest, TheSymbolListIsSavedAndLoadedWithTheDocument) {
    const char* names[] = {"Quarto", "128\xA1up", "#Gd(", "cs2$bb-B", "Dsfz"};
    std::vector<std::vector<GlyphPart>> parts;
    // The parts are noted now because the pool that holds these symbols is replaced before the
    // comparison.
    for (const char* name : names)
        parts.push_back(PartsOf(Acquire(name)));
    // A second holder for the first symbol, so that a count other than 1 has to survive the
    // saving.
    Acquire("Quarto");
    // Pausa8 is the sixth symbol and is found at index 5 after loading. Its changed offset also
    // leaves its bounds stale, a state that must be saved as well.
    static_cast<SimpleFont*>(Acquire("Pausa8"))->SetYOffset(-77);

    ObjectFile saved;
    ASSERT_EQ(MemoryManager::Instance()->Save(saved), SaveResult::Saved);
    // Replaces the pool, so from here on document and the symbols acquired above must not be read;
    // document serves only for comparing addresses.
    MemoryManager::Instance()->NewPool(0);
    ObjectFile file(saved.Bytes());
    ASSERT_EQ(MemoryManager::Instance()->Load(file), LoadResult::Loaded);

    auto* loaded = static_cast<Document*>(Pool().RootDocument());
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded, document);
    const std::vector<FontSymbol*> symbols = SymbolsOf(loaded);
    ASSERT_EQ(symbols.size(), 6u);
    // Covers the five named symbols in their order of acquisition; the sixth is checked separately
    // below.
    for (size_t i = 0; i < std::size(names); ++i) {
        EXPECT_EQ(symbols[i]->GetName(), names[i]);
        EXPECT_EQ(PartsOf(symbols[i]), parts[i]) << names[i];
    }
    EXPECT_EQ(symbols[0]->GetRefCount(), 2);
    EXPECT_EQ(static_cast<SimpleFont*>(symbols[5])->GetYOffset(), -77);
    EXPECT_TRUE(static_cast<SimpleFont*>(symbols[5])->BoundsStale())
        << "the cached bounds come back as saved";

    // Virtual calls and run-time fonts work again; the loaded table shares and releases as before.
    port.Clear();
    // Drawing goes through a virtual call on an object that came from the file's bytes, so it
    // works only if loading has made the object usable again.
    symbols[1]->Draw(&port, 0, 0, 20, 100, 'l');
    EXPECT_EQ(port.CallsNamed("DrawChar").size(), 4u);
    EXPECT_EQ(port.CallsNamed("SetFont")[0].text, "Brunatelo");
    EXPECT_EQ(AcquireFontSymbol(&port, loaded, "Quarto"), symbols[0]);
    // The loaded count of 2 and the acquisition just above make 3, so the third release destroys
    // the symbol and the list shrinks from 6 to 5.
    for (int i = 0; i < 3; ++i)
        ReleaseFontSymbol(loaded, symbols[0]);
    EXPECT_EQ(SymbolsOf(loaded).size(), 5u);
}

} // namespace
