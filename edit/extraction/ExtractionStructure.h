#pragma once

#include "model/structure/coordinates/MeasureCrd.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/coordinates/PageCrd.h"
#include "model/structure/coordinates/SystemCrd.h"

class DocStaff;
class Document;
class GraphicPort;
class Page;
class System;

// The passes of a part extraction that build the structure of the extracted
// document: a staff group and document staves for each chosen staff, then,
// measure by measure, pages, systems, staves, measures and measure staves
// with the source's page and system breaks; each measure staff is filled by
// the symbol and voice passes. They run inside an ExtractionSession.

void ExtractStaves();
// The mixer settings of a document staff: its switches and all its voice rows.
void CopyDocStaffSettings(DocStaff* source, DocStaff* extracted);
// Copies the measures from `first` through `last` of the source document.
void ExtractMeasureRange(GraphicPort* port, const MeasureCrd& first, const MeasureCrd& last);
// Appends `count` pages after page number `after` and renumbers them all;
// the last page made, null when `after` lies past the document's pages.
Page* AddExtractionPages(Document* document, int after, int count, GraphicPort* port);
void ExtractPageTexts(GraphicPort* port, const MeasureCrd& source, const PageCrd& extracted);
void ExtractMeasure(GraphicPort* port, const MeasureCrd& source, MeasureCrd& extracted);
// Sets the system's height from its staff lines and puts its first line at 0.
void FitExtractedSystem(System* system);
void ExtractStaffConnections(GraphicPort* port, const SystemCrd& source, const SystemCrd& extracted);
void ExtractMeasureStaff(GraphicPort* port, const MeasureStaffCrd& source, MeasureStaffCrd& extracted);
