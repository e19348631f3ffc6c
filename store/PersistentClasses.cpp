/*
 * Gives the persistent classes their fixed ids by registering them in the order of one name table.
 * Built classes first put their records into a map by name, through static ClassJoin objects;
 * registration then walks the table from id 1 up and takes the joined record of each name, or a
 * name-only placeholder when there is none. All joins must therefore be done before registration
 * runs, since a class that joins later has already had its id filled by a placeholder.
 */
#include "store/PersistentClasses.h"

#include "platform/AssertFailed.h"
#include "store/ClassRegistration.h"
#include "store/ClassTable.h"
#include "store/MemoryManager.h"

#include <cstring>
#include <deque>
#include <map>
#include <string>

namespace {

// Do not reorder: the position is the class id.
const char* const gStartupClasses[kStartupClassCount] = {
    "Document",           // 1
    "Page",               // 2
    "System",             // 3
    "GraceChord",         // 4
    "SimpleStaff",        // 5
    "AllStaff",           // 6
    "StaffCustom",        // 7
    "StaffBot",           // 8
    "Staff",              // 9
    "Measure",            // 10
    "Stringa",            // 11
    "ZunaFont",           // 12
    "MeasurePreferences", // 13
    "Voice",              // 14
    "MeasureStaff",       // 15
    "DocStaff",           // 16
    "StaticClaf",         // 17
    "MovingClaf",         // 18
    "ChordSymbol",        // 19
    "Chord",              // 20
    "Note",               // 21
    "Stem",               // 22
    "CompositeSymbol",    // 23
    "SimpleFont",         // 24
    "Flag",               // 25
    "Pause",              // 26
    "TimeSignature",      // 27
    "ClafSignature",      // 28
    "Grace",              // 29
    "Dot",                // 30
    "Accident",           // 31
    "Time",               // 32
    "MarkValue",          // 33
    "TieValue",           // 34
    "MarkIrreg",          // 35
    "Irregular",          // 36
    "IrregPref",          // 37
    "Connection",         // 38
    "ConnStaff",          // 39
    "ConnectionPref",     // 40
    "Endings",            // 41
    "MarkEndings",        // 42
    "RipetitionPref",     // 43
    "Coda",               // 44
    "Mordente",           // 45
    "Liriche",            // 46
    "Gruppetto",          // 47
    "Tremolo",            // 48
    "ArcoGiu",            // 49
    "ArcoSu",             // 50
    "SuonoAperto",        // 51
    "SuonoChiuso",        // 52
    "Armonico",           // 53
    "Circonflesso",       // 54
    "Respiro",            // 55
    "Tilde",              // 56
    "Pizzicato",          // 57
    "BartokSup",          // 58
    "BartokInf",          // 59
    "Articolazione",      // 60
    "Diteggiatura",       // 61
    "Corona",             // 62
    "Ornamenti",          // 63
    "BeamMarker",         // 64
    "Beam",               // 65
    "PagePref",           // 66
    "NotePref",           // 67
    "VoicePref",          // 68
    "TimeMeasurePref",    // 69
    "StangPref",          // 70
    "TiePref",            // 71
    "GracePref",          // 72
    "AuxNotePref",        // 73
    "PowerEditPref",      // 74
    "TimeOn",             // 75
    "TimeOff",            // 76
    "NoteOff",            // 77
    "NoteOn",             // 78
    "MarkHairpin",        // 79
    "Hairpin",            // 80
    "Dinamiche",          // 81
    "SimboliVari",        // 82
    "MarkOttava",         // 83
    "Ottava",             // 84
    "MarkPedale",         // 85
    "Pedale",             // 86
    "MarkTrillo",         // 87
    "Trillo",             // 88
    "Arpeggio",           // 89
    "MarkSlur",           // 90
    "Slur",               // 91
    "GenericText",        // 92
    "MeasureStaffText",   // 93
    "TextPref",           // 94
    "LirichePref",        // 95
    "MarkText",           // 96
    "GenericText",        // 97
    "MeasureStaffText",   // 98
    "Tempo",              // 99
    "ToolbarPref",        // 100
    "PageText",           // 101
    "ExtractionPref",     // 102
    "PalettePref",        // 103
    "StaffPref",          // 104
    "MultiMeasure",       // 105
    "MultiPause",         // 106
    "CrossBeam",          // 107
    "Linea",              // 108
    "CompositeObj",       // 109
    "Quadrato",           // 110
    "Cerchio",            // 111
};

// The records that built classes contribute, by class name.
std::map<std::string, ClassRegistration*>& JoinedRecords() {
    // Made on first use, because ClassJoin objects in other source files run during static
    // initialisation, in an order the language does not fix between files. A plain global map
    // might not be constructed yet when the first of them inserts its record.
    static std::map<std::string, ClassRegistration*> records;
    return records;
}

// Name-only records of the classes not built yet; one per name, so that a name
// registered twice shares its record as built classes do.
ClassRegistration* PlaceholderFor(const char* name) {
    // A deque leaves its existing elements in place when it grows at the end, so the pointers
    // handed out earlier stay valid; a vector could move the records.
    static std::deque<ClassRegistration> placeholders;
    for (ClassRegistration& record : placeholders)
        if (std::strcmp(record.Name(), name) == 0) return &record;
    // No pointer-field list, no Creator and size 0: the record carries nothing but its name.
    placeholders.emplace_back(name, nullptr, nullptr, 0);
    return &placeholders.back();
}

} // namespace

// Ids start at 1 and the array at 0, so id 10 reads entry 9, "Measure".
const char* StartupClassName(int id) {
    Check(id >= 1 && id <= kStartupClassCount, "id >= 1 && id <= kStartupClassCount", "PersistentClasses", 1);
    return gStartupClasses[id - 1];
}

// The lookup goes by name, not by id, so both ids of a name registered twice, such as 92 and 97
// for "GenericText", give the same record. A record joined under a name that the table lacks is
// not found by any id.
ClassRegistration* BuiltRecordFor(int id) {
    Check(id >= 1 && id <= kStartupClassCount, "id >= 1 && id <= kStartupClassCount", "PersistentClasses", 2);
    auto found = JoinedRecords().find(gStartupClasses[id - 1]);
    return found == JoinedRecords().end() ? nullptr : found->second;
}

// The map keeps the pointer, so the record must outlive it, as a static one does. An insertion
// under a name already present changes nothing: joining the same record again passes the check,
// while a second record with that name fails it.
ClassJoin::ClassJoin(ClassRegistration* record) {
    auto inserted = JoinedRecords().emplace(record->Name(), record);
    Check(inserted.second || inserted.first->second == record, "record joined once", "PersistentClasses", 3);
}

void RegisterPersistentClasses() {
    // The table has to exist before the first class is registered; its 150 places leave 39 beyond
    // the 111 start-up classes.
    MemoryManager::Instance()->CreateClassTable(kClassTableCapacity);
    // No id may be skipped, even for a class that is not built: without a record for "System" at
    // 3, "GraceChord" would move from 4 to 3 and every later class would shift with it.
    for (int id = 1; id <= kStartupClassCount; ++id) {
        ClassRegistration* record = BuiltRecordFor(id);
        MemoryManager::Instance()->RegisterClass(record ? record : PlaceholderFor(StartupClassName(id)));
    }
}
