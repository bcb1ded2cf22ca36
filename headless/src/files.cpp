// Files: names are searched in the search path's folders, then the file
// path's; a name with a separator or a ".." part is never found.
#include "files.h"

#include <cctype>
#include <climits>
#include <string>
#include <system_error>

#include "host_impl.h"

namespace headless {
namespace {

// Only what follows the last dot counts, in either case: "a.b.png" is a PNG. Other extensions, or
// none, give 0.
t_fourcc type_of(std::string_view name) {
    auto dot = name.rfind('.');
    std::string ext = dot == std::string_view::npos ? "" : std::string(name.substr(dot + 1));
    for (char& c : ext) {
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which bytes above 127 can be where char is signed.
        c = (char)std::toupper((unsigned char)c);
    }
    if (ext == "PNG") {
        // The first letter goes into the highest byte, which makes 0x504E4720.
        return ('P' << 24) | ('N' << 16) | ('G' << 8) | ' ';
    }
    return 0;
}

}  // namespace

void Files::set(std::vector<std::filesystem::path> search, std::vector<std::filesystem::path> file) {
    search_ = std::move(search);
    file_ = std::move(file);
}

const std::vector<std::filesystem::path>& Files::search_path() const {
    return search_;
}

// With two search folders and one file folder, ids 0 and 1 are search folders, 2 is the file
// folder and 3 gives null. Adding a search folder later moves the file folders' ids up by one, and
// adding any folder can invalidate a pointer returned earlier.
const std::filesystem::path* Files::folder(size_t id) const {
    if (id < search_.size()) {
        return &search_[id];
    }
    id -= search_.size();
    return id < file_.size() ? &file_[id] : nullptr;
}

std::optional<size_t> Files::locate(std::string_view name) const {
    if (!plain_name(name)) {
        return std::nullopt;
    }
    for (size_t i = 0; i < folders(); ++i) {
        std::error_code ec;
        // The error_code form does not throw on a file system error, so a missing or unreadable
        // folder is simply passed over.
        if (std::filesystem::is_regular_file(*folder(i) / name, ec)) {
            return i;
        }
    }
    return std::nullopt;
}

bool Files::plain_name(std::string_view name) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos) {
        return false;
    }
    // Two dots are refused anywhere in the name, so "a..b.png" is never found either.
    return name.find("..") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

}  // namespace headless

using namespace headless;

extern "C" {

// Returns 0 when the file is found and 1 when it is not. Both outputs may be null, and on failure
// neither is written.
short locatefile_extended(char* name, short* outvol, t_fourcc* outtype, const t_fourcc* filetypelist,
                          short numtypes) {
    (void)filetypelist;
    (void)numtypes;
    Host::Impl* h = current_impl();
    if (!h || !name) {
        return 1;
    }
    std::optional<size_t> id = h->files.locate(name);
    // The id is handed out as a short, so one above 32767 counts as not found instead of wrapping
    // to another number.
    if (!id || *id > (size_t)SHRT_MAX) {
        return 1;
    }
    if (outvol) {
        *outvol = (short)*id;
    }
    if (outtype) {
        *outtype = type_of(name);
    }
    return 0;
}

}  // extern "C"
