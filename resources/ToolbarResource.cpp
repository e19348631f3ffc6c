#include "resources/ToolbarResource.h"

#include <algorithm>

namespace {

std::vector<int> Range(int first, int last) {
    std::vector<int> ids;
    for (int id = first; id <= last; ++id)
        ids.push_back(id);
    return ids;
}

std::vector<int> Join(std::vector<int> head, const std::vector<int>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// clang-format off
ToolbarResource MainToolbar() {
    return ToolbarResource(128, {
        32842, 0, 32829, 32830, 32831, 0,
        32844, 32845, 32846, 32847, 32848, 32849, 32850, 32851, 0,
        57603, 32855, 0, 32863, 0, 32860, 0, 33050, 0, 33051, 0, 32859, 0, 32864, 0, 32862,
    });
}

std::vector<ToolbarResource> Palettes() {
    return {
        ToolbarResource(326, {32865, 32866, 32867, 32868, 32869, 32870, 32871, 32872, 32875, 32859, 32873, 32874}),
        ToolbarResource(330, {32877, 32878, 32879, 33037, 32881, 32880, 32884, 32885, 32886, 32887, 32888, 32889,
                              32890, 32891, 32894, 32893, 33026, 32895, 32896, 32897, 32898, 32899, 33038, 33039,
                              32902, 33040, 32904, 32905, 32906, 32907, 32908, 32909, 32910, 32911}),
        ToolbarResource(334, Range(32912, 32929)),
        ToolbarResource(336, Join({32930, 32931, 32933, 32932, 32934}, Range(32935, 32943))),
        ToolbarResource(338, Join(Range(32944, 32952), {33022})),
        ToolbarResource(340, {32953, 32954, 33094}),
        ToolbarResource(342, Range(32955, 32976)),
        ToolbarResource(344, Join(Range(32978, 32998), {33023})),
        ToolbarResource(346, Join(Range(32999, 33021), {33024})),
    };
}
// clang-format on

} // namespace

const ToolbarResource* ToolbarResource::Find(int id) {
    static const std::vector<ToolbarResource> bars = [] {
        std::vector<ToolbarResource> all = Palettes();
        all.insert(all.begin(), MainToolbar());
        return all;
    }();
    for (const ToolbarResource& bar : bars)
        if (bar.Id() == id) return &bar;
    return nullptr;
}

int ToolbarResource::PositionOf(int command) const {
    auto it = std::find(_buttons.begin(), _buttons.end(), command);
    return it == _buttons.end() ? -1 : int(it - _buttons.begin());
}
