// Files and image surfaces: names are searched in the search path's folders,
// then the file path's (a name with a separator or a ".." part is never
// found), and PNG files decode into tracked surfaces.
#include <climits>
#include <cstring>
#include <system_error>

#include "host_impl.h"
#include "png_decode.h"

namespace headless {
namespace {

constexpr int max_image_side = 4096;

// A plain file name: nothing that could lead out of a folder.
bool plain_name(std::string_view name) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos) {
        return false;
    }
    return name.find("..") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

t_fourcc type_of(std::string_view name) {
    auto dot = name.rfind('.');
    std::string ext = dot == std::string_view::npos ? "" : std::string(name.substr(dot + 1));
    for (char& c : ext) {
        c = (char)std::toupper((unsigned char)c);
    }
    if (ext == "PNG") {
        return ('P' << 24) | ('N' << 16) | ('G' << 8) | ' ';
    }
    return 0;
}

}  // namespace

size_t Host::live_surfaces() const {
    return impl_->surfaces.size();
}

}  // namespace headless

using namespace headless;

extern "C" {

short locatefile_extended(char* name, short* outvol, t_fourcc* outtype, const t_fourcc* filetypelist,
                          short numtypes) {
    (void)filetypelist;
    (void)numtypes;
    Host::Impl* h = current_impl();
    if (!h || !name || !plain_name(name)) {
        return 1;
    }
    for (size_t i = 0; i < h->file_folders() && i <= (size_t)SHRT_MAX; ++i) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(*h->file_folder(i) / name, ec)) {
            if (outvol) {
                *outvol = (short)i;
            }
            if (outtype) {
                *outtype = type_of(name);
            }
            return 0;
        }
    }
    return 1;
}

t_jsurface* jgraphics_image_surface_create_from_file(const char* filename, short path) {
    Host::Impl* h = current_impl();
    if (!h || !filename || !plain_name(filename) || path < 0 || (size_t)path >= h->file_folders()) {
        return nullptr;
    }
    std::filesystem::path file = *h->file_folder((size_t)path) / filename;
    // No cursor is bigger than this; a larger header is refused unread.
    std::optional<DecodedImage> image = decode_png(file, max_image_side);
    if (!image) {
        return nullptr;  // not there, not a PNG, or too big
    }
    auto* s = new t_jsurface;
    s->width = image->width;
    s->height = image->height;
    s->pixels = std::move(image->rgba);
    h->surfaces.insert(s);
    return s;
}

void jgraphics_surface_destroy(t_jsurface* s) {
    Host::Impl* h = current_impl();
    if (!h || !s) {
        return;
    }
    auto it = h->surfaces.find(s);
    if (it == h->surfaces.end()) {
        h->violate("double-destroy-surface", "jgraphics_surface_destroy of a surface that is not live");
        return;
    }
    h->surfaces.erase(it);
    // Kept until the host goes, so a stale pointer never meets a new surface.
    s->pixels.clear();
    s->pixels.shrink_to_fit();
    h->destroyed_surfaces.insert(s);
}

}  // extern "C"
