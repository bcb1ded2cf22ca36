// What the host saved for a box once the patch had opened: a later save
// writes only what changed since. Kept for every box for the whole run, so
// small: most of it is what the file holds, noted by place only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "headless/host.h"
#include "patch_json.h"

namespace runner {

class Baseline {
public:
    // Notes what `box` saves now against its object in the file; its keys
    // only when `keys` (a placeholder's or a subpatcher's own keys are not
    // the box's). The keys the file does not hold go packed onto `pool`.
    void take(const headless::Box& box, const pj::Value& object, bool keys, std::string& pool);
    // The keys noted, given the same object and pool.
    headless::Dict keys(const pj::Value& object, std::string_view pool) const;
    std::string varname(const pj::Value& object) const;
    headless::Rect rect(const pj::Value& object) const;
    // Where it stood in the presentation, for a box that has a place there.
    headless::Rect presentation_rect(const pj::Value& object) const;

private:
    struct Place {
        std::string varname;
        headless::Rect rect;
        std::optional<headless::Rect> presentation;
    };
    // The keys whose value is the file's, by their place among the object's
    // members (the first 64).
    uint64_t members_ = 0;
    // The others, in the pool.
    uint32_t packed_at_ = 0;
    uint32_t packed_size_ = 0;
    // The name and place, only where they are not the file's.
    std::unique_ptr<Place> place_;
};

// A box's record holds one: it must not grow.
static_assert(sizeof(Baseline) <= 24);

}  // namespace runner
