// The grid behind hit testing. A box is listed in every cell its rectangle
// touches, edges included, so the cell of a point lists every box that may
// hold it; a box too big for that, or placed at no finite spot, is listed
// once among the wide boxes that every look-up visits.
#include <algorithm>
#include <cmath>

#include "patchers.h"

namespace headless {

int32_t SpatialIndex::cell_of(double v) {
    // Far-off points fold onto the outermost cells; no box is listed there
    // that does not also pass the exact test made afterwards.
    constexpr double limit = 2e11;  // cells within 32 bits
    double c = std::floor(std::clamp(v, -limit, limit) / cell_size);
    return (int32_t)c;
}

void SpatialIndex::place(Box* box, GridPlace& g, const Rect& r) {
    remove(box, g);
    g.placed = true;
    double x0 = std::min(r.x, r.x + r.width), x1 = std::max(r.x, r.x + r.width);
    double y0 = std::min(r.y, r.y + r.height), y1 = std::max(r.y, r.y + r.height);
    bool finite = std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1);
    g.wide = true;
    if (finite) {
        g.x0 = cell_of(x0);
        g.x1 = cell_of(x1);
        g.y0 = cell_of(y0);
        g.y1 = cell_of(y1);
        int64_t across = (int64_t)g.x1 - g.x0 + 1, down = (int64_t)g.y1 - g.y0 + 1;
        g.wide = across > max_cells || down > max_cells || across * down > max_cells;
    }
    if (g.wide) {
        wide_.push_back(box);
        return;
    }
    for (int64_t x = g.x0; x <= g.x1; ++x) {
        for (int64_t y = g.y0; y <= g.y1; ++y) {
            cells_[key(x, y)].push_back(box);
        }
    }
}

void SpatialIndex::remove(Box* box, GridPlace& g) {
    if (!g.placed) {
        return;
    }
    g.placed = false;
    auto drop = [box](auto& list) {
        auto it = std::find(list.begin(), list.end(), box);
        if (it != list.end()) {
            *it = list.back();
            list.erase(list.end() - 1);
        }
    };
    if (g.wide) {
        drop(wide_);
        return;
    }
    for (int64_t x = g.x0; x <= g.x1; ++x) {
        for (int64_t y = g.y0; y <= g.y1; ++y) {
            auto it = cells_.find(key(x, y));
            if (it != cells_.end()) {
                drop(it->second);
                if (it->second.empty()) {
                    cells_.erase(it);
                }
            }
        }
    }
}

}  // namespace headless
