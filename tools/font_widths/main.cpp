// Writes the table of the snapshot's font widths (tools/text_widths.inc)
// on standard output.
#include <cstdio>
#include <string>

#include "measure.h"

int main() {
    std::string problem;
    const std::string table = runner::text::measured_table(problem);
    if (table.empty()) {
        std::fprintf(stderr, "zelvane-font-widths: %s\n", problem.c_str());
        return 1;
    }
    std::fputs(table.c_str(), stdout);
    return 0;
}
