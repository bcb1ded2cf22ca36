// Image surfaces handed to modules, tracked so a surface never destroyed, or
// used after it was, shows.
#pragma once

#include <cstddef>
#include <unordered_set>
#include <vector>

// The surface handed to modules.
struct t_jsurface {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;  // RGBA
};

namespace headless {

class Surfaces {
public:
    Surfaces() = default;
    Surfaces(const Surfaces&) = delete;
    Surfaces& operator=(const Surfaces&) = delete;
    ~Surfaces();

    t_jsurface* make(int width, int height, std::vector<unsigned char> rgba);
    // False when the surface is not live; the record is kept until the host
    // goes, so a stale pointer never meets a new surface.
    bool destroy(t_jsurface* s);
    bool live(const t_jsurface* s) const { return live_.count(const_cast<t_jsurface*>(s)) != 0; }
    bool destroyed(const t_jsurface* s) const { return destroyed_.count(const_cast<t_jsurface*>(s)) != 0; }
    size_t live_count() const { return live_.size(); }

private:
    std::unordered_set<t_jsurface*> live_;
    std::unordered_set<t_jsurface*> destroyed_;
};

}  // namespace headless
