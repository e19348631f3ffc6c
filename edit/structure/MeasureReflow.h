#pragma once

#include <cstdint>

class Document;
class GraphicPort;
class System;
class WindowSheet;
class WindowZuna;

// The dealing of measures into systems and of systems into pages. Every
// system keeps the number of measures it is laid out to hold (its measure
// count) and every page the number of systems it is set to hold; when
// measures are added, removed or dealt anew, the measures are gathered into a
// temporary holding system (the document's last system while it exists) and
// dealt back, and what no longer fits goes into new systems and pages made on
// the model of the last ones. A stored count below 1 (a damaged document)
// counts as 1, so that every dealing ends. Everything runs inside the
// caller's edit step; a null sheet means that no window shows the score.

// A system without geometry, staves or measures (count 0), appended to the
// page of the document's last system. A null document fails with "doc".
System* CreateHoldingSystem(Document* document);
// Every measure of the systems from `start` up to (not including) the holding
// system moves into the holding system, in order and in front of the measures
// it already holds, counted in its measure count; the systems keep their
// own counts.
void GatherMeasuresIntoHolding(System* start, System* holding);
// Each system from `start` up to the holding system takes measures from the
// front of the holding system until it holds its own count or the holding
// system is empty.
void RefillSystemsFromHolding(System* start, System* holding);

// The systems from `first` to `last` are set to hold `count` measures and
// filled so; the systems after them take back their own counts. Returns the
// holding system, which holds what did not fit. A count of 0 fails with "n".
System* RedealMeasures(Document* document, System* first, System* last, int16_t count);
// "Nb. de mesures par système": the systems from the one of measure `from`
// to the one of measure `to` hold `count` measures from now on; the rest of
// the score is dealt again and justified. A count of 0 fails with "n".
void SetMeasuresPerSystem(GraphicPort* port, WindowSheet* sheet, Document* document, int16_t from, int16_t to,
                          int16_t count);
// The same on the score window's port, sheet and document.
void SetMeasuresPerSystem(WindowZuna* window, int16_t from, int16_t to, int16_t count);
// The holding system's measures go into new systems, each built on the model
// of the last system (as many measures as it holds), first into the free
// places of the last page, then onto new pages with the last page's margins
// and system count; the systems from the last page on are dealt onto pages
// again and the holding system is destroyed.
void DistributeOverflowMeasures(GraphicPort* port, WindowSheet* sheet, Document* document, System* holding);
// The systems of the pages numbered `firstPage` onward are dealt again,
// `perPage` to a page over the pages `firstPage` to `lastPage`, then onto new
// pages that take the last page's margins and system count; every page
// filled is set to hold perPage, the last one too, however few it received.
// Pages left without systems are deleted, their free texts kept on the page
// before them. Each page filled has its systems spread.
void RedealSystemsOnPages(GraphicPort* port, WindowSheet* sheet, Document* document, int16_t perPage,
                          int16_t firstPage, int16_t lastPage);
// Every system from `first` on that holds no measure is destroyed, and a page
// left without systems is deleted, its free texts kept on the page before it.
// The systems are collected before any goes.
void RemoveEmptySystems(GraphicPort* port, WindowSheet* sheet, Document* document, System* first);
// Every system from `start` on shares its width, from where its staves start
// (after an indent) to its right edge, among its measures in
// proportion to their natural widths. A null system fails with "start".
void JustifySystemsFrom(Document* document, System* start);

// The system after this one in the document, null after the last.
System* NextSystemOf(Document* document, System* system);
// The number of measures the system is laid out to hold, at least 1.
int16_t LaidOutMeasureCount(System* system);
