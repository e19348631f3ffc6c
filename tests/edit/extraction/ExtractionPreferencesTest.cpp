// The first passes of a part extraction: the extracted document gets copies
// of the source's text fonts, music-font symbols and preference records (a
// new palette record, which the program needs to open the part), holding the
// source's values and its own fonts, counted once per record; the source
// stays byte for byte the same, and its records published again bring the
// program-wide settings back.
#include "edit/extraction/ExtractionPreferences.h"
#include "edit/extraction/ExtractionPasses.h"
#include "edit/extraction/ExtractionSession.h"
#include "model/marks/FontSymbol.h"
#include "model/marks/ZunaFont.h"
#include "model/structure/document/ExtractionPoolScope.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/IrregPref.h"
#include "model/structure/preferences/LirichePref.h"
#include "model/structure/preferences/MeasureDrawingSettings.h"
#include "model/structure/preferences/MeasurePreferences.h"
#include "model/structure/preferences/NotePref.h"
#include "model/structure/preferences/PagePref.h"
#include "model/structure/preferences/RipetitionPref.h"
#include "model/structure/preferences/TextPref.h"
#include "model/structure/preferences/TimeMeasurePref.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "port/WinPort.h"
#include "store/ClassRegistration.h"
#include "store/CurrentPoolScope.h"
#include "store/PointerFieldList.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"
#include "support/Surface.h"
#include "support/TestApplication.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// The records a part gets, in the order it lists them: copies of the
// source's, and a new document's palette record.
const std::vector<std::string> kPartRecords = {
    "MeasurePreferences", "IrregPref",      "ConnectionPref", "PagePref",  "NotePref",
    "AuxNotePref",        "PowerEditPref",  "RipetitionPref", "VoicePref", "TextPref",
    "LirichePref",        "StangPref",      "TiePref",        "GracePref", "TimeMeasurePref",
    "ToolbarPref",        "ExtractionPref", "PalettePref",    "StaffPref"};

using FontField = ZunaFont* (*)(Document*);
// Turns a record type and one of its getters into a plain function of a document, so that getters
// of different classes fit into one table. The record is used without a null test, so the document
// must have one of that kind.
template <class Kind, ZunaFont* (Kind::*Get)() const> ZunaFont* FontOf(Document* document) {
    return (DocumentPreferencesRel::Get<Kind>(document)->*Get)();
}
// Every font field of the records.
const FontField kFontFields[] = {
    &FontOf<MeasurePreferences, &MeasurePreferences::GetFont>,
    &FontOf<IrregPref, &IrregPref::GetFont>,
    &FontOf<PagePref, &PagePref::GetInstrumentNameFont>,
    &FontOf<NotePref, &NotePref::GetHeadFont>,
    &FontOf<RipetitionPref, &RipetitionPref::GetEndingFont>,
    &FontOf<RipetitionPref, &RipetitionPref::GetCodaFont>,
    &FontOf<TextPref, &TextPref::GetFont>,
    &FontOf<LirichePref, &LirichePref::GetFont>,
    &FontOf<TimeMeasurePref, &TimeMeasurePref::GetFont>,
    &FontOf<TimeMeasurePref, &TimeMeasurePref::GetNoteFont>,
    &FontOf<TimeMeasurePref, &TimeMeasurePref::GetDigitFont>,
};

using FontKey = std::tuple<std::string, int32_t, int8_t>;
// Identifies a font by face, size and style. The part has font objects of its own, so pointers
// cannot be compared across the two documents.
FontKey KeyOfInExtractionPreferencesTest(const ZunaFont* font) {
    return {std::string(font->GetFace()), font->GetSize(), font->GetStyle()};
}
// Keeps the document's order, so comparing two lists also checks that the fonts were copied in
// sequence.
std::vector<FontKey> FontKeys(Document* document) {
    std::vector<FontKey> keys;
    for (ZunaFont* font : Children<DocumentFontRel>(document))
        keys.push_back(KeyOfInExtractionPreferencesTest(font));
    return keys;
}
std::vector<std::string> RecordNames(Document* document) {
    std::vector<std::string> names;
    for (ClassPreferences* record : Children<DocumentPreferencesRel>(document))
        names.emplace_back(record->GetClassName());
    return names;
}
std::vector<std::string> SymbolNames(Document* document) {
    std::vector<std::string> names;
    for (FontSymbol* symbol : Children<DocumentFontSymbolRel>(document))
        names.emplace_back(symbol->GetName());
    return names;
}

// The record's stored bytes after the common part, its pointer fields left out.
std::vector<uint8_t> StoredValues(const ClassPreferences* record, const ClassRegistration& kind) {
    const PointerFieldList* pointers = kind.PointerFields();
    std::vector<uint8_t> values;
    const auto* bytes = reinterpret_cast<const uint8_t*>(record);
    // Starts behind the base class, whose fields are the common part, and goes on to the size
    // registered for the record's real class, since the static type does not know the derived
    // fields.
    for (int32_t offset = sizeof(ClassPreferences); offset < kind.Size(); ++offset) {
        bool pointer = false;
        // A pointer takes four bytes: one at offset 40 leaves out 40 to 43. These have to be left
        // out because source and part refer to different objects, and the addresses would differ
        // even in a perfect copy.
        for (int i = 0; i < pointers->Size(); ++i)
            pointer = pointer || (offset >= pointers->At(i) && offset < pointers->At(i) + 4);
        if (!pointer) values.push_back(bytes[offset]);
    }
    return values;
}

class ExtractionPreferencesTest : public ScoreFixture {
protected:
    // A source score with every record of a new document, some values
    // changed from the new document's.
    Document* AllRecordsScore() {
        // The builder is gone when this returns, while the document lives on in the fixture's
        // pool.
        ScoreBuilder score;
        score.Pages({1}).AllPreferences(&port);
        Document* source = score.GetDocument();
        auto* measures = DocumentPreferencesRel::Get<MeasurePreferences>(source);
        measures->SetFirstMeasureNumber(5);
        measures->SetNumberingStep(3);
        DocumentPreferencesRel::Get<IrregPref>(source)->SetRatioNotes(7);
        DocumentPreferencesRel::Get<TextPref>(source)->SetDefaultText("dolce");
        DocumentPreferencesRel::Get<LirichePref>(source)->SetText("la la");
        return source;
    }
    // Runs only the font and preference passes. They need no staves, so the session gets an empty
    // choice; the session stays open afterwards so that tests can look into the part.
    void Extract(Document* source) {
        session.emplace(source, std::vector<MultiStaff*>{});
        // The fonts come first, ahead of the records that refer to them.
        ExtractFonts(&port);
        ExtractPreferences(&port);
    }
    void TearDown() override {
        // The session works on the fixture's document, so it has to end before the base class
        // takes that away.
        session.reset();
        ScoreFixture::TearDown();
    }
    // Valid only after Extract, since the session is empty until then.
    Document* Part() const { return session->Extracted(); }

    RecordingPort port;
    std::optional<ExtractionSession> session;
};

TEST_F(ExtractionPreferencesTest, EveryRecordHoldsTheSourcesValues) {
    Document* source = AllRecordsScore();
    // Taken before the extraction and compared at the end, to show that copying only reads the
    // source.
    const std::vector<uint8_t> sourceBytes = SaveBytes();
    Extract(source);
    // Stops here if the list is wrong, because the loop below looks up a source record for each
    // name it finds.
    ASSERT_EQ(RecordNames(Part()), kPartRecords);
    for (ClassPreferences* copy : Children<DocumentPreferencesRel>(Part())) {
        ClassPreferences* original = DocumentPreferencesRel::GetPreferences(source, copy->GetClassName());
        // The source record is looked up in the fixture's pool and the copy in the session's. Both
        // must lead to the same registration object, which is why its address is compared.
        const ClassRegistration& kind = *Pool().ClassRecordOf(original);
        EXPECT_EQ(session->Pool()->ClassRecordOf(copy), &kind) << copy->GetClassName();
        EXPECT_EQ(StoredValues(copy, kind), StoredValues(original, kind)) << copy->GetClassName();
    }
    // The texts are also read through their getters, beside the byte comparison.
    EXPECT_EQ(DocumentPreferencesRel::Get<TextPref>(Part())->GetDefaultText(), "dolce");
    EXPECT_EQ(DocumentPreferencesRel::Get<LirichePref>(Part())->GetText(), "la la");
    EXPECT_EQ(SaveBytes(), sourceBytes);
}

TEST_F(ExtractionPreferencesTest, ThePartsFontsAreCountedOncePerRecordThatHoldsThem) {
    Document* source = AllRecordsScore();
    Extract(source);
    EXPECT_EQ(FontKeys(Part()), FontKeys(source));
    // Gets one entry per font field, so a font shared by several fields is listed several times.
    // That is what the counts below are measured against.
    std::vector<ZunaFont*> held;
    for (FontField field : kFontFields) {
        ZunaFont* font = field(Part());
        ASSERT_NE(font, nullptr);
        const auto [face, size, style] = KeyOfInExtractionPreferencesTest(field(source));
        // Looks up the source's face, size and style among the part's own fonts. A field still
        // pointing at the source's font would fail, even though its key is the same.
        EXPECT_EQ(DocumentFontRel::FindFont(Part(), face, size, style), font);
        held.push_back(font);
    }
    // Goes over all the part's fonts, not just the held ones: one held by three fields must count
    // 3, and one that no field holds must count 0.
    for (ZunaFont* font : Children<DocumentFontRel>(Part()))
        EXPECT_EQ(font->GetRefCount(), std::count(held.begin(), held.end(), font))
            << std::get<0>(KeyOfInExtractionPreferencesTest(font));
}

TEST_F(ExtractionPreferencesTest, AnUnnamedFontIsSkippedAndTheRestCopied) {
    ScoreBuilder score;
    score.Pages({1});
    Document* source = score.GetDocument();
    // Linked before the preference records bring their fonts, so the nameless font is the first of
    // the list. The erase below depends on that.
    DocumentFontRel::Link(source, new ZunaFont("", 189, 0, &port));
    score.AllPreferences(&port);
    AcquireFontSymbol(&port, source, "Brace");
    AcquireFontSymbol(&port, source, "Bracket");
    Extract(source);
    std::vector<FontKey> named = FontKeys(source);
    // Removes the nameless entry; the rest must match in order, so skipping it must not end the
    // copying early.
    named.erase(named.begin());
    EXPECT_EQ(FontKeys(Part()), named);
    EXPECT_EQ(SymbolNames(Part()), SymbolNames(source));
}

// A copied symbol holds no count until a symbol of the part draws it: the
// part's holders acquire the copy, and giving the last back destroys it.
TEST_F(ExtractionPreferencesTest, CopiedSymbolsAreCountedByTheirHoldersInThePart) {
    Document* source = AllRecordsScore();
    FontSymbol* brace = AcquireFontSymbol(&port, source, "Brace");
    // The second acquire brings the source's count to 2, so a copy that took over the count would
    // be told apart from one that starts at 0.
    AcquireFontSymbol(&port, source, "Brace");
    Extract(source);
    FontSymbol* copy = DocumentFontSymbolRel::Find(Part(), "Brace");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetRefCount(), 0);
    // Stays in force to the end of the test, so acquiring and releasing the copy both happen
    // inside it.
    ExtractionPoolScope inExtraction;
    // Given the source's symbol, this has to find the copy already in the part and not make a
    // second one.
    EXPECT_EQ(AcquireInCopyDestination(&port, brace), copy);
    EXPECT_EQ(copy->GetRefCount(), 1);
    // Acquiring in the part must leave the source's own two holders as they were.
    EXPECT_EQ(brace->GetRefCount(), 2);
    // The count goes from 1 to 0 and the copy is destroyed, so the pointer may not be used after
    // this; the check searches by name instead.
    ReleaseFontSymbol(Part(), copy);
    EXPECT_EQ(DocumentFontSymbolRel::Find(Part(), "Brace"), nullptr);
}

TEST_F(ExtractionPreferencesTest, ARecordTheSourceLacksIsSkipped) {
    ScoreBuilder score;
    // This builder call makes a smaller set of records than AllPreferences. Two of them are
    // copied, and the palette record is made new.
    score.Pages({1}).Preferences();
    Extract(score.GetDocument());
    EXPECT_EQ(RecordNames(Part()),
              (std::vector<std::string>{"MeasurePreferences", "PagePref", "PalettePref"}));
    // A font field that is empty in the source stays empty in the copy.
    EXPECT_EQ(DocumentPreferencesRel::Get<PagePref>(Part())->GetInstrumentNameFont(), nullptr);
}

TEST_F(ExtractionPreferencesTest, TheSourcesRecordsAppliedAgainPublishTheSourcesSettings) {
    Document* source = AllRecordsScore();
    Extract(source);
    // Extracting the preferences publishes the part's records, so the program-wide settings now
    // point at a font of the part.
    EXPECT_EQ(gMeasureDrawing.numberFont, DocumentPreferencesRel::Get<MeasurePreferences>(Part())->GetFont());
    // Needed after every extraction: otherwise the settings would go on pointing at the part's
    // font once the session and its document are gone.
    ApplyAllPreferences(source);
    EXPECT_EQ(gMeasureDrawing.numberFont, DocumentPreferencesRel::Get<MeasurePreferences>(source)->GetFont());
}

// Runs all the passes on a score with staves and measures, where the class above runs only the
// first two.
class WholeExtractionTest : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        TestApplication();
        port.SetHDC(&surface.dc);
        // Two systems on the first page and one on the second, with two measures in each system.
        score.emplace().Pages({2, 1}).AllPreferences(&port).Staves(&port).Measures(2);
        // Publishes the source's settings, so the test starts with the program-wide values
        // belonging to the source.
        ApplyAllPreferences(score->GetDocument());
    }
    Surface surface;
    WinPort port{nullptr, 1500, 1500, 72, 72};
    // Optional, because the score can only be built in SetUp, after the base class and the drawing
    // surface are ready.
    std::optional<ScoreBuilder> score;
};

// The piano's part of a violin and piano score is a document file that reads
// back with the source's records and fonts; the source's file is the same
// afterwards and its records published again.
TEST_F(WholeExtractionTest, ThePartReadsBackAndTheSourceStaysAsItWas) {
    Document* source = score->GetDocument();
    const std::vector<uint8_t> sourceBytes = SaveBytes();
    // Declared outside the block so that the saved part outlives the session it comes from.
    std::vector<uint8_t> part;
    {
        // Entry 1 of the first system is the piano.
        ExtractionSession session(source, {score->EntryAt(0, 1)});
        RunExtractionPasses(&port);
        // Makes SaveBytes write the part's pool in place of the source's. It is declared after the
        // session and so ends before it, which puts the earlier pool back while the part's still
        // exists.
        CurrentPoolScope inPart(session.Pool());
        part = SaveBytes();
    }
    ApplyAllPreferences(source);
    EXPECT_EQ(gMeasureDrawing.numberFont, DocumentPreferencesRel::Get<MeasurePreferences>(source)->GetFont());
    // The scope has ended, so the same call writes the source again.
    EXPECT_EQ(SaveBytes(), sourceBytes);
    ASSERT_EQ(LoadBytes(part), LoadResult::Loaded);
    auto* loaded = static_cast<Document*>(Pool().RootDocument());
    EXPECT_EQ(RecordNames(loaded), kPartRecords);
    EXPECT_EQ(FontKeys(loaded), FontKeys(source));
    // The symbols come across uncounted and are counted by their holders in
    // the part: the piano's brace is held, the violin's bracket is not.
    std::vector<std::pair<std::string, int16_t>> counts;
    // Read from the loaded file, so the counts have gone through saving and loading too.
    for (FontSymbol* symbol : Children<DocumentFontSymbolRel>(loaded))
        counts.emplace_back(symbol->GetName(), symbol->GetRefCount());
    EXPECT_EQ(counts, (std::vector<std::pair<std::string, int16_t>>{{"Bracket", 0}, {"Brace", 1}}));
}

} // namespace
