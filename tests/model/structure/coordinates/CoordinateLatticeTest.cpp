/*
 * Pins down the inheritance between the coordinate classes, first at compile time and then on live
 * objects. The static assertions record which class derives from which and whether that base is
 * virtual. The tests cast one object to several of its bases and check that they meet in the same
 * subobject, either by comparing addresses or by writing through one base and reading through
 * another. The last test fills an empty note through its setters and expects the same path that
 * the constructor gives. Turning a virtual base into a plain one could give a note two documents
 * or systems that drift apart.
 */
#include "model/structure/coordinates/CoordinateFakes.h"

#include "model/structure/coordinates/AccidentCrd.h"
#include "model/structure/coordinates/CodaCrd.h"
#include "model/structure/coordinates/DotCrd.h"
#include "model/structure/coordinates/EndingsCrd.h"
#include "model/structure/coordinates/GruppettoCrd.h"
#include "model/structure/coordinates/MordenteCrd.h"
#include "model/structure/coordinates/NoteCrd.h"

#include <functional>
#include <vector>

using namespace crdtest;

namespace {

// Being a base is all that is_base_of proves; it also accepts a private or ambiguous one. The
// virtual destructor matters to code that deletes a coordinate through a pointer to a base.
template <class... C>
constexpr bool kAllCoordinates = ((std::is_base_of_v<ZunaCrd, C> && std::has_virtual_destructor_v<C>)&&...);
static_assert(kAllCoordinates<DocCrd, PageCrd, SystemCrd, MeasureCrd, MeasureSymbolCrd, ChordSymbolCrd,
                              StemCrd, MarkEndingsCrd, DocStaffCrd, StaffCrd, MeasureStaffCrd, ConnectionCrd,
                              ConnStaffCrd, VoiceCrd, VoiceSymbolCrd, VoiceSymbolAttributeCrd, MarkIrregCrd,
                              PauseCrd, ChordCrd, GenericNoteCrd, NoteAttributeCrd, MarkValueCrd,
                              StaffMeasureSymbolCrd, ClafCrd, StaticClafCrd, MovingClafCrd, TimeSignatureCrd,
                              ClafSignatureCrd, NoteCrd, AccidentCrd, DotCrd, MordenteCrd, GruppettoCrd>);
static_assert(std::is_base_of_v<GenericNoteCrd, NoteCrd> &&
              std::is_base_of_v<NoteAttributeCrd, AccidentCrd> &&
              std::is_base_of_v<NoteAttributeCrd, DotCrd> &&
              std::is_base_of_v<NoteAttributeCrd, MordenteCrd> &&
              std::is_base_of_v<NoteAttributeCrd, GruppettoCrd>);
// Nothing builds these five.
static_assert(!std::is_default_constructible_v<NoteCrd> && !std::is_default_constructible_v<AccidentCrd>);

// The class tree: which bases are shared (virtual) and which are not.
template <class Derived, class Base>
constexpr bool kVirtualBase = std::is_base_of_v<Base, Derived> && !requires(Base * b) {
    // C++ forbids static_cast from a virtual base down to a derived class, and the requires
    // expression turns that error into false. The same happens for a base that lies above a
    // virtual one, and for an ambiguous or private base, so true means "no plain downcast" rather
    // than strictly a direct virtual base.
    static_cast<Derived*>(b);
};
template <class Derived, class Base>
constexpr bool kPlainBase = std::is_base_of_v<Base, Derived>&& requires(Base* b) {
    // Compiles when Base is a single, accessible base with no virtual step on the way. It need not
    // be the direct base.
    static_cast<Derived*>(b);
};
// PageCrd is a plain base of SystemCrd, yet page and system stay single further down, because
// MeasureCrd, StaffCrd and ConnectionCrd each take SystemCrd as a virtual base. That is how
// MeasureStaffCrd can join a staff and a measure, and ConnStaffCrd a staff and a connection,
// without a second system.
static_assert(kPlainBase<DocCrd, ZunaCrd> && kVirtualBase<PageCrd, DocCrd> &&
              kPlainBase<SystemCrd, PageCrd> && kVirtualBase<MeasureCrd, SystemCrd> &&
              kVirtualBase<MeasureSymbolCrd, MeasureCrd> && kPlainBase<ChordSymbolCrd, MeasureSymbolCrd> &&
              kVirtualBase<StemCrd, ChordSymbolCrd> && kPlainBase<MarkEndingsCrd, MeasureSymbolCrd> &&
              kVirtualBase<DocStaffCrd, DocCrd> && kVirtualBase<StaffCrd, SystemCrd> &&
              kVirtualBase<StaffCrd, DocStaffCrd> && kPlainBase<MeasureStaffCrd, StaffCrd> &&
              kVirtualBase<MeasureStaffCrd, MeasureCrd> && kVirtualBase<ConnectionCrd, SystemCrd> &&
              kPlainBase<ConnStaffCrd, StaffCrd> && kPlainBase<ConnStaffCrd, ConnectionCrd>);
// The voice branch is a plain chain. It meets the stem branch in GenericNoteCrd, where both
// StemCrd and ChordCrd bring in ChordSymbolCrd as a virtual base and so share one chord symbol.
// The holders join as plain bases of MarkIrregCrd and MarkValueCrd.
static_assert(kPlainBase<VoiceCrd, MeasureStaffCrd> && kPlainBase<VoiceSymbolCrd, VoiceCrd> &&
              kPlainBase<VoiceSymbolAttributeCrd, VoiceSymbolCrd> &&
              kPlainBase<MarkIrregCrd, VoiceSymbolAttributeCrd> && kPlainBase<MarkIrregCrd, IrregularCrd> &&
              kPlainBase<PauseCrd, VoiceSymbolCrd> && kPlainBase<ChordCrd, VoiceSymbolCrd> &&
              kVirtualBase<ChordCrd, ChordSymbolCrd> && kPlainBase<GenericNoteCrd, StemCrd> &&
              kPlainBase<GenericNoteCrd, ChordCrd> && kPlainBase<NoteAttributeCrd, GenericNoteCrd> &&
              kPlainBase<MarkValueCrd, NoteAttributeCrd> && kPlainBase<MarkValueCrd, TieValueCrd> &&
              kPlainBase<ClafCrd, MeasureStaffCrd> && kPlainBase<ClafSignatureCrd, MeasureStaffCrd>);

// Gives lambdas of different types one type to sit in a vector. It returns a reference, so the
// test can compare addresses and write through it. The lambdas need their explicit return type,
// since a deduced one would return a copy of the intermediate base.
template <class View> using ViewOf = std::function<View&(GenericNoteCrd&)>;

} // namespace

// A note coordinate is reached through its stem and through its chord; every
// path up the lattice meets the same document, system, measure and chord
// symbol, and a level set through one path reads back through all others.
TEST(CoordinateLatticeTest, NoteSeesOneDocumentFromEveryPath) {
    GenericNoteCrd note = Build<GenericNoteCrd>(Objects(true));
    // The casts inside each lambda choose the route, and the last step to DocCrd is implicit. The
    // six routes go through the page on the stem side, the page on the chord side, the document
    // staff, the measure, the chord symbol and the staff.
    const std::vector<ViewOf<DocCrd>> views = {
        [](GenericNoteCrd& n) -> DocCrd& { return static_cast<PageCrd&>(static_cast<StemCrd&>(n)); },
        [](GenericNoteCrd& n) -> DocCrd& { return static_cast<PageCrd&>(static_cast<ChordCrd&>(n)); },
        [](GenericNoteCrd& n) -> DocCrd& { return static_cast<DocStaffCrd&>(n); },
        [](GenericNoteCrd& n) -> DocCrd& { return static_cast<MeasureCrd&>(static_cast<VoiceCrd&>(n)); },
        [](GenericNoteCrd& n) -> DocCrd& { return static_cast<ChordSymbolCrd&>(n); },
        [](GenericNoteCrd& n) -> DocCrd& { return static_cast<StaffCrd&>(n); },
    };
    for (size_t i = 0; i < views.size(); ++i) {
        SCOPED_TRACE(i);
        // Compares with the first route, so the first pass compares it with itself and the other
        // five carry the test.
        EXPECT_EQ(&views[i](note), &views[0](note));
        // Taken from set 1, so its address differs from the document that Build stored and a stale
        // value can't pass for it.
        Document* other = Fake<Document>(kDocument, 1);
        EXPECT_EQ(views[i](note).SetDocument(other), other);
        for (const auto& view : views)
            EXPECT_EQ(static_cast<Document*>(view(note)), other);
        // Puts back the document of set 0. Otherwise the next pass would find the new document in
        // place already, and its write would prove nothing.
        views[i](note).SetDocument(Fake<Document>(kDocument));
    }
}

TEST(CoordinateLatticeTest, NoteHoldsOneSystemMeasureAndChordSymbol) {
    GenericNoteCrd note = Build<GenericNoteCrd>(Objects(true));
    StemCrd& stemSide = note;
    ChordCrd& chordSide = note;
    EXPECT_EQ(&static_cast<SystemCrd&>(stemSide), &static_cast<SystemCrd&>(chordSide));
    // The stem side reaches the measure through the chord symbol, the other side through the
    // measure staff.
    EXPECT_EQ(&static_cast<MeasureCrd&>(stemSide),
              &static_cast<MeasureCrd&>(static_cast<MeasureStaffCrd&>(note)));
    EXPECT_EQ(&static_cast<ChordSymbolCrd&>(stemSide), &static_cast<ChordSymbolCrd&>(chordSide));

    chordSide.SetChordSymbol(Fake<ChordSymbol>(kChordSymbol, 1));
    EXPECT_EQ(static_cast<ChordSymbol*>(stemSide), Fake<ChordSymbol>(kChordSymbol, 1));
    // Setting the chord symbol also replaces the measure symbol, as building does, so this level
    // now reads Arena(1) + 5, the chord symbol's address under another type.
    EXPECT_EQ(static_cast<MeasureSymbol*>(note), Fake<MeasureSymbol>(kChordSymbol, 1));
}

TEST(CoordinateLatticeTest, MeasureStaffSharesItsSystemBetweenStaffAndMeasure) {
    MeasureStaffCrd crd = Build<MeasureStaffCrd>(Objects(true));
    // Writes on the staff side and reads on the measure side, once by conversion and once by
    // getter, so two separate systems would show up here.
    static_cast<StaffCrd&>(crd).SetSystem(Fake<System>(kSystem, 1));
    EXPECT_EQ(static_cast<System*>(static_cast<MeasureCrd&>(crd)), Fake<System>(kSystem, 1));
    EXPECT_EQ(static_cast<MeasureCrd&>(crd).GetSystem(), Fake<System>(kSystem, 1));
}

TEST(CoordinateLatticeTest, ConnectionStaffSharesSystemAndReadsItsDocumentStaff) {
    ConnStaffCrd crd = Build<ConnStaffCrd>(Objects(true));
    EXPECT_EQ(static_cast<DocStaff*>(static_cast<DocStaffCrd&>(crd)), Fake<DocStaff>(kDocStaff));
    // Same check for the other join: written through the connection, read through the staff.
    static_cast<ConnectionCrd&>(crd).SetSystem(Fake<System>(kSystem, 1));
    EXPECT_EQ(static_cast<StaffCrd&>(crd).GetSystem(), Fake<System>(kSystem, 1));
}

// The levels of a coordinate can be filled one by one from an empty one, as
// the iterators do; each setter returns what it stored.
TEST(CoordinateLatticeTest, SettersFillANoteLevelByLevel) {
    // An entirely empty note is accepted, because no level is present whose upper level is
    // missing.
    GenericNoteCrd note = Build<GenericNoteCrd>(Objects(false));
    const Objects o(true);
    EXPECT_EQ(note.SetDocument(o.document), o.document);
    EXPECT_EQ(note.SetPage(o.page), o.page);
    EXPECT_EQ(note.SetSystem(o.system), o.system);
    EXPECT_EQ(note.SetMeasure(o.measure), o.measure);
    // No call sets the measure symbol or the voice symbol. This setter and SetChords below fill
    // them as a side effect, and the comparison at the end relies on it.
    EXPECT_EQ(note.SetChordSymbol(o.chordSymbol), o.chordSymbol);
    EXPECT_EQ(note.SetStem(o.stem), o.stem);
    EXPECT_EQ(note.SetDocStaff(o.docStaff), o.docStaff);
    EXPECT_EQ(note.SetStaff(o.staff), o.staff);
    EXPECT_EQ(note.SetMeasureStaff(o.measureStaff), o.measureStaff);
    EXPECT_EQ(note.SetVoice(o.voice), o.voice);
    EXPECT_EQ(note.SetChords(o.chord), o.chord);
    EXPECT_EQ(note.SetGenericNote(o.note), o.note);
    // Compares all 30 entries, so it also checks that levels a note doesn't have, such as the
    // pause, read as null.
    EXPECT_TRUE(SamePath(Read(note), Expected<GenericNoteCrd>()));
    EXPECT_EQ(note.GetGenericNote(), o.note);
    EXPECT_EQ(note.GetStem(), o.stem);
    EXPECT_EQ(note.GetChordSymbol(), o.chordSymbol);
    // SetChords stored the chord at the voice symbol level too, so the same address comes back
    // under the other type.
    EXPECT_EQ(note.GetVoiceSymbol(), reinterpret_cast<VoiceSymbol*>(o.chord));
}
