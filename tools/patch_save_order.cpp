// A patcher whose boxes the run reordered: its box list written again in
// the host's order, each of the file's entries as the file has it with the
// edits inside it written in, and the separators as the list's own.
#include <algorithm>
#include <iterator>

#include "patch_save.h"

namespace runner::save {
namespace {

// One entry with the edits inside it written in; those edits are used up.
void write_entry(std::string& written, const std::string& text, const Value& entry, Edits& edits) {
    const uint32_t begin = entry.begin();
    const uint32_t end = entry.end();
    const auto inside = [&](const Edit& e) { return e.begin >= begin && e.end <= end; };
    Edits within;
    std::copy_if(edits.begin(), edits.end(), std::back_inserter(within), inside);
    edits.erase(std::remove_if(edits.begin(), edits.end(), inside), edits.end());
    apply_edits(text, begin, end, within, [&](const char* p, size_t n) { written.append(p, n); });
}

// Each entry in the host's order.
void write_in_order(const std::string& text, const Reordered& r, Edits& edits) {
    std::string written = r.layout.open;
    size_t next_made = 0;
    for (size_t i = 0; i < r.entries.size(); ++i) {
        if (i > 0) {
            written += r.layout.separator;
        }
        if (r.entries[i]) {
            write_entry(written, text, *r.entries[i], edits);
        } else {
            written += r.made[next_made++];
        }
    }
    written += r.layout.close;
    edits.push_back({r.list.list.begin() + 1, r.list.list.end() - 1, std::move(written)});
}

}  // namespace

Order order_of(const std::vector<const PatchBox*>& host, const std::vector<uint32_t>& file,
               const std::vector<bool>& dropped) {
    bool made = false;
    bool seen_file_box = false;
    bool made_behind = false;
    size_t next = 0;  // the next of the file's boxes still standing
    for (const PatchBox* entry : host) {
        if (entry == nullptr) {
            made = true;
            made_behind = made_behind || seen_file_box;
            continue;
        }
        seen_file_box = true;
        while (next < file.size() && dropped[next]) {
            ++next;
        }
        if (next == file.size() || file[next] != entry->index) {
            return Order::changed;
        }
        ++next;
    }
    return made_behind ? Order::changed : made ? Order::made_in_front : Order::kept;
}

Reordered reorder(const Patch& patch, const std::vector<const PatchBox*>& host, FileList list, Layout layout,
                  std::vector<std::string> made) {
    Reordered r{std::move(list), std::move(layout), {}, std::move(made)};
    r.entries.reserve(host.size());
    for (const PatchBox* entry : host) {
        r.entries.push_back(entry != nullptr ? std::optional<Value>(patch.element(*entry)) : std::nullopt);
    }
    return r;
}

void write_reordered(const std::string& text, const std::vector<Reordered>& reordered, Edits& edits) {
    // A patcher within comes after the one holding it: the innermost are
    // written first, into the entries that hold them.
    for (auto it = reordered.rbegin(); it != reordered.rend(); ++it) {
        write_in_order(text, *it, edits);
    }
}

}  // namespace runner::save
