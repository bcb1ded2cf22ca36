/*
 * Compares two texts line by line and returns only the changed regions with some unchanged lines
 * around them. The edit script comes from a bounded search, or from a coarse head-and-tail split
 * when the search gives up; diff_lines then numbers its steps by line on both sides and cuts them
 * into hunks. No text is copied: lines are views into the caller's buffers, which must outlive the
 * hunks.
 */
#include "text_diff.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace runner {
namespace {

using Edit = DiffLine::Kind;

// Past this many differing lines the diff only says where the two sides
// stop agreeing: the frontiers kept for the walk back grow with it squared.
constexpr std::ptrdiff_t most_edits = 1000;

// The common head and tail kept, everything between replaced.
std::vector<Edit> head_and_tail(size_t n, size_t m, const std::vector<std::string_view>& a,
                                const std::vector<std::string_view>& b) {
    size_t head = 0;
    while (head < n && head < m && a[head] == b[head]) {
        ++head;
    }
    size_t tail = 0;
    // Bounding by n - head keeps the tail off lines the head already took. For "x" against "x",
    // "x" the head is 1 and the tail stays 0, giving one same and one added; without the bound n -
    // head - tail would wrap around.
    while (tail < n - head && tail < m - head && a[n - 1 - tail] == b[m - 1 - tail]) {
        ++tail;
    }
    std::vector<Edit> edits(head, Edit::same);
    edits.insert(edits.end(), n - head - tail, Edit::removed);
    edits.insert(edits.end(), m - head - tail, Edit::added);
    edits.insert(edits.end(), tail, Edit::same);
    return edits;
}

// Greedy forward search, then walked back through the kept frontiers:
// O((N+M)D) time, small where traces mostly agree.
std::vector<Edit> edit_script(const std::vector<std::string_view>& a, const std::vector<std::string_view>& b) {
    const auto n = static_cast<std::ptrdiff_t>(a.size());
    const auto m = static_cast<std::ptrdiff_t>(b.size());
    // n + m edits always suffice (remove all, add all), so only the cap can make the search fail.
    const std::ptrdiff_t max = std::min(n + m, most_edits);
    // Diagonals k = x - y run from -max to max and each reads its neighbours k - 1 and k + 1,
    // hence the shift by max + 1 and the 2 * max + 3 slots.
    const std::ptrdiff_t offset = max + 1;
    std::vector<std::ptrdiff_t> v(static_cast<size_t>(2 * max + 3), 0);
    std::vector<std::vector<std::ptrdiff_t>> trace;
    std::ptrdiff_t found = -1;
    for (std::ptrdiff_t d = 0; d <= max && found < 0; ++d) {
        // Saved before round d changes it, so trace[d] holds the frontiers of round d - 1, which
        // the walk back needs.
        trace.push_back(v);
        for (std::ptrdiff_t k = -d; k <= d; k += 2) {
            // Stepping from k + 1 keeps x and adds a line of b; stepping from k - 1 removes a line
            // of a. A tie goes to removal. Since k moves by 2, a round reads only slots the
            // previous round wrote, so v can be updated in place.
            std::ptrdiff_t x = (k == -d || (k != d && v[offset + k - 1] < v[offset + k + 1])) ? v[offset + k + 1]
                                                                                            : v[offset + k - 1] + 1;
            std::ptrdiff_t y = x - k;
            while (x < n && y < m && a[x] == b[y]) {
                ++x;
                ++y;
            }
            v[offset + k] = x;
            if (x >= n && y >= m) {
                found = d;
                break;
            }
        }
    }
    if (found < 0) {
        return head_and_tail(a.size(), b.size(), a, b);
    }
    std::vector<Edit> edits;
    std::ptrdiff_t x = n;
    std::ptrdiff_t y = m;
    for (std::ptrdiff_t d = found; d > 0; --d) {
        const std::vector<std::ptrdiff_t>& prev = trace[static_cast<size_t>(d)];
        const std::ptrdiff_t k = x - y;
        // Must stay the same choice as in the forward search, ties included, or the walk leaves
        // the path that was found.
        const bool down = k == -d || (k != d && prev[offset + k - 1] < prev[offset + k + 1]);
        const std::ptrdiff_t prev_k = down ? k + 1 : k - 1;
        const std::ptrdiff_t prev_x = prev[offset + prev_k];
        const std::ptrdiff_t prev_y = prev_x - prev_k;
        while (x > prev_x && y > prev_y) {
            edits.push_back(Edit::same);
            --x;
            --y;
        }
        edits.push_back(down ? Edit::added : Edit::removed);
        x = prev_x;
        y = prev_y;
    }
    // The common lines matched in round 0, before any edit. For a b c against a c, the walk yields
    // same, removed, then this same.
    while (x > 0 && y > 0) {
        edits.push_back(Edit::same);
        --x;
        --y;
    }
    std::reverse(edits.begin(), edits.end());
    return edits;
}

}  // namespace

// A final newline opens no extra empty line, and one '\r' before the break is dropped, so "a\r\n"
// and "a" compare equal. Empty text gives no lines.
std::vector<std::string_view> split_text_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        const size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        start = next;
    }
    return lines;
}

std::vector<Hunk> diff_lines(const std::vector<std::string_view>& expected, const std::vector<std::string_view>& actual,
                             size_t context) {
    const std::vector<Edit> edits = edit_script(expected, actual);
    struct Row {
        Edit kind;
        size_t e;  // the line of each side at this row
        size_t a;
    };
    std::vector<Row> rows;
    rows.reserve(edits.size());
    size_t e = 0;
    size_t a = 0;
    for (const Edit kind : edits) {
        // Both positions are taken before the row advances them, so an added row's e is the
        // expected line that would come next, possibly one past the end.
        rows.push_back({kind, e, a});
        if (kind != Edit::added) {
            ++e;
        }
        if (kind != Edit::removed) {
            ++a;
        }
    }
    std::vector<Hunk> hunks;
    size_t i = 0;
    while (i < rows.size()) {
        while (i < rows.size() && rows[i].kind == Edit::same) {
            ++i;
        }
        if (i == rows.size()) {
            break;
        }
        // Grow the hunk while the next change is within twice the context.
        const size_t begin = i > context ? i - context : 0;
        size_t end = i;
        size_t last_change = i;
        while (end < rows.size()) {
            if (rows[end].kind != Edit::same) {
                last_change = end;
            } else if (end - last_change > 2 * context) {
                break;
            }
            ++end;
        }
        end = std::min(rows.size(), last_change + context + 1);
        Hunk hunk;
        hunk.expected_start = rows[begin].e;
        hunk.actual_start = rows[begin].a;
        hunk.first_change_actual = rows[i].a;
        for (size_t r = begin; r < end; ++r) {
            const Row& row = rows[r];
            if (row.kind == Edit::added) {
                hunk.lines.push_back({row.kind, actual[row.a]});
                ++hunk.actual_count;
            } else {
                hunk.lines.push_back({row.kind, expected[row.e]});
                ++hunk.expected_count;
                if (row.kind == Edit::same) {
                    ++hunk.actual_count;
                }
            }
        }
        hunks.push_back(std::move(hunk));
        i = end;
    }
    return hunks;
}

}  // namespace runner
