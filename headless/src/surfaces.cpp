// Image surfaces: PNG files found by the files module decode into tracked
// surfaces.
#include "console.h"
#include "cursors.h"
#include "files.h"
#include "host_impl.h"
#include "png_decode.h"

namespace headless {
namespace {

constexpr int max_image_side = 4096;

}  // namespace

Surfaces::~Surfaces() {
    for (t_jsurface* s : live_) {
        delete s;
    }
    for (t_jsurface* s : destroyed_) {
        delete s;
    }
}

t_jsurface* Surfaces::make(int width, int height, std::vector<unsigned char> rgba) {
    auto* s = new t_jsurface;
    s->width = width;
    s->height = height;
    s->pixels = std::move(rgba);
    live_.insert(s);
    return s;
}

bool Surfaces::destroy(t_jsurface* s) {
    auto it = live_.find(s);
    if (it == live_.end()) {
        return false;
    }
    live_.erase(it);
    s->pixels.clear();
    s->pixels.shrink_to_fit();
    destroyed_.insert(s);
    return true;
}

size_t Host::live_surfaces() const {
    return impl_->cursors.surfaces().live_count();
}

}  // namespace headless

using namespace headless;

extern "C" {

t_jsurface* jgraphics_image_surface_create_from_file(const char* filename, short path) {
    Host::Impl* h = current_impl();
    if (!h || !filename || !Files::plain_name(filename) || path < 0 || (size_t)path >= h->files.folders()) {
        return nullptr;
    }
    std::filesystem::path file = *h->files.folder((size_t)path) / filename;
    // No cursor is bigger than this; a larger header is refused unread.
    std::optional<DecodedImage> image = decode_png(file, max_image_side);
    if (!image) {
        return nullptr;  // not there, not a PNG, or too big
    }
    return h->cursors.surfaces().make(image->width, image->height, std::move(image->rgba));
}

void jgraphics_surface_destroy(t_jsurface* s) {
    Host::Impl* h = current_impl();
    if (!h || !s) {
        return;
    }
    if (!h->cursors.surfaces().destroy(s)) {
        h->console.violate("double-destroy-surface", "jgraphics_surface_destroy of a surface that is not live");
    }
}

}  // extern "C"
