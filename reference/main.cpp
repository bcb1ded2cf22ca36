// zelvane-reference: writes the object's reference pages from the class
// registered by the module and the table of descriptions.
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include "reference.h"

namespace {

// Returns 2 for a bad command line, so a calling script can tell it from 1, which main returns
// when the run itself fails.
int usage() {
    std::cerr << "usage: zelvane-reference [--markdown FILE] [--maxref FILE]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string markdown_file;
    std::string maxref_file;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given last has no file after it, so it fails this test and ends in usage. The
        // `++i` steps over the file name; a repeated option keeps its last file.
        if ((arg == "--markdown" || arg == "--maxref") && i + 1 < argc) {
            (arg == "--markdown" ? markdown_file : maxref_file) = argv[++i];
        } else {
            return usage();
        }
    }
    if (markdown_file.empty() && maxref_file.empty()) {
        return usage();
    }
    try {
        const auto text = reference::read_descriptions(DESCRIPTIONS_FILE);
        // read_class also looks for these names on a new box, since a box can have handlers its
        // class lacks.
        std::vector<std::string> names;
        for (const auto& h : text.handlers) {
            names.push_back(h.name);
        }
        const auto cls = reference::read_class(MODULE_DIR, "zelvane", names);
        const auto wrong = reference::mismatches(cls, text);
        for (const auto& w : wrong) {
            std::cerr << "zelvane-reference: " << w << '\n';
        }
        if (!wrong.empty()) {
            return 1;
        }
        // Both pages are rendered before a file is opened, so an exception from rendering leaves
        // existing files untouched.
        const std::pair<const std::string*, std::string> outputs[] = {
            {&markdown_file, markdown_file.empty() ? "" : reference::markdown(cls, text, ZELVANE_VERSION)},
            {&maxref_file, maxref_file.empty() ? "" : reference::maxref(cls, text, ZELVANE_VERSION)}};
        for (const auto& [file, content] : outputs) {
            if (file->empty()) {
                continue;
            }
            std::ofstream out(*file, std::ios::binary | std::ios::trunc);
            out << content;
            // Flushing brings out a failed open or a full disk here, while it can still be
            // reported.
            if (!out.flush()) {
                std::cerr << "zelvane-reference: " << *file << ": cannot write the file\n";
                return 1;
            }
        }
    } catch (const std::exception& e) {
        std::cerr << "zelvane-reference: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
