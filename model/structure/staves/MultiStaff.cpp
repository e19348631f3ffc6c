#include "model/structure/staves/MultiStaff.h"

#include "model/marks/ZunaFont.h"
#include "model/structure/contexts/DrawContextGeometry.h"
#include "model/structure/contexts/MultiStaffDrawContext.h"
#include "model/structure/preferences/PagePref.h"
#include "model/structure/relations/AllMultiStaffRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/SystemStaffRel.h"
#include "model/structure/staves/AllStaff.h"
#include "model/structure/staves/SimpleStaff.h"
#include "model/structure/staves/StaffBot.h"
#include "model/structure/staves/StaffCustom.h"
#include "platform/AssertFailed.h"

#include <algorithm>

namespace {
constexpr const char* kMultiStaffFile = "MultiStaff";
}

using namespace DrawContextGeometry;

MultiStaff::~MultiStaff() {
    ReleaseLinks(_staffGroup);
    ReleaseLinks(_system);
}

int32_t MultiStaff::GetLowerDistance() {
    return GetAllStaff()->GetLowerDistance();
}

void MultiStaff::SetLowerDistance(int32_t distance) {
    GetAllStaff()->SetLowerDistance(distance);
}

AllStaff* MultiStaff::GetAllStaff() {
    return AllMultiStaffRel::GetAllStaff(this);
}

Staff* MultiStaff::FirstStaff() {
    if (IsCustom()) return static_cast<StaffCustom*>(this)->FirstSubStaff();
    return static_cast<SimpleStaff*>(this);
}

void MultiStaff::SetDrawContext(GraphicPort*, Page* page) {
    MultiStaffDrawContext::Current().Update(SystemStaffRel::GetSystem(this), page);
}

void MultiStaff::RemoveStaffFromSystem(WindowZuna* window, System* system, Staff* staff) {
    Check(_staffRemoval != nullptr, "RemoveStaffFromSystem", kMultiStaffFile, 52);
    _staffRemoval(window, system, staff);
}

// The name is drawn in the page preferences' name font scaled by the first
// staff's line spacing, ending the name gap and the connection room left of
// the entry, with its baseline half its ascent below the entry's middle.
bool MultiStaff::PlaceName(GraphicPort* port, NamePlacement& placement) {
    AllStaff* group = GetAllStaff();
    if (!group || group->GetName().empty()) return false;
    PagePref* prefs = DocumentPreferencesRel::Get<PagePref>(MultiStaffDrawContext::Current().document);
    Staff* staff = FirstStaff();
    Check(staff != nullptr, "st", kMultiStaffFile, 67);
    placement.text = std::string(group->GetName());
    if (ZunaFont* font = prefs->GetInstrumentNameFont()) font->SelectInPort(port, staff->GetLineSpace());
    placement.width = port->StringWidth(placement.text.c_str());
    placement.gap = prefs->GetInstrumentNameGap();
    placement.ascent = port->StringAscent(placement.text.c_str());
    // For a custom group, the middle between its first sub-staff's top and its
    // last one's bottom; for a simple staff GetBottom - GetTop is its height.
    int32_t centre = (GetBottom() - GetTop()) / 2 + GetTop();
    placement.baseline = centre + placement.ascent / 2;
    return true;
}

void MultiStaff::Draw(GraphicPort* port, Page* page, bool) {
    SetDrawContext(port, page);
    const MultiStaffDrawContext& context = MultiStaffDrawContext::Current();
    port->SetOrigin(OriginH(context.system, context.page), OriginV(context.system));
    NamePlacement name;
    if (PlaceName(port, name))
        port->DrawString(name.text.c_str(), GetLeft() - NameIndentOf(context.system) - name.width - name.gap,
                         name.baseline);
    port->SetOrigin(0, 0);
}

void MultiStaff::AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet*) {
    SetDrawContext(port, page);
    const MultiStaffDrawContext& context = MultiStaffDrawContext::Current();
    SystemMeasureRel::Cursor measures(SystemMeasureRel::Owner::PartOf(context.system));
    Measure* first = SystemMeasureRel::Member::ObjectOf(measures.Next());
    Check(first != nullptr, "mis", kMultiStaffFile, 92);
    NamePlacement name;
    if (!PlaceName(port, name)) return;
    int32_t l = MeasureLeft(first) - SystemLeft(context.system);
    int32_t right = l - NameIndentOf(context.system) - name.gap;
    // The name's ascent above its baseline and its width, and wherever its
    // glyphs as drawn ink beyond (a tail below the baseline, an accent, a slant).
    const int32_t pen = right - name.width;
    Rect ink{0, 0, 0, 0};
    port->StringInk(name.text.c_str(), ink);
    Rect r{std::min(pen, pen + ink.left), std::min(name.baseline - name.ascent, name.baseline + ink.top),
           std::max(right, pen + ink.right), std::max(name.baseline, name.baseline + ink.bottom)};
    int32_t dh = PageLeftMargin(context.page);
    int32_t dv = SystemTop(context.system);
    rects.push_back(Rect{r.left + dh, r.top + dv, r.right + dh, r.bottom + dv});
}
