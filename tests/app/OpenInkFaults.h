#pragma once

// The faults the ink check of the drawn pages (support/PageInk) finds in the
// command sweep and the random sessions that are known and being mended, one
// line each: the state whose pages show it, the two kinds of drawn things
// that meet (or the one drawn off the paper, or the lowest and highest ink of
// two systems that reach into each other), and what a musician sees. Only a
// fault that a line names passes; any other fails its test. A line goes when
// its mend lands; ZUNA_SHOW_OPEN_FAULTS=1 writes every listed ink fault met
// to standard error.
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace swept {

// How the ink of a fault meets: two drawn things of different owners, a
// thing and the paper's edge, a system's ink and the next system's.
enum class InkMeeting { kMeets, kOffPaper, kIntoNextSystem };

struct OpenInkFault {
    // The start of the fault's lead: a sweep state ("Song", "QuintetTubaPart")
    // or an example's name, whose copies the sweep and the random sessions
    // open ("minuet-in-g" for "minuet-in-g-2.zun").
    const char* state;
    InkMeeting meeting;
    // The kinds of the two drawn things in either order (the class that
    // draws them, or "bar lines", "measure number"); for ink off the paper
    // the second is empty. For systems, the lowest ink of the one above,
    // then the highest of the one under it.
    const char* first;
    const char* second;
    // What a musician reading the page sees.
    const char* fault;
};

// A list that ends empty: each mend takes its lines out. Open when the check
// first ran and since mended, their lines gone: the song's third verse on the
// piano's top staff, a part's title across its first system, a part's
// systems dealt without room for their ledger lines, dynamics clicked onto
// their staff in the song and its parts, the marks of the score of attached
// symbols written where no door of the program puts them, codas on the notes
// over the staff and dynamics that the notes moved under by commands (a key
// signature, a recording, a paste) met, a score's title crossed by its first
// system once "Centrage automatique", "Mise en page" or the counts of systems
// and measures laid the systems from the top margin (the minuet), a page text
// clicked, dragged or pasted by the paper's edge running off it, tempo marks
// drawn off the paper (over its top edge, or past their system's end), the
// slur clicked from the piano's upper staff over the system break drawing its
// second half flat through the lower staff (its lines, its chord, its clef
// change), a hairpin going on into the next system through its clef, the
// beams of an imported piano's left hand that "Armure" moved up onto the
// right hand's staff, the meetings that a real-time recording made or not as
// the loaded machine read its notes late (a dynamic on a rest in the song, a
// syllable under the pedal line, chords of a part's two staves, an
// accidental under a beam of the imported performance), which the recording
// no longer depends on, tempo marks on the music under them (chords and
// their stems, articulations, tuplet numbers, pedal lines) and on the pedal
// line of the system above, articulations and tuplets' numbers
// "Articulations" and "Tuplets" set on a syllable, a staff text, an octave
// line or a tempo mark, or under a dynamic between the minuet's staves (they
// stand under their notes where over them they meet a mark), a system's
// chords over the paper's top edge (the minuet), "D.C. al Fine", a page
// text by the music, left where it was put while the layout commands moved
// the systems under it, the minuet's left-hand beam that "En haut" slanted
// steeply into the right hand's staff, hairpins, octave and pedal lines that
// kept their places while commands (a key signature, turned stems, a
// recording, articulations) moved notes, syllables and marks under them,
// the minuet's slurs reaching into the lower staff, the tempo mark over the
// octave line of a system at the top margin, a verse laid with the lyric
// tool across the beams under the minuet's notes, and the duos' chords drawn
// past the paper's bottom edge by staves spread over more of the page than
// their ink left them. Still open:
// - in the score of attached symbols and its piano's part, commands that add
//   marks (articulations, tuplets, accidentals) or move music under the
//   marks make them meet: where the gap between two staves holds a mark
//   that finds no other place (a dynamic, a hairpin, the verses of the staff
//   above) and an articulation or a tuplet's number over the lower staff's
//   notes finds none either (the lyrics under that staff leave no room
//   under its notes);
// - in the duos, a violin's notes recorded low onto the piano's staff under
//   it, and two page texts pasted at once onto one point, as a paste of
//   page texts lands them;
// - a dynamic between a piano's staves, where the gap holds no clear place
//   for it, meets the stems turned up into it, the numbers of tuplets, the
//   chords a recording or a paste brings and the copy a paste brings of it.
inline const std::vector<OpenInkFault> kOpenInkFaults = {
    {"Song", InkMeeting::kMeets, "Dinamiche", "Dinamiche", "a dynamic meets a dynamic"},
    {"SongPianoPart", InkMeeting::kMeets, "Accident", "Dinamiche", "an accidental meets a dynamic"},
    {"SongPianoPart", InkMeeting::kMeets, "Dinamiche", "Dinamiche", "a dynamic meets a dynamic"},
    {"AfterAnotherWindowClosed", InkMeeting::kMeets, "ChordSymbol", "Dinamiche",
     "a chord (heads, stems, flags) meets a dynamic"},
    {"AfterAnotherWindowClosed", InkMeeting::kMeets, "Dinamiche", "Dinamiche", "a dynamic meets a dynamic"},
    {"AttachedSymbols", InkMeeting::kMeets, "Articolazione", "Dinamiche", "an articulation meets a dynamic"},
    {"AttachedSymbols", InkMeeting::kMeets, "BeamMarker", "Dinamiche", "a beam meets a dynamic"},
    {"AttachedSymbols", InkMeeting::kMeets, "ChordSymbol", "ChordSymbol",
     "a chord (heads, stems, flags) meets a chord (heads, stems, flags)"},
    {"AttachedSymbols", InkMeeting::kMeets, "ChordSymbol", "Dinamiche",
     "a chord (heads, stems, flags) meets a dynamic"},
    {"AttachedSymbols", InkMeeting::kMeets, "ChordSymbol", "Liriche",
     "a chord (heads, stems, flags) meets a syllable"},
    {"AttachedSymbols", InkMeeting::kMeets, "ChordSymbol", "MarkHairpin",
     "a chord (heads, stems, flags) meets a hairpin"},
    {"AttachedSymbols", InkMeeting::kMeets, "ChordSymbol", "MeasureStaffText",
     "a chord (heads, stems, flags) meets a staff text"},
    {"AttachedSymbols", InkMeeting::kMeets, "ChordSymbol", "StaffBot",
     "a chord (heads, stems, flags) meets a staff's lines"},
    {"AttachedSymbols", InkMeeting::kMeets, "Dinamiche", "MarkIrreg", "a dynamic meets a tuplet's number"},
    {"AttachedSymbols", InkMeeting::kMeets, "Liriche", "MarkIrreg", "a syllable meets a tuplet's number"},
    // Met after "Nb. de mesures par système" and "Tuplets" once verses kept
    // their room below their staff: marks that these commands add, or music
    // they move, meet the marks and staves that stand by it.
    {"AttachedSymbols", InkMeeting::kMeets, "MarkHairpin", "MarkIrreg", "a hairpin meets a tuplet's number"},
    {"AttachedSymbolsPart", InkMeeting::kMeets, "Articolazione", "Dinamiche",
     "an articulation meets a dynamic"},
    {"AttachedSymbolsPart", InkMeeting::kMeets, "BeamMarker", "Dinamiche", "a beam meets a dynamic"},
    {"AttachedSymbolsPart", InkMeeting::kMeets, "ChordSymbol", "Dinamiche",
     "a chord (heads, stems, flags) meets a dynamic"},
    {"AttachedSymbolsPart", InkMeeting::kMeets, "Dinamiche", "MarkIrreg",
     "a dynamic meets a tuplet's number"},
    {"AttachedSymbolsPart", InkMeeting::kMeets, "MarkHairpin", "MarkIrreg",
     "a hairpin meets a tuplet's number"},
    {"MarkedFirstMeasures", InkMeeting::kMeets, "ChordSymbol", "Dinamiche",
     "a chord (heads, stems, flags) meets a dynamic"},
    {"MarkedFirstMeasures", InkMeeting::kMeets, "Dinamiche", "Dinamiche", "a dynamic meets a dynamic"},
    {"MarkedRange", InkMeeting::kMeets, "ChordSymbol", "Dinamiche",
     "a chord (heads, stems, flags) meets a dynamic"},
    {"MarkedRange", InkMeeting::kMeets, "Dinamiche", "Dinamiche", "a dynamic meets a dynamic"},
    {"PendingCutElsewhere", InkMeeting::kMeets, "ChordSymbol", "Dinamiche",
     "a chord (heads, stems, flags) meets a dynamic"},
    {"PendingCutElsewhere", InkMeeting::kMeets, "Dinamiche", "Dinamiche", "a dynamic meets a dynamic"},
    {"Playing", InkMeeting::kMeets, "ChordSymbol", "Dinamiche",
     "a chord (heads, stems, flags) meets a dynamic"},
    {"duo-one-page", InkMeeting::kMeets, "Accident", "StaffBot", "an accidental meets a staff's lines"},
    {"duo-one-page", InkMeeting::kMeets, "ChordSymbol", "StaffBot",
     "a chord (heads, stems, flags) meets a staff's lines"},
    {"duo-one-page", InkMeeting::kMeets, "PageText", "PageText",
     "a page text (title, subtitle, composer) meets a page text (title, subtitle, composer)"},
    {"minuet-in-g", InkMeeting::kMeets, "ChordSymbol", "Dinamiche",
     "a chord (heads, stems, flags) meets a dynamic"},
    {"minuet-in-g", InkMeeting::kMeets, "Dinamiche", "Dinamiche", "a dynamic meets a dynamic"},
};

namespace ink_fault {

// The kind of a drawn thing's name: its words before what it says (a quoted
// text), where it stands (a number) or a remark in parentheses.
inline std::string KindOf(std::string_view name) {
    size_t end = 0;
    while (end < name.size()) {
        const size_t space = name.find(' ', end);
        if (space == std::string_view::npos) return std::string(name);
        const char next = space + 1 < name.size() ? name[space + 1] : ' ';
        if (next == '"' || next == '(' || (next >= '0' && next <= '9'))
            return std::string(name.substr(0, space));
        end = space + 1;
    }
    return std::string(name);
}

// A fault line of the ink check taken apart: its lead (up to "page N: "),
// how it meets and the kinds of the things that meet.
struct Parsed {
    std::string lead;
    InkMeeting meeting = InkMeeting::kMeets;
    std::string first, second;
};

inline bool Parse(const std::string& line, Parsed& out) {
    // The lead ends where the page is named.
    size_t page = std::string::npos;
    for (size_t at = line.find("page "); at != std::string::npos; at = line.find("page ", at + 1)) {
        size_t digits = at + 5;
        while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9')
            ++digits;
        if (digits > at + 5 && line.compare(digits, 2, ": ") == 0) {
            page = at;
            break;
        }
    }
    if (page == std::string::npos) return false;
    out.lead = line.substr(0, page);
    const std::string said = line.substr(line.find(": ", page) + 2);
    constexpr std::string_view kSystems = "the ink of system ";
    if (said.rfind(kSystems, 0) == 0) {
        constexpr std::string_view kLowest = "its lowest, ";
        constexpr std::string_view kHighest = "the highest under it, ";
        const size_t lowest = said.find(kLowest);
        const size_t highest = said.find(kHighest);
        if (lowest == std::string::npos || highest == std::string::npos) return false;
        out.meeting = InkMeeting::kIntoNextSystem;
        out.first = KindOf(std::string_view(said).substr(lowest + kLowest.size()));
        out.second = KindOf(std::string_view(said).substr(highest + kHighest.size()));
        return true;
    }
    constexpr std::string_view kOffPaper = " is drawn off the paper";
    if (const size_t off = said.find(kOffPaper); off != std::string::npos) {
        out.meeting = InkMeeting::kOffPaper;
        out.first = KindOf(std::string_view(said).substr(0, off));
        return true;
    }
    constexpr std::string_view kMeets = " meets ";
    const size_t meets = said.find(kMeets);
    if (meets == std::string::npos) return false;
    out.meeting = InkMeeting::kMeets;
    out.first = KindOf(std::string_view(said).substr(0, meets));
    out.second = KindOf(std::string_view(said).substr(meets + kMeets.size()));
    return true;
}

// Whether the lead names the state: the state's name ends there, or a copy's
// number or the file's extension follows it.
inline bool LeadNames(const std::string& lead, std::string_view state) {
    if (lead.rfind(state, 0) != 0) return false;
    const char next = lead.size() > state.size() ? lead[state.size()] : ',';
    return next == ',' || next == '-' || next == '.';
}

inline bool KindIs(const std::string& kind, const char* listed) {
    return kind == listed;
}

inline bool Names(const OpenInkFault& open, const Parsed& fault) {
    if (open.meeting != fault.meeting || !LeadNames(fault.lead, open.state)) return false;
    if (fault.meeting == InkMeeting::kMeets)
        return (KindIs(fault.first, open.first) && KindIs(fault.second, open.second)) ||
               (KindIs(fault.second, open.first) && KindIs(fault.first, open.second));
    return KindIs(fault.first, open.first) &&
           (fault.meeting == InkMeeting::kOffPaper || KindIs(fault.second, open.second));
}

} // namespace ink_fault

// The ink faults no line of the list names.
inline std::vector<std::string> NotListedInkFaults(const std::vector<std::string>& faults) {
    static const bool show = std::getenv("ZUNA_SHOW_OPEN_FAULTS") != nullptr;
    std::vector<std::string> left;
    for (const std::string& fault : faults) {
        ink_fault::Parsed parsed;
        const OpenInkFault* known = nullptr;
        if (ink_fault::Parse(fault, parsed))
            for (const OpenInkFault& open : kOpenInkFaults)
                if (!known && ink_fault::Names(open, parsed)) known = &open;
        if (!known) {
            left.push_back(fault);
            continue;
        }
        if (show)
            std::fprintf(stderr, "open ink fault met [%s|%d|%s|%s]: %s\n", parsed.lead.c_str(),
                         int(parsed.meeting), parsed.first.c_str(), parsed.second.c_str(), fault.c_str());
    }
    return left;
}

} // namespace swept
