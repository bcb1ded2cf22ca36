// The Max package as a patch author unzips it: the folder's tree, its
// description, the module inside being the Windows module that is built
// and checked, and the zip holding the same tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <unistd.h>
#include <string>

#include "reference.h"

namespace {

namespace fs = std::filesystem;

// Both paths are macros set by the build. The folder is compared with the source tree, and the zip
// is unpacked and held against the same expected list.
const fs::path package_dir = PACKAGE_DIR;
const fs::path package_zip = PACKAGE_ZIP;

// Binary mode keeps line endings as they are on disk. A file that cannot be opened reads as an
// empty string rather than raising an error, so absence has to be caught by the tree comparison or
// an exists check.
std::string bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Paths are relative to the root with forward slashes, such as "help/zelvane.maxhelp", and the set
// makes directory order irrelevant. Folders themselves are not listed, so an empty one goes
// unnoticed.
std::set<std::string> tree(const fs::path& root) {
    std::set<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (e.is_regular_file()) {
            files.insert(fs::relative(e.path(), root).generic_string());
        }
    }
    return files;
}

// The fixed files, and the example patches with the pictures they use.
std::set<std::string> expected_files() {
    std::set<std::string> files = {
        "package-info.json", "externals/zelvane.mxe64", "help/zelvane.maxhelp", "docs/refpages/zelvane.maxref.xml",
        "README.md",         "LICENSE",                 "icon.png",
    };
    // Read from the source tree, so a new patch or picture placed directly in examples is expected
    // in the package without an edit here. Subfolders are not entered.
    for (const auto& e : fs::directory_iterator(SOURCE_DIR "/examples")) {
        if (e.path().extension() == ".maxpat" || e.path().extension() == ".png") {
            files.insert("examples/" + e.path().filename().string());
        }
    }
    return files;
}
// Built during static initialisation, before a test can run. If the examples folder is missing,
// the iterator throws there and the program ends at once.
const std::set<std::string> expected_tree = expected_files();

// A PNG's size from its header, or 0 by 0 when it is none.
std::pair<uint32_t, uint32_t> png_size(const std::string& b) {
    // The 24 bytes are the signature (0-7), the chunk length (8-11), the type IHDR (12-15), the
    // width (16-19) and the height (20-23). Testing the size first keeps the later reads in range.
    if (b.size() < 24 || b.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || b.compare(12, 4, "IHDR") != 0) {
        return {0, 0};
    }
    auto be32 = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) {
            // Big-endian: 00 00 02 00 gives 512. Without the cast, a byte of 0x80 or more could be
            // sign-extended and overwrite the higher bits.
            v = (v << 8) | static_cast<unsigned char>(b[at + i]);
        }
        return v;
    };
    return {be32(16), be32(20)};
}

class Package : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(package_dir)) {
            // Only the variable's presence counts, so even an empty value turns the skip into a
            // failure. Either outcome in SetUp keeps the test body from running.
            if (std::getenv("ZELVANE_REQUIRE_WINDOWS_MODULE")) {
                FAIL() << package_dir << " is missing: build the package target";
            }
            GTEST_SKIP() << "no package built: cmake --build --preset mingw, then --target package";
        }
    }
};

TEST_F(Package, TheFolderHoldsWhatTheHostReads) {
    EXPECT_EQ(tree(package_dir), expected_tree);
    EXPECT_EQ(package_dir.filename(), "zelvane");
    ASSERT_TRUE(fs::exists(WINDOWS_MODULE));
    // Compared inside EXPECT_TRUE so that a mismatch prints the message and not two binary
    // modules.
    EXPECT_TRUE(bytes(package_dir / "externals/zelvane.mxe64") == bytes(WINDOWS_MODULE))
        << "the module in the package is not the Windows module that was built and checked";
    EXPECT_EQ(bytes(package_dir / "help/zelvane.maxhelp"), bytes(SOURCE_DIR "/help/zelvane.maxhelp"));
    EXPECT_EQ(bytes(package_dir / "README.md"), bytes(SOURCE_DIR "/package/README.md"));
    for (const std::string& file : expected_tree) {
        // A search from the end limited to position 0 can match only at the start, so this is a
        // prefix test.
        if (file.rfind("examples/", 0) == 0) {
            EXPECT_EQ(bytes(package_dir / file), bytes(fs::path(SOURCE_DIR) / file)) << file;
        }
    }
    EXPECT_EQ(bytes(package_dir / "LICENSE"), bytes(SOURCE_DIR "/LICENSE"));
    EXPECT_NE(bytes(package_dir / "LICENSE").find("MIT License"), std::string::npos);

    const auto text = reference::read_descriptions(SOURCE_DIR "/reference/descriptions.json");
    std::vector<std::string> names;
    for (const auto& h : text.handlers) {
        names.push_back(h.name);
    }
    const auto cls = reference::read_class(MODULE_DIR, "zelvane", names);
    // The page is generated afresh and compared byte for byte, so a change to the class, the
    // descriptions or the version calls for a new package.
    EXPECT_TRUE(bytes(package_dir / "docs/refpages/zelvane.maxref.xml") == reference::maxref(cls, text, ZELVANE_VERSION))
        << "the reference page in the package is stale";
}

TEST_F(Package, TheIconIsASquarePictureAndTheReadmeIsForPatchAuthors) {
    const auto [width, height] = png_size(bytes(package_dir / "icon.png"));
    // Needed beside the equality below, because the 0 by 0 of an unreadable picture would pass as
    // square.
    EXPECT_GT(width, 0u) << "icon.png is no PNG";
    EXPECT_EQ(width, height) << "the host shows the icon square";

    // Written for someone who installs the package, not who builds it: the
    // files it points to are in the package, and no build command is.
    const std::string readme = bytes(package_dir / "README.md");
    for (const char* developer : {"cmake", "scripts/", "zelvane-host", "build/"}) {
        EXPECT_EQ(readme.find(developer), std::string::npos) << developer;
    }
    for (const char* part : {"help/zelvane.maxhelp", "docs/refpages/zelvane.maxref.xml", "examples/",
                             "externals/zelvane.mxe64", "LICENSE"}) {
        // Only the opening backtick is required, so a longer path that begins with the part, such
        // as a file under examples/, counts too.
        EXPECT_NE(readme.find(std::string("`") + part), std::string::npos) << part;
        EXPECT_TRUE(fs::exists(package_dir / part)) << part;
    }
    EXPECT_NE(readme.find("Packages"), std::string::npos) << "how to install";
}

TEST_F(Package, TheDescriptionNamesWindowsOnX64Only) {
    const auto info = nlohmann::json::parse(bytes(package_dir / "package-info.json"));
    // The keys the host's own packages carry, the help patch its home.
    ASSERT_TRUE(info.contains("homepatcher") && info["homepatcher"].is_string());
    EXPECT_TRUE(fs::exists(package_dir / "help" / info["homepatcher"].get<std::string>())) << info["homepatcher"];
    for (const char* key : {"name", "displayname", "version", "author", "description", "website", "max_version_min"}) {
        // Fatal, because the next line reads the value as a string: that throws for another type,
        // and indexing a const object by an absent key is undefined.
        ASSERT_TRUE(info.contains(key) && info[key].is_string()) << key;
        EXPECT_FALSE(info[key].get<std::string>().empty()) << key;
    }
    EXPECT_EQ(info["name"], "zelvane");
    EXPECT_EQ(info["version"], ZELVANE_VERSION) << "one version for the project, the package and the page";
    ASSERT_TRUE(info["tags"].is_array());
    EXPECT_FALSE(info["tags"].empty());
    ASSERT_TRUE(info["os"].is_object());
    // A size of one together with the windows key below rules out a second system.
    EXPECT_EQ(info["os"].size(), 1u) << info["os"].dump();
    ASSERT_TRUE(info["os"].contains("windows"));
    EXPECT_EQ(info["os"]["windows"]["platform"], nlohmann::json::array({"x64"}));
}

TEST_F(Package, TheZipHoldsTheSameTree) {
    ASSERT_TRUE(fs::exists(package_zip)) << package_zip;
    // The process id keeps test programs running at the same time out of each other's folder.
    // Clearing it first removes what a stopped run with the same id left behind.
    const fs::path out = fs::temp_directory_path() / ("zelvane_zip_" + std::to_string(::getpid()));
    fs::remove_all(out);
    fs::create_directories(out);
    // The archive unpacks into the current directory, hence the cd; && stops the command if that
    // fails. The quotes keep paths with spaces whole.
    const std::string command =
        "cd '" + out.string() + "' && '" CMAKE_COMMAND "' -E tar xf '" + package_zip.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(tree(out / "zelvane"), expected_tree);
    // The line above looks inside zelvane only. A stray file next to that folder raises this count
    // by one.
    EXPECT_EQ(tree(out).size(), expected_tree.size()) << "nothing beside the package folder";
    EXPECT_TRUE(bytes(out / "zelvane/externals/zelvane.mxe64") == bytes(WINDOWS_MODULE));
    fs::remove_all(out);
}

}  // namespace
