#include "support/PageInk.h"

#include "model/marks/Irregular.h"
#include "model/marks/MarkIrreg.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/DrawPatch.h"
#include "model/notes/Pause.h"
#include "model/notes/StaffMeasureSymbol.h"
#include "model/notes/VoiceSymbol.h"
#include "model/notes/VoiceSymbolAttribute.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "port/WinPort.h"
#include "support/Surface.h"

#include <QRect>

#include <algorithm>
#include <typeinfo>

namespace {

// How much of an object's own ink the page must show: all of it but what a
// later object painted out in white at the object's edge.
constexpr double kShownShare = 0.95;
// Device pixels around an object's bounds in which its own ink is counted.
constexpr int kBoundsMargin = 3;

// The device box of the page rectangles, widened by the margin and clipped to the picture.
QRect DeviceBox(GraphicPort* port, const RectList& rects, const QImage& picture) {
    QRect box;
    for (const Rect& rect : rects) {
        int32_t edges[4] = {rect.left, rect.top, rect.right, rect.bottom};
        for (int32_t& edge : edges)
            port->ScaleToDevice(edge);
        box |= QRect(QPoint(int(edges[0]), int(edges[1])), QPoint(int(edges[2]), int(edges[3])));
    }
    return box.adjusted(-kBoundsMargin, -kBoundsMargin, kBoundsMargin, kBoundsMargin) & picture.rect();
}

// Whether the object, drawn alone on the blank surface, puts ink inside the
// box, and the picture shows that ink; the box is blank again afterwards.
bool ShowsOwnInk(WinPort* port, Page* page, DrawPatch* object, const QRect& box, Surface& alone,
                 const Surface& picture) {
    gdi::DeviceContext* previous = port->GetHDC();
    port->SetHDC(&alone.dc);
    object->Draw(port, page, false);
    port->SetHDC(previous);
    int drawn = 0;
    int shown = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(alone.image.scanLine(y));
        for (int x = box.left(); x <= box.right(); ++x) {
            if ((line[x] & 0xFFFFFF) == 0xFFFFFF) continue;
            ++drawn;
            shown += picture.Ink(x, y);
            line[x] = 0xFFFFFFFF;
        }
    }
    return drawn > 0 && shown >= kShownShare * drawn;
}

} // namespace

namespace {

std::string KindOf(const DrawPatch& object) {
    std::string kind = typeid(object).name();
    // The mangled name of a class at namespace scope ends with its own name.
    kind.erase(0, kind.find_first_not_of("0123456789"));
    return kind;
}

// Calls `visit` (name suffix " s.m.t", measure staff) for every measure staff of the page.
template <class Visit> void ForEveryMeasureStaff(Page* page, Visit visit) {
    int systemNumber = 0;
    for (System* system : Children<PageSystemRel>(page)) {
        ++systemNumber;
        int measureNumber = 0;
        for (Measure* measure : Children<SystemMeasureRel>(system)) {
            ++measureNumber;
            int staffNumber = 0;
            for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
                visit(" " + std::to_string(systemNumber) + "." + std::to_string(measureNumber) + "." +
                          std::to_string(++staffNumber),
                      cell);
        }
    }
}

} // namespace

std::vector<NamedObject> GlyphStaffSymbolsOf(Page* page) {
    std::vector<NamedObject> found;
    ForEveryMeasureStaff(page, [&](const std::string& at, MeasureStaff* cell) {
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
            if (symbol->GetGlyph()) found.emplace_back(KindOf(*symbol) + at, symbol);
    });
    return found;
}

std::vector<NamedObject> VoiceSymbolsOf(Page* page) {
    std::vector<NamedObject> found;
    ForEveryMeasureStaff(page, [&](const std::string& at, MeasureStaff* cell) {
        for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
                // A chord is drawn through the chord symbol that holds its stems.
                if (auto* chord = dynamic_cast<Chords*>(symbol)) {
                    if (ChordSymbol* holder = ChordSymbolChordRel::GetChordSymbol(chord))
                        found.emplace_back("chord" + at, holder);
                } else if (auto* rest = dynamic_cast<Pause*>(symbol)) {
                    if (!rest->IsHidden()) found.emplace_back("rest" + at, rest);
                }
            }
    });
    return found;
}

std::vector<NamedObject> AttributesOf(Page* page) {
    std::vector<NamedObject> found;
    ForEveryMeasureStaff(page, [&](const std::string& at, MeasureStaff* cell) {
        for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
                // The attributes of a hidden rest are hidden with it.
                if (auto* rest = dynamic_cast<Pause*>(symbol); rest && rest->IsHidden()) continue;
                for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(symbol)) {
                    // A tuplet is drawn, and files its bounds, through its first mark only.
                    if (auto* mark = dynamic_cast<MarkIrreg*>(attribute)) {
                        Irregular* tuplet = MarkIrregIrregRel::GetIrregular(mark);
                        if (!tuplet || tuplet->FirstMark() != mark) continue;
                    }
                    found.emplace_back(KindOf(*attribute) + at, attribute);
                }
            }
    });
    return found;
}

std::vector<std::string> ObjectsWithoutInk(WinPort* port, Page* page, const Surface& picture,
                                           const std::vector<NamedObject>& objects) {
    std::vector<std::string> missing;
    Surface alone(picture.image.width(), picture.image.height());
    for (const auto& [name, object] : objects) {
        RectList rects;
        // Asked without a sheet, an object gives the bounds it files when it
        // is first put into one (a spanner, through any of its anchors).
        if (object) object->AddBoundsToRegion(port, page, rects, nullptr);
        const QRect box = DeviceBox(port, rects, picture.image);
        // An object without bounds on the page is not on it at all.
        if (rects.empty() || box.isEmpty() || !ShowsOwnInk(port, page, object, box, alone, picture))
            missing.push_back(name);
    }
    return missing;
}
