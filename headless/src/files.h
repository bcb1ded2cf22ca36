// Files: the folders the host searches, numbered as the C API hands out
// their ids: the search path's first, then the file path's.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace headless {

class Files {
public:
    void set(std::vector<std::filesystem::path> search, std::vector<std::filesystem::path> file);
    void add_search_folder(const std::filesystem::path& folder) { search_.push_back(folder); }
    void add_file_folder(const std::filesystem::path& folder) { file_.push_back(folder); }
    // Where modules are looked for.
    const std::vector<std::filesystem::path>& search_path() const;
    const std::filesystem::path* folder(size_t id) const;
    size_t folders() const { return search_.size() + file_.size(); }
    // The id of the first folder that holds a file of this plain name.
    std::optional<size_t> locate(std::string_view name) const;
    // Nothing that could lead out of a folder.
    static bool plain_name(std::string_view name);

private:
    std::vector<std::filesystem::path> search_;
    std::vector<std::filesystem::path> file_;
};

}  // namespace headless
