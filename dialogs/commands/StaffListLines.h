#pragma once

#include <vector>

class AllStaff;
class Document;
class QString;

// The staves the staff dialogs list: the staff groups of the entries of the
// last system of the document's first page, top down, each shown by its
// name, or "Sans titre" when it has none.
std::vector<AllStaff*> ListedStaffGroups(Document* document);
QString StaffLineText(AllStaff* group);
