/*
 * Builds, once per process, the table that says which pointer fields each built class has and
 * which places each may point to. The constructor feeds a list of relation classes through
 * AddRelation, which finds the classes at both ends by testing BuiltClasses at compile time;
 * AddRing turns each relation into link fields and ring roles. The plain fields then go straight
 * to AddField. The results land in _classes, keyed by class registration, and in _rings, which the
 * roles refer to by index. Nothing changes after the constructor returns, and readers come in
 * through Instance.
 */
#include "model/structure/document/PointerFieldRules.h"

#include "model/graphics/Cerchio.h"
#include "model/graphics/CompositeObj.h"
#include "model/graphics/Linea.h"
#include "model/graphics/QuadratoObj.h"
#include "model/marks/CompositeSymbol.h"
#include "model/marks/Endings.h"
#include "model/marks/GenericText.h"
#include "model/marks/Hairpin.h"
#include "model/marks/Irregular.h"
#include "model/marks/Liriche.h"
#include "model/marks/MarkEndings.h"
#include "model/marks/MarkHairpin.h"
#include "model/marks/MarkIrreg.h"
#include "model/marks/MarkOttava.h"
#include "model/marks/MarkPedale.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/MarkText.h"
#include "model/marks/MarkTrillo.h"
#include "model/marks/MarkValue.h"
#include "model/marks/MeasureStaffText.h"
#include "model/marks/Ottava.h"
#include "model/marks/PageText.h"
#include "model/marks/Pedale.h"
#include "model/marks/SimboliVari.h"
#include "model/marks/SimpleFont.h"
#include "model/marks/Slur.h"
#include "model/marks/Stringa.h"
#include "model/marks/TieValue.h"
#include "model/marks/Trillo.h"
#include "model/marks/ZunaFont.h"
#include "model/notes/Accident.h"
#include "model/notes/ArcoGiu.h"
#include "model/notes/ArcoSu.h"
#include "model/notes/Armonico.h"
#include "model/notes/Arpeggio.h"
#include "model/notes/Articolazione.h"
#include "model/notes/BartokInf.h"
#include "model/notes/BartokSup.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Circonflesso.h"
#include "model/notes/ClafSignature.h"
#include "model/notes/Coda.h"
#include "model/notes/Corona.h"
#include "model/notes/CrossBeam.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/Diteggiatura.h"
#include "model/notes/Dot.h"
#include "model/notes/Flag.h"
#include "model/notes/Grace.h"
#include "model/notes/GraceChord.h"
#include "model/notes/Gruppetto.h"
#include "model/notes/Mordente.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/MultiPause.h"
#include "model/notes/Note.h"
#include "model/notes/NoteOff.h"
#include "model/notes/NoteOn.h"
#include "model/notes/Ornamenti.h"
#include "model/notes/Pause.h"
#include "model/notes/Pizzicato.h"
#include "model/notes/Respiro.h"
#include "model/notes/SoundEvent.h"
#include "model/notes/StaticClaf.h"
#include "model/notes/Stem.h"
#include "model/notes/SuonoAperto.h"
#include "model/notes/SuonoChiuso.h"
#include "model/notes/Tempo.h"
#include "model/notes/Tilde.h"
#include "model/notes/Time.h"
#include "model/notes/TimeOff.h"
#include "model/notes/TimeOn.h"
#include "model/notes/TimeSignature.h"
#include "model/notes/Tremolo.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/MultiMeasure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/preferences/AuxNotePref.h"
#include "model/structure/preferences/ConnectionPref.h"
#include "model/structure/preferences/ExtractionPref.h"
#include "model/structure/preferences/GracePref.h"
#include "model/structure/preferences/IrregPref.h"
#include "model/structure/preferences/LirichePref.h"
#include "model/structure/preferences/MeasurePreferences.h"
#include "model/structure/preferences/NotePref.h"
#include "model/structure/preferences/PagePref.h"
#include "model/structure/preferences/PalettePref.h"
#include "model/structure/preferences/PowerEditPref.h"
#include "model/structure/preferences/RipetitionPref.h"
#include "model/structure/preferences/StaffPref.h"
#include "model/structure/preferences/StangPref.h"
#include "model/structure/preferences/TextPref.h"
#include "model/structure/preferences/TiePref.h"
#include "model/structure/preferences/TimeMeasurePref.h"
#include "model/structure/preferences/ToolbarPref.h"
#include "model/structure/preferences/VoicePref.h"
#include "model/structure/relations/AllMultiStaffRel.h"
#include "model/structure/relations/AllStaffMarkTextRel.h"
#include "model/structure/relations/BeamBeamMarkerRel.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/CompositeObjGraphicObjRel.h"
#include "model/structure/relations/CompositeSymbolFontSymbolRel.h"
#include "model/structure/relations/ConnConnStaffRel.h"
#include "model/structure/relations/ConnSystemRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocStaffStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/EndingsMarkEndingsRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/GenericNoteSoundEventRel.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/MarkUpSoundEventRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffTextMarkTextRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/MeasureTimeElementRel.h"
#include "model/structure/relations/OttavaMarkOttavaRel.h"
#include "model/structure/relations/PagePageTextRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/PedaleMarkPedaleRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/relations/StaffConnStaffRel.h"
#include "model/structure/relations/StaffCustomStaffBotRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/SystemStaffRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "model/structure/relations/TrilloMarkTrilloRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/AllStaff.h"
#include "model/structure/staves/ConnStaff.h"
#include "model/structure/staves/Connection.h"
#include "model/structure/staves/DocStaff.h"
#include "model/structure/staves/SimpleStaff.h"
#include "model/structure/staves/StaffBot.h"
#include "model/structure/staves/StaffCustom.h"
#include "store/DoubleAggregation.h"
#include "store/SingleAggregation.h"
#include "store/SingleCollection.h"

#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace {

using PlaceInPointerFieldRules = PointerFieldRules::Place;
using ShapeInPointerFieldRules = PointerFieldRules::Shape;

// Carries a pack of types as an empty value, so that a function can deduce the classes from an
// argument.
template <class... Classes> struct ClassList {};

// Every class that a document may hold: a class joins this list when it
// becomes persistent, and then takes part in every relation and plain field
// whose ends it derives from.
using BuiltClasses =
    ClassList<Document, Page, System, Measure, MultiMeasure, MeasureStaff, Voice, DocStaff, SimpleStaff,
              StaffBot, StaffCustom, AllStaff, Connection, ConnStaff, Stringa, ZunaFont, SimpleFont,
              CompositeSymbol, TimeOn, TimeOff, Tempo, MeasurePreferences, IrregPref, ConnectionPref,
              RipetitionPref, PagePref, NotePref, VoicePref, TimeMeasurePref, StangPref, TiePref, GracePref,
              AuxNotePref, PowerEditPref, TextPref, LirichePref, ToolbarPref, ExtractionPref, PalettePref,
              StaffPref, ChordSymbol, Chords, Note, Grace, GraceChord, Stem, Flag, Arpeggio, Dinamiche, Pause,
              Dot, Tremolo, Beam, CrossBeam, BeamMarker, NoteOn, NoteOff, Accident, ArcoGiu, ArcoSu, Armonico,
              Articolazione, BartokInf, BartokSup, Circonflesso, Corona, Diteggiatura, Gruppetto, Mordente,
              Ornamenti, Pizzicato, Respiro, SuonoAperto, SuonoChiuso, Tilde, StaticClaf, MovingClaf,
              ClafSignature, TimeSignature, MultiPause, Coda, Time, GenericText, PageText, MeasureStaffText,
              MarkText, Liriche, SimboliVari, TieValue, MarkValue, Irregular, MarkIrreg, Pedale, MarkPedale,
              Hairpin, MarkHairpin, Ottava, MarkOttava, Trillo, MarkTrillo, Endings, MarkEndings, Slur,
              MarkSlur, Linea, CompositeObj, QuadratoObj, Cerchio>;

// The role of a class as a whole: a pointer to the class itself.
template <class B> struct Whole {
    // Has the same PartOf form as a relation's role, so PartOffsetIn serves both. Here the part is
    // the Base object itself, and the offset that comes out is where Base starts inside the built
    // class.
    static B* PartOf(B* object) { return object; }
};

// Where the part that Role gives of a Base lies inside an X. Only addresses
// are computed: the object at the made-up address is never read.
template <class Base, class Role, class X> int32_t PartOffsetIn() {
    // The made-up address must not be zero: converting a null pointer to a base class keeps it
    // null, and the offset of that base would be lost. With a Base 8 bytes into X and the part 4
    // bytes into Base, `part` is 0x1000C and the result is 12.
    X* object = reinterpret_cast<X*>(uintptr_t{0x10000});
    // The conversion adds the offset of Base in X, and PartOf adds that of the part in Base. Base
    // may not be a virtual base of X, because finding one would read the object.
    const void* part = Role::PartOf(static_cast<Base*>(object));
    return static_cast<int32_t>(static_cast<const char*>(part) - reinterpret_cast<const char*>(object));
}

// A class counts as its own base here, so a Base that is itself built gives a place too. The test
// has to be `if constexpr`: for an unrelated X the static_cast in PartOffsetIn would not compile,
// and the discarded branch is not instantiated.
template <class Base, class Role, class X> void AddIfDerived(std::vector<PlaceInPointerFieldRules>& places) {
    if constexpr (std::is_base_of_v<Base, X>) places.push_back({&X::Record, PartOffsetIn<Base, Role, X>()});
}

// The places of the Role part of every built class that is a Base.
template <class Base, class Role, class... Xs>
std::vector<PlaceInPointerFieldRules> PlacesOfInPointerFieldRules(ClassList<Xs...>) {
    // The fold runs from left to right, so the places come out in the order of BuiltClasses. When
    // no built class derives from Base the result is empty: as holders it adds no field, as
    // targets it leaves null as the only value allowed.
    std::vector<PlaceInPointerFieldRules> places;
    (AddIfDerived<Base, Role, Xs>(places), ...);
    return places;
}
// Passing an empty BuiltClasses value lets the overload above deduce Xs, while the caller names
// only Base and Role.
template <class Base, class Role> std::vector<PlaceInPointerFieldRules> PlacesOfInPointerFieldRules() {
    return PlacesOfInPointerFieldRules<Base, Role>(BuiltClasses{});
}
// For a base that is not in the list itself, such as FontSymbol, Staff or VoiceSymbol, this gives
// the built classes that derive from it, each with the offset of that base inside it.
template <class Base> std::vector<PlaceInPointerFieldRules> ObjectsOfInPointerFieldRules() {
    return PlacesOfInPointerFieldRules<Base, Whole<Base>>();
}

// Tells how a member is linked from the type of its link part, so AddRelation needs no shape
// argument. The first base that matches decides. The _document part of Page is a Bot2<3>, which
// gives kSingle.
template <class Part> constexpr ShapeInPointerFieldRules ShapeOf() {
    if constexpr (std::is_base_of_v<Bot2<3>, Part>)
        return ShapeInPointerFieldRules::kSingle;
    else if constexpr (std::is_base_of_v<Bot<3>, Part>)
        return ShapeInPointerFieldRules::kDouble;
    else {
        // A link part of another kind stops the build here, before AddRing could give its words
        // the wrong meaning.
        static_assert(std::is_base_of_v<Bot3<3>, Part>, "a relation of pool objects has one of three shapes");
        return ShapeInPointerFieldRules::kCollection;
    }
}

// Works on its own copy, so the caller's places stay as they were. A place at 0 shifted by 62
// becomes the place at 62 in the same class.
std::vector<PlaceInPointerFieldRules> Shifted(std::vector<PlaceInPointerFieldRules> places, int32_t by) {
    for (PlaceInPointerFieldRules& place : places)
        place.offset += by;
    return places;
}

} // namespace

const PointerFieldRules& PointerFieldRules::Instance() {
    // Built on the first call; the language makes other threads that arrive meanwhile wait for
    // that one build. The object is const from then on, so the pointers that RulesOf gives out
    // stay valid as long as it lives.
    static const PointerFieldRules rules;
    return rules;
}

// Looks up with find, so asking for an unknown class creates no entry. A class that has an entry
// but no fields gives a non-null result with empty lists, which a caller can tell apart from a
// class without rules.
const PointerFieldRules::ClassRules* PointerFieldRules::RulesOf(const ClassRegistration* record) const {
    auto found = _classes.find(record);
    return found == _classes.end() ? nullptr : &found->second;
}

// The order is that of a hash map keyed by address, so it may differ from run to run and nothing
// should depend on it.
std::vector<const ClassRegistration*> PointerFieldRules::Classes() const {
    std::vector<const ClassRegistration*> classes;
    for (const auto& [record, rules] : _classes)
        classes.push_back(record);
    return classes;
}

// Works everything out from the two roles of the relation. RoleObject gives the class a role
// applies to, and PartOf the link part inside it; the place search then finds that part in each
// built class derived from the role's class.
template <class Rel> void PointerFieldRules::AddRelation(bool memberRequired) {
    using Owner = typename Rel::Owner;
    using Member = typename Rel::Member;
    using Parent = RoleObject<Owner>;
    using Child = RoleObject<Member>;
    using MemberPart = std::remove_pointer_t<decltype(Member::PartOf(nullptr))>;
    // The null passed to PartOf above is never used, since decltype only takes the type of the
    // call. `nests` starts false and is settled by AddRing. The name from typeid lasts for the
    // whole program, so the ring can keep the bare pointer.
    AddRing(Ring{typeid(Rel).name(), ShapeOf<MemberPart>(), memberRequired, false,
                 PlacesOfInPointerFieldRules<Parent, Owner>(), PlacesOfInPointerFieldRules<Child, Member>()});
}

// Records one relation: its links become fields of the classes at both ends, and each of those
// classes gets a role that names the ring by index.
void PointerFieldRules::AddRing(Ring ring) {
    // This is the slot the ring will take when it is pushed at the end, so nothing may be added to
    // _rings in between. The first relation gets 0.
    const int index = static_cast<int>(_rings.size());
    // One class found at both ends is enough to mark the ring, because an object of that class
    // could then be owned by another of its kind. Only the registrations are compared; the offsets
    // of the two parts do not matter.
    for (const PlaceInPointerFieldRules& owner : ring.owners)
        for (const PlaceInPointerFieldRules& member : ring.members)
            ring.nests = ring.nests || owner.record == member.record;
    // The owner's link word lies at the start of its part, and its targets are members. Page owns
    // its systems through the part at 12, so it gets a field at 12 and an entry in `owns` with
    // that offset.
    for (const PlaceInPointerFieldRules& owner : ring.owners) {
        AddField({owner}, 0, false, ring.members);
        _classes[owner.record].owns.push_back({index, owner.offset});
    }
    // The next word comes first in all three shapes. Links lead to the link part of another member
    // and not to the start of its object, which is why the targets carry offsets.
    for (const PlaceInPointerFieldRules& member : ring.members) {
        AddField({member}, 0, false, ring.members); // next
        // The source word follows prev in a double aggregation and next in a single one, so it
        // lies at 8 or at 4. A collection has none, and its members cannot name their owner. Page
        // is linked to its document through a Bot2<3> at 4, which gives next at 4 and source at 8.
        if (ring.shape == ShapeInPointerFieldRules::kDouble) {
            AddField({member}, 4, false, ring.members); // prev
            AddField({member}, 8, false, ring.owners);  // source
        } else if (ring.shape == ShapeInPointerFieldRules::kSingle) {
            AddField({member}, 4, false, ring.owners); // source
        }
        _classes[member.record].belongs.push_back({index, member.offset});
    }
    // Moved only now, because the loops above still read its owners and members. The fields keep
    // their own copies of the targets and do not depend on the ring.
    _rings.push_back(std::move(ring));
}

// `offset` counts from the start of the holder's place, and the stored offset is the sum of the
// two: the source word of a Bot2<3> at 4 is kept as 4 + 4 = 8. An offset listed before is not
// looked for, so a second call for it appends a second entry.
void PointerFieldRules::AddField(const std::vector<PlaceInPointerFieldRules>& holders, int32_t offset,
                                 bool raw, std::vector<PlaceInPointerFieldRules> targets) {
    // The subscript creates the entry of a class when its first field arrives, so the classes need
    // no setup of their own.
    for (const PlaceInPointerFieldRules& holder : holders)
        _classes[holder.record].fields.push_back({holder.offset + offset, raw, targets});
}

// The order of the AddRelation calls fixes the ring indices. A relation left out here leaves its
// link words without a rule, since links are found only through this list.
PointerFieldRules::PointerFieldRules() {
    // The relations of the score's classes. A member that the drawing or the
    // editing reaches only through its owner, or whose owner it asks for, must
    // have one.
    constexpr bool kRequired = true, kOptional = false;
    AddRelation<DocumentPageRel>(kRequired);
    AddRelation<DocumentFontRel>(kOptional);
    AddRelation<DocumentPreferencesRel>(kOptional);
    AddRelation<DocumentDocStaffRel>(kOptional);
    AddRelation<DocumentFontSymbolRel>(kOptional);
    // Page shows how the calls add up: DocumentPageRel gave it fields at 4 and 8, this call adds
    // 12 and PagePageTextRel adds 16, the same four offsets as kPagePointers in Page.cpp. This is
    // the sixth ring, so its index is 5.
    AddRelation<PageSystemRel>(kRequired);
    AddRelation<PagePageTextRel>(kOptional);
    AddRelation<SystemStaffRel>(kRequired);
    AddRelation<SystemMeasureRel>(kRequired);
    AddRelation<ConnSystemRel>(kRequired);
    AddRelation<ConnConnStaffRel>(kRequired);
    AddRelation<StaffConnStaffRel>(kRequired);
    AddRelation<StaffCustomStaffBotRel>(kRequired);
    AddRelation<MeasureMeasureStaffRel>(kRequired);
    AddRelation<MeasureMeasureSymbolRel>(kOptional);
    AddRelation<MeasureTimeElementRel>(kOptional);
    AddRelation<MeasureStaffMeasStaffSymRel>(kOptional);
    AddRelation<MeasureStaffVoiceRel>(kOptional);
    AddRelation<DocMeasureStaffRel>(kOptional);
    AddRelation<VoiceVoiceSymbolRel>(kOptional);
    AddRelation<DocStaffStaffRel>(kOptional);
    AddRelation<AllMultiStaffRel>(kOptional);
    AddRelation<AllStaffMarkTextRel>(kOptional);
    AddRelation<MeasureStaffTextMarkTextRel>(kOptional);
    AddRelation<CompositeSymbolFontSymbolRel>(kOptional);
    AddRelation<MarkUpSoundEventRel>(kOptional);
    AddRelation<ChordSymbolChordRel>(kRequired);
    AddRelation<ChordSymbolStemRel>(kRequired);
    AddRelation<ChordNoteRel>(kRequired);
    AddRelation<StemNoteRel>(kRequired);
    AddRelation<GenericNoteAttributeRel>(kRequired);
    AddRelation<VoiceSymbolAttributeRel>(kRequired);
    AddRelation<BeamSymbolAttributeRel>(kRequired);
    AddRelation<BeamBeamMarkerRel>(kRequired);
    AddRelation<GenericNoteSoundEventRel>(kOptional);
    AddRelation<TieValueMarkValueRel>(kRequired);
    AddRelation<MarkIrregIrregRel>(kRequired);
    // Every anchor of a spanning symbol leads to its symbol.
    AddRelation<PedaleMarkPedaleRel>(kRequired);
    AddRelation<HairpinMarkHairpinRel>(kRequired);
    AddRelation<OttavaMarkOttavaRel>(kRequired);
    AddRelation<TrilloMarkTrilloRel>(kRequired);
    AddRelation<EndingsMarkEndingsRel>(kRequired);
    AddRelation<SlurMarkSlurRel>(kRequired);
    AddRelation<CompositeObjGraphicObjRel>(kOptional);

    // The plain pointer fields, by their offset in the class that declares them.
    const std::vector<PlaceInPointerFieldRules> strings = ObjectsOfInPointerFieldRules<Stringa>(),
                                                fonts = ObjectsOfInPointerFieldRules<ZunaFont>();
    // The offset counts from the start of MeasureStaff, and a target is the address of the Staff
    // part inside a built staff. Since 34 is not a multiple of four, the word cannot be taken to
    // be aligned like an ordinary pointer.
    AddField(ObjectsOfInPointerFieldRules<MeasureStaff>(), 34, false,
             ObjectsOfInPointerFieldRules<Staff>()); // the staff that draws the cell
    AddField(ObjectsOfInPointerFieldRules<Connection>(), 20, false,
             ObjectsOfInPointerFieldRules<FontSymbol>());
    AddField(ObjectsOfInPointerFieldRules<AllStaff>(), 12, false, strings);   // name
    AddField(ObjectsOfInPointerFieldRules<FontSymbol>(), 16, false, strings); // glyph name
    AddField(ObjectsOfInPointerFieldRules<SimpleFont>(), 22, false, strings); // face
    AddField(ObjectsOfInPointerFieldRules<ZunaFont>(), 16, false, strings);   // face
    AddField(ObjectsOfInPointerFieldRules<Tempo>(), 22, false,
             ObjectsOfInPointerFieldRules<Time>()); // the tempo mark it plays
    // Text kept inline in a raw pool block: a string's text, and the text of
    // the class name that a preference record holds as a string at 16.
    AddField(ObjectsOfInPointerFieldRules<Stringa>(), 0, true, {});
    // A raw field leads to bytes and not to a built object, so no class can be its target and the
    // list stays empty. The flag sets it apart from an ordinary field without targets, which could
    // only be null.
    AddField(ObjectsOfInPointerFieldRules<ClassPreferences>(), 16, true, {});
    // The fonts and texts of the preference records.
    for (int32_t offset : {24, 28, 32})
        AddField(ObjectsOfInPointerFieldRules<TimeMeasurePref>(), offset, false, fonts);
    for (int32_t offset : {24, 28})
        AddField(ObjectsOfInPointerFieldRules<RipetitionPref>(), offset, false, fonts);
    // The braced list keeps both vectors alive for the whole loop, so the reference stays valid
    // while AddField copies from it.
    for (const auto& holders :
         {ObjectsOfInPointerFieldRules<LirichePref>(), ObjectsOfInPointerFieldRules<TextPref>()}) {
        AddField(holders, 24, false, fonts);
        AddField(holders, 28, false, strings);
    }
    for (const auto& holders :
         {ObjectsOfInPointerFieldRules<IrregPref>(), ObjectsOfInPointerFieldRules<MeasurePreferences>(),
          ObjectsOfInPointerFieldRules<PagePref>(), ObjectsOfInPointerFieldRules<NotePref>()})
        AddField(holders, 24, false, fonts);
    // The glyph that a symbol draws, at the offset its class keeps it.
    const std::vector<PlaceInPointerFieldRules> glyphs = ObjectsOfInPointerFieldRules<FontSymbol>();
    // The offset belongs to the class and not to the glyph: Flag below keeps its glyph at 16,
    // Pause and Linea at 30, Note at 32. Nothing here discovers a plain field by itself, so a
    // class that gains one, or moves it, needs its line changed by hand.
    for (const auto& holders :
         {ObjectsOfInPointerFieldRules<Accident>(),      ObjectsOfInPointerFieldRules<ArcoGiu>(),
          ObjectsOfInPointerFieldRules<ArcoSu>(),        ObjectsOfInPointerFieldRules<Armonico>(),
          ObjectsOfInPointerFieldRules<Articolazione>(), ObjectsOfInPointerFieldRules<BartokInf>(),
          ObjectsOfInPointerFieldRules<BartokSup>(),     ObjectsOfInPointerFieldRules<Circonflesso>(),
          ObjectsOfInPointerFieldRules<Corona>(),        ObjectsOfInPointerFieldRules<Diteggiatura>(),
          ObjectsOfInPointerFieldRules<Gruppetto>(),     ObjectsOfInPointerFieldRules<Mordente>(),
          ObjectsOfInPointerFieldRules<Ornamenti>(),     ObjectsOfInPointerFieldRules<Pizzicato>(),
          ObjectsOfInPointerFieldRules<Respiro>(),       ObjectsOfInPointerFieldRules<SuonoAperto>(),
          ObjectsOfInPointerFieldRules<SuonoChiuso>(),   ObjectsOfInPointerFieldRules<Tilde>(),
          ObjectsOfInPointerFieldRules<Arpeggio>(),      ObjectsOfInPointerFieldRules<Dinamiche>(),
          ObjectsOfInPointerFieldRules<StaticClaf>(),    ObjectsOfInPointerFieldRules<MovingClaf>(),
          ObjectsOfInPointerFieldRules<ClafSignature>(), ObjectsOfInPointerFieldRules<TimeSignature>(),
          ObjectsOfInPointerFieldRules<Dot>(),           ObjectsOfInPointerFieldRules<Tremolo>(),
          ObjectsOfInPointerFieldRules<SimboliVari>()})
        AddField(holders, 20, false, glyphs);
    AddField(ObjectsOfInPointerFieldRules<Flag>(), 16, false, glyphs);
    AddField(ObjectsOfInPointerFieldRules<Linea>(), 30, false, glyphs); // the trill-line glyph
    // Matching by base class brings in the built classes derived from Note, each with its own
    // offset added to 32, so they need no lines of their own.
    AddField(ObjectsOfInPointerFieldRules<Note>(), 32, false, glyphs);  // the head, of grace notes too
    AddField(ObjectsOfInPointerFieldRules<Pause>(), 30, false, glyphs);
    AddField(ObjectsOfInPointerFieldRules<Coda>(), 20, false, strings);   // its text
    AddField(ObjectsOfInPointerFieldRules<Endings>(), 8, false, strings); // its label
    AddField(ObjectsOfInPointerFieldRules<Ottava>(), 8, false, glyphs);   // the sign
    AddField(ObjectsOfInPointerFieldRules<Trillo>(), 8, false, glyphs);   // the sign
    AddField(ObjectsOfInPointerFieldRules<Trillo>(), 12, false, glyphs);  // one wave
    AddField(ObjectsOfInPointerFieldRules<Time>(), 20, false, fonts);     // the digits
    AddField(ObjectsOfInPointerFieldRules<Time>(), 24, false, fonts);     // the note and its dots
    // The counterpart of the field at 22 in Tempo: the two classes point at each other. Each rule
    // fixes only the class at the far end, not that the two pointers agree.
    AddField(ObjectsOfInPointerFieldRules<Time>(), 28, false, ObjectsOfInPointerFieldRules<Tempo>());
    // Texts: the words and font of a text object, and the text object that a
    // page text, a staff text or a lyric owns.
    AddField(ObjectsOfInPointerFieldRules<GenericText>(), 4, false, fonts);
    AddField(ObjectsOfInPointerFieldRules<GenericText>(), 8, false, strings);
    const std::vector<PlaceInPointerFieldRules> texts = ObjectsOfInPointerFieldRules<GenericText>();
    // Any built GenericText is a valid target. That a text has a single owner is not something a
    // field rule can express.
    AddField(ObjectsOfInPointerFieldRules<PageText>(), 20, false, texts);
    AddField(ObjectsOfInPointerFieldRules<MeasureStaffText>(), 24, false, texts);
    AddField(ObjectsOfInPointerFieldRules<Liriche>(), 20, false, texts);
    // Four neighbouring words, bytes 12 to 27, each with a rule of its own, so any of them may be
    // null while the others are set.
    for (int32_t offset : {12, 16, 20, 24})
        AddField(ObjectsOfInPointerFieldRules<Slur>(), offset, false,
                 ObjectsOfInPointerFieldRules<MeasureStaff>()); // the frames of the points
    AddField(ObjectsOfInPointerFieldRules<MarkValue>(), 28, false,
             ObjectsOfInPointerFieldRules<Measure>()); // the tied note's measure
    // The pointer holds the address of the VoiceSymbol part, which need not be the start of the
    // object; the target's offset accounts for the difference.
    AddField(ObjectsOfInPointerFieldRules<MarkIrreg>(), 28, false,
             ObjectsOfInPointerFieldRules<VoiceSymbol>()); // the marked symbol
    AddField(ObjectsOfInPointerFieldRules<MarkIrreg>(), 32, false,
             ObjectsOfInPointerFieldRules<Measure>()); // its measure
    // A sound event's mixer slot lies inside its document staff, one of eight
    // records of 36 bytes from 26 on; the staff itself follows.
    std::vector<PlaceInPointerFieldRules> voiceSlots;
    // The slots start at 26, 62, 98 and so on up to 26 + 7 * 36 = 278, and the last ends at 314.
    // The start and the count have to follow the layout of DocStaff by hand, while the slot size
    // comes from sizeof.
    constexpr int32_t kVoiceSlotsOffset = 26, kVoiceSlotCount = 8;
    // Each round shifts a fresh list, so the offsets do not add up from slot to slot. Every built
    // class that is a DocStaff ends up with eight places.
    for (int32_t slot = 0; slot < kVoiceSlotCount; ++slot)
        for (const PlaceInPointerFieldRules& place :
             Shifted(ObjectsOfInPointerFieldRules<DocStaff>(),
                     kVoiceSlotsOffset + slot * int32_t(sizeof(DocStaffVoiceSlot))))
            voiceSlots.push_back(place);
    // Only the exact starts of slots are targets, so a pointer into the middle of one matches
    // none. That the slot lies in the same staff as the one at 28 is not part of these rules.
    AddField(ObjectsOfInPointerFieldRules<SoundEvent>(), 24, false, voiceSlots);
    AddField(ObjectsOfInPointerFieldRules<SoundEvent>(), 28, false, ObjectsOfInPointerFieldRules<DocStaff>());
    // Classes without pointer fields of their own still have rules: none.
    for (const PlaceInPointerFieldRules& place : ObjectsOfInPointerFieldRules<ClassPreferences>())
        _classes[place.record];
}
