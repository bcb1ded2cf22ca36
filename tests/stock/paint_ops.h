// The operations of one kind among those a paint left, in their order.
#pragma once

#include <vector>

#include "headless/graphics_api.h"
#include "headless/host.h"

inline std::vector<const headless::PaintOp*> of_kind(const std::vector<headless::PaintOp>& ops,
                                                     headless::PaintOp::Kind kind) {
    std::vector<const headless::PaintOp*> found;
    for (const headless::PaintOp& op : ops) {
        if (op.kind == kind) {
            found.push_back(&op);
        }
    }
    return found;
}
