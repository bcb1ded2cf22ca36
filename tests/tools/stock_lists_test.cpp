// The lists of stock classes kept outside the code (the stock page, the
// script page's table, the fuzz dictionaries) are held to the build's own
// list of stock modules, so that none falls behind a new module and none
// names a class the build does not make.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/tool_run.h"

namespace {

// The build's list, one module per file of stock/.
std::vector<std::string> build_modules() {
    std::vector<std::string> modules;
    std::istringstream in(STOCK_MODULES);
    for (std::string name; in >> name;) {
        modules.push_back(name);
    }
    return modules;
}

// The name a patch types for a module's class: the operators live in files
// of other names, as the host's object mappings say.
std::string typed_name(const std::string& module) {
    static const std::map<std::string, std::string> typed = {
        {"plus", "+"}, {"minus", "-"}, {"times", "*"}, {"div", "/"}, {"modulo", "%"}};
    const auto it = typed.find(module);
    return it == typed.end() ? module : it->second;
}

// Short names the host maps to a module of another name.
const std::set<std::string> short_names = {"s", "r", "i", "f"};

enum class Form {
    doc,   // between backticks, alone or before its arguments: `zl` or `zl MODE`
    dict,  // an entry of its own line: "zl"
};

// The classes of `modules` the text does not name in its form.
std::vector<std::string> unnamed(const std::string& text, const std::vector<std::string>& modules, Form form) {
    std::vector<std::string> missing;
    for (const std::string& module : modules) {
        const std::string name = typed_name(module);
        bool named = false;
        if (form == Form::doc) {
            named = text.find("`" + name + "`") != std::string::npos || text.find("`" + name + " ") != std::string::npos;
        } else {
            std::istringstream lines(text);
            for (std::string line; std::getline(lines, line);) {
                named = named || line == "\"" + name + "\"";
            }
        }
        if (!named) {
            missing.push_back(name);
        }
    }
    return missing;
}

// The first cell of each row of the table under a heading.
std::vector<std::string> first_cells(const std::string& doc, const std::string& heading) {
    std::vector<std::string> cells;
    std::istringstream lines(doc);
    bool inside = false;
    int row = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("#", 0) == 0) {
            inside = line == heading;
            row = 0;
            continue;
        }
        if (!inside || line.rfind("|", 0) != 0) {
            continue;
        }
        // The header and the rule under it are no rows.
        if (line.find_first_not_of("|-: ") == std::string::npos || row++ == 0) {
            continue;
        }
        std::string cell;
        for (size_t i = 1; i < line.size() && line[i] != '|'; ++i) {
            if (line[i] == '\\' && i + 1 < line.size()) {
                ++i;
            }
            cell += line[i];
        }
        const size_t from = cell.find_first_not_of(' ');
        const size_t to = cell.find_last_not_of(' ');
        cells.push_back(from == std::string::npos ? "" : cell.substr(from, to - from + 1));
    }
    return cells;
}

// The classes a cell names: the first word of its first span in backticks
// and of each span after it joined by ", ", " (", "), " or " or ".
std::vector<std::string> classes_in(const std::string& cell) {
    std::vector<std::string> names;
    size_t at = cell.find('`');
    if (at != 0) {
        return names;
    }
    while (at != std::string::npos) {
        const size_t end = cell.find('`', at + 1);
        if (end == std::string::npos) {
            break;
        }
        const std::string span = cell.substr(at + 1, end - at - 1);
        names.push_back(span.substr(0, span.find(' ')));
        const size_t next = cell.find('`', end + 1);
        const std::string between = next == std::string::npos ? "" : cell.substr(end + 1, next - end - 1);
        if (between != ", " && between != " (" && between != "), " && between != " or ") {
            break;
        }
        at = next;
    }
    return names;
}

// The names of the cells that are no class of the build.
std::vector<std::string> not_built(const std::vector<std::string>& cells, const std::vector<std::string>& modules) {
    std::set<std::string> known(short_names);
    for (const std::string& m : modules) {
        known.insert(typed_name(m));
    }
    std::vector<std::string> stale;
    for (const std::string& cell : cells) {
        for (const std::string& name : classes_in(cell)) {
            if (!known.count(name)) {
                stale.push_back(name);
            }
        }
    }
    return stale;
}

TEST(StockLists, EveryListNamesEveryStockModule) {
    const auto modules = build_modules();
    ASSERT_GT(modules.size(), 20u) << "the build's list was not given";
    struct List {
        const char* path;
        Form form;
    };
    const List lists[] = {
        {"docs/stock.md", Form::doc},
        {"fuzz/dict/patch.dict", Form::dict},
        {"fuzz/dict/threads.dict", Form::dict},
    };
    for (const List& list : lists) {
        SCOPED_TRACE(list.path);
        EXPECT_EQ(unnamed(tool::read_file(std::string(SOURCE_DIR "/") + list.path), modules, list.form),
                  std::vector<std::string>{});
    }
}

TEST(StockLists, TheTablesNameOnlyClassesTheBuildMakes) {
    const auto modules = build_modules();
    struct Table {
        const char* path;
        const char* heading;
        size_t fewest;  // rows, so that a heading renamed is noticed
    };
    const Table tables[] = {
        {"docs/stock.md", "## The objects", 20},
        {"docs/script.md", "## Stock objects", 8},
    };
    for (const Table& t : tables) {
        SCOPED_TRACE(t.path);
        const auto cells = first_cells(tool::read_file(std::string(SOURCE_DIR "/") + t.path), t.heading);
        EXPECT_GE(cells.size(), t.fewest);
        EXPECT_EQ(not_built(cells, modules), std::vector<std::string>{});
    }
}

// The build's list is what the build made: a module for each name, in the
// folder the host searches.
TEST(StockLists, TheBuildsListIsWhatTheModuleFolderHolds) {
    std::set<std::string> made;
    for (const auto& entry : std::filesystem::directory_iterator(MODULE_DIR)) {
        const auto ext = entry.path().extension();
        const std::string name = entry.path().stem().string();
        if ((ext == ".so" || ext == ".mxe64") && name != "zelvane" && name != "idletarget") {
            made.insert(name);
        }
    }
    for (const std::string& m : build_modules()) {
        EXPECT_TRUE(made.count(m)) << m;
    }
}

// The checks on small made-up lists: each fault they exist for is found.
TEST(StockLists, TheChecksFindWhatAListMissesOrMakesUp) {
    const std::vector<std::string> modules = {"gate", "plus", "zl"};
    struct Missing {
        const char* name;
        const char* text;
        Form form;
        std::vector<std::string> missing;
    };
    const Missing missing[] = {
        {"a page naming all", "`gate N`, `+ N` and `zl`", Form::doc, {}},
        {"a page without one", "`gate N` and `zl`", Form::doc, {"+"}},
        {"a name inside a word is no name", "`gateway` and `zlclear`, `+`", Form::doc, {"gate", "zl"}},
        {"a dictionary naming all", "\"gate\"\n\"+\"\n\"zl\"\n", Form::dict, {}},
        {"a dictionary entry holding the name is not it", "\"gate\"\n\"+\"\n\"zlclear\"\n", Form::dict, {"zl"}},
    };
    for (const Missing& m : missing) {
        SCOPED_TRACE(m.name);
        EXPECT_EQ(unnamed(m.text, modules, m.form), m.missing);
    }
    const std::string page =
        "## The objects\n\n| Object | What |\n|---|---|\n"
        "| `gate N` (`s`), `nosuch` | a |\n| `+ N` or `zl [+\\|-]` | b |\n| `zl` with `b i f` | c |\n"
        "## Later\n\n| A | B |\n|---|---|\n| `elsewhere` | d |\n";
    const auto cells = first_cells(page, "## The objects");
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(classes_in(cells[1]), (std::vector<std::string>{"+", "zl"}));
    EXPECT_EQ(not_built(cells, modules), std::vector<std::string>{"nosuch"});
}

}  // namespace
