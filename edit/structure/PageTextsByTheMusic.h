#pragma once

#include <cstdint>
#include <limits>
#include <vector>

class Document;
class GraphicPort;
class Page;
class PageText;
class Staff;
class System;
class WindowSheet;

// The page texts that stand by the music ("D.C. al Fine" under the last
// system, a remark by a staff) follow their system when the systems move.
// A text stands by the system whose band, from the highest to the lowest
// ink the system draws (PageInkReach), lies nearest the middle of the
// text's ink: the page between two systems is shared at its middle, and
// what stands under the last belongs to it. Of its system, it goes with the
// staff whose lines lie nearest the middle of its ink: a text under the
// system with the last staff, which moves down as the staves move apart for
// the ink between them, one over the system with the first. The page's titles (the texts
// whose ink begins above the last staff line of the page's first system)
// stand by no system: they stay where they are, and the first system keeps
// clear of them (KeepSystemsClearOnPages).
//
// Every door that moves systems holds one across its layout, made before a
// system moves: "Centrage automatique", "Mise en page", "Nb. de systèmes par
// page", "Nb. de mesures par système", "Tempo", "Ajouter > Mesures", the dealing of an extracted
// part's pages, and the clicks after which the systems keep their ink on the
// paper and clear of each other, the rule that moves staves apart for the
// ink between them (KeepRoomForVerses, KeepGrownSystemsOnPages), and
// the staff commands that move staves (attributes, "Ajout de portées",
// removal, the double staves' gap). Follow() then moves each
// text it noted by as much as its staff moved, onto the system's page where the system went
// to another one, and keeps it on the paper (PageText::KeepOnPaper); the
// window sheet follows. Inside the door's edit step.
class PageTextsByTheMusic {
public:
    // Notes the texts of the document's pages `fromPage` to `toPage`
    // (numbered from 1) that stand by a system, as drawn through `port`
    // (none without a port). A null sheet means no window shows the document.
    PageTextsByTheMusic(GraphicPort* port, WindowSheet* sheet, Document* document, int16_t fromPage = 1,
                        int16_t toPage = std::numeric_limits<int16_t>::max());

    // Moves the noted texts with their systems; true when one moved (the
    // caller redraws the window in full).
    bool Follow();

    // Whether the text, whose ink on its page is given, is one of its page's
    // titles: its ink begins above the last staff line of the page's first
    // system.
    static bool IsTitle(Page* page, int32_t inkTop);
    // The system the text stands by, as drawn through `port`; null for a
    // title, a text without ink or one on a page without staves.
    static System* SystemOf(GraphicPort* port, PageText* text);
    // The staff of that system the text goes with; null where it has none.
    static Staff* StaffOf(GraphicPort* port, PageText* text);

private:
    struct Noted {
        PageText* text;
        System* system;
        Staff* staff;
        int32_t textTop;  // the page y of the text's first baseline
        int32_t staffTop; // the page y of the staff's top line
    };

    GraphicPort* _port;
    WindowSheet* _sheet;
    Document* _document;
    std::vector<Noted> _noted;
};
