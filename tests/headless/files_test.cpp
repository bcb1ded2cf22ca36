// Files, images and the pointer: locatefile stays inside the search and
// file path's folders, PNG files decode into tracked surfaces, cursors are kept per view
// and per box, the pointer moves, the display counter counts, menus close,
// and UI calls off the main thread are violations.
#include <fstream>
#include <functional>

#include <unistd.h>

#include "headless/png_writer.h"
#include "headless/probe.h"

using namespace headless;
namespace fs = std::filesystem;

namespace {

// Creates missing parent folders and replaces an existing file. Binary mode keeps newline
// translation from altering PNG bytes. The stream is a temporary, so the file is closed when the
// statement ends, before a caller lets the host read it.
void write_file(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// Each test gets a temporary folder tree, a host that searches two of its folders, and a probe box
// in a patcher with two views. TearDown compares the host's violations with expected_, so a test
// that leaves expected_ empty also checks that none were recorded.
class Files : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folders;
        // the removal clears what an earlier process with the same id may have left.
        root_ = fs::temp_directory_path() / ("headless_files_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        // Folders are numbered by their place in the search path, so "zero" is 0 and "one" is 1.
        // outside.png lies next to both, and notimage.png has the right ending but no PNG content.
        write_file(root_ / "zero" / "only0.txt", "text");
        write_file(root_ / "one" / "cursor.png", png_bytes(3, 2));
        write_file(root_ / "one" / "notimage.png", "not a picture at all");
        write_file(root_ / "one" / "sub" / "inner.png", png_bytes(1, 1));
        write_file(root_ / "outside.png", png_bytes(1, 1));
        host_ = std::make_unique<Host>(HostOptions{{root_ / "zero", root_ / "one"}});
        // The log outlives a single test, so entries from the one before have to go.
        probe_log().clear();
        register_probe();
        // Two views let a test tell what is kept per view from what is kept per box. The box's
        // corner at 10, 20 enters the pointer arithmetic in ThePointerMovesInScreenCoordinates.
        patcher_ = &host_->new_patcher({.views = 2});
        box_ = patcher_->new_box("probe", {{"patching_rect", {10.0, 20.0, 30.0, 40.0}}, {"varname", {"b"}}});
    }
    void TearDown() override {
        // Closing comes first because a surface that was never destroyed is reported only then.
        // The kinds are copied out before host_.reset() destroys the list they come from.
        host_->close();
        std::vector<std::string> kinds;
        for (const auto& v : host_->violations()) {
            kinds.push_back(v.kind);
        }
        // Compares order and number as well as kinds, so two violations of one kind need two
        // entries.
        EXPECT_EQ(kinds, expected_);
        host_.reset();
        fs::remove_all(root_);
    }
    // Returns the details of one kind of change in the order recorded, so a test need not know
    // which other changes happened around them.
    std::vector<std::string> states(StateChange::Kind kind) {
        std::vector<std::string> out;
        for (const auto& c : host_->state_changes()) {
            if (c.kind == kind) {
                out.push_back(c.detail);
            }
        }
        return out;
    }
    t_object* view(int n) { return patcher_->view(n)->object(); }

    fs::path root_;
    std::unique_ptr<Host> host_;
    // Not owned: the patcher and the box belong to the host and must not be used once host_ is
    // reset.
    Patcher* patcher_ = nullptr;
    Box* box_ = nullptr;
    // Read only in TearDown, so a test may fill it in at its end or as it goes along.
    std::vector<std::string> expected_;
};

TEST_F(Files, LocatefileFindsPlainNamesInsideTheFoldersOnly) {
    struct Case {
        std::string name;
        bool found;
        short vol;
    };
    // sub/inner.png and outside.png do exist on disk, so their rows fail because of the rule and
    // not for want of a file: a name holding a separator is refused, even when it leads to a place
    // inside a search folder.
    const Case cases[] = {
        {"only0.txt", true, 0},
        {"cursor.png", true, 1},
        {"missing.png", false, 0},
        {"sub/inner.png", false, 0},
        {"../outside.png", false, 0},
        {"..", false, 0},
        {(root_ / "outside.png").string(), false, 0},
        {"sub\\inner.png", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char name[512];
        // The call takes a writable buffer, so it gets a copy; comparing that with c.name
        // afterwards shows whether it was changed.
        strncpy_zero(name, c.name.c_str(), sizeof name);
        // -1 is no folder number, so a call that reported success without setting vol would fail
        // the check.
        short vol = -1;
        t_fourcc type = 0;
        short err = locatefile_extended(name, &vol, &type, nullptr, 0);
        EXPECT_EQ(err == 0, c.found);
        if (c.found) {
            EXPECT_EQ(vol, c.vol);
        }
        EXPECT_EQ(std::string(name), c.name) << "the name is left as given";
    }
}

TEST_F(Files, PngFilesDecodeIntoTrackedSurfaces) {
    t_jsurface* s = jgraphics_image_surface_create_from_file("cursor.png", 1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(host_->live_surfaces(), 1u);
    // A null box sets the cursor of the view itself. The image is 3 by 2 pixels and the hot spot
    // 1, 2, all different from one another where a swap could hide.
    jmouse_setcursor_surface(view(0), nullptr, s, 1, 2);
    Cursor c = patcher_->view(0)->cursor();
    EXPECT_EQ(c.kind, Cursor::Kind::Image);
    EXPECT_EQ(c.image_width, 3);
    EXPECT_EQ(c.image_height, 2);
    EXPECT_EQ(c.hot_x, 1);
    EXPECT_EQ(c.hot_y, 2);
    jgraphics_surface_destroy(s);
    // The view still has its image cursor here, yet no surface is live: a cursor does not keep the
    // surface it was made from alive.
    EXPECT_EQ(host_->live_surfaces(), 0u);

    // Four ways to fail, each giving null and leaving no surface behind: content that does not
    // decode, the wrong folder, a folder number that does not exist, and a name that leads out of
    // the folder.
    EXPECT_EQ(jgraphics_image_surface_create_from_file("notimage.png", 1), nullptr);
    EXPECT_EQ(jgraphics_image_surface_create_from_file("cursor.png", 0), nullptr) << "not in folder 0";
    EXPECT_EQ(jgraphics_image_surface_create_from_file("cursor.png", 7), nullptr);
    EXPECT_EQ(jgraphics_image_surface_create_from_file("../outside.png", 1), nullptr);
    EXPECT_EQ(host_->live_surfaces(), 0u);
}

TEST_F(Files, ASurfaceDestroyedTwiceOrNeverIsAViolation) {
    t_jsurface* twice = jgraphics_image_surface_create_from_file("cursor.png", 1);
    jgraphics_surface_destroy(twice);
    jgraphics_surface_destroy(twice);
    jgraphics_image_surface_create_from_file("cursor.png", 1);  // never destroyed
    // The second destroy is recorded at once and the leak when TearDown closes the host, hence
    // this order.
    expected_ = {"double-destroy-surface", "leaked-surface"};
}

TEST_F(Files, CursorsAreKeptPerViewAndPerBox) {
    jmouse_setcursor(view(0), nullptr, JMOUSE_CURSOR_CROSSHAIR);
    // With a box given, the view passed along does not get the cursor: view 1 stays unset and the
    // box holds the pointing hand.
    jmouse_setcursor(view(1), box_->object(), JMOUSE_CURSOR_POINTINGHAND);
    EXPECT_EQ(patcher_->view(0)->cursor(), (Cursor{Cursor::Kind::Standard, JMOUSE_CURSOR_CROSSHAIR}));
    EXPECT_EQ(box_->cursor(), (Cursor{Cursor::Kind::Standard, JMOUSE_CURSOR_POINTINGHAND}));
    EXPECT_EQ(patcher_->view(1)->cursor().kind, Cursor::Kind::Unset) << "with a box, the box's cursor";
    EXPECT_EQ(states(StateChange::Kind::cursor_set), (std::vector<std::string>{"standard 4", "standard 6"}));
}

// Each position is a sum. In view 1 it is 140 + 5 and 120 + 6, giving 145, 126. For the box in
// view 0, whose origin is 100, 80, it is 100 + 10 + 1 and 80 + 20 + 2, giving 111, 102. The global
// call adds nothing.
TEST_F(Files, ThePointerMovesInScreenCoordinates) {
    EXPECT_EQ(patcher_->view(1)->origin(), (Point{140, 120}));
    jmouse_setposition_view(view(1), 5, 6);
    EXPECT_EQ(host_->pointer_position(), (Point{145, 126}));
    jmouse_setposition_box(view(0), box_->object(), 1, 2);
    EXPECT_EQ(host_->pointer_position(), (Point{111, 102})) << "view origin plus box origin plus offset";
    jmouse_setposition_global(7, 8);
    EXPECT_EQ(host_->pointer_position(), (Point{7, 8}));
    EXPECT_EQ(states(StateChange::Kind::pointer_moved), (std::vector<std::string>{"145. 126.", "111. 102.", "7. 8."}));
}

TEST_F(Files, TheDisplayCounterNestsAndMenusClose) {
    // 0 lowers the counter by one, 1 raises it by one, and the new value is returned. The cursor
    // shows only while the counter is 0 or more, so a single show after two hides, at -1, is not
    // enough.
    EXPECT_EQ(ShowCursor(0), -1);
    EXPECT_EQ(ShowCursor(0), -2);
    EXPECT_EQ(ShowCursor(1), -1);
    EXPECT_EQ(host_->show_cursor_counter(), -1);
    EXPECT_FALSE(host_->cursor_visible());
    host_->open_menu();
    host_->open_menu();
    EXPECT_EQ(host_->open_menus(), 2);
    // Closes both menus in one call and records one change, whose detail is the number closed.
    jpopupmenu_closeall();
    EXPECT_EQ(host_->open_menus(), 0);
    EXPECT_EQ(states(StateChange::Kind::menus_closed), std::vector<std::string>{"2"});
}

TEST_F(Files, OneRectanglePerBoxSharedByItsViews) {
    t_rect r{1, 2, 3, 4};
    // Set through view 1 and read back through view 0, so a rectangle kept per view would fail
    // here.
    EXPECT_EQ(jbox_set_rect_for_view(box_->object(), view(1), &r), MAX_ERR_NONE);
    t_rect back{};
    EXPECT_EQ(jbox_get_rect_for_view(box_->object(), view(0), &back), MAX_ERR_NONE);
    EXPECT_EQ(box_->rect(), (Rect{1, 2, 3, 4}));
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(states(StateChange::Kind::box_moved), std::vector<std::string>{"1. 2. 3. 4."});
}

TEST_F(Files, UiCallsOffTheMainThreadAreViolations) {
    // Fetched on the main thread beforehand, so that the other thread makes only the calls under
    // test.
    t_object* v = view(0);
    t_object* b = box_->object();
    struct Case {
        const char* call;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"jmouse_setcursor", [&] { jmouse_setcursor(v, nullptr, JMOUSE_CURSOR_ARROW); }},
#if !defined(_WIN32)
        // On Windows the call goes to the system, which this host does not see.
        {"ShowCursor", [] { ShowCursor(0); }},
#endif
        {"jpopupmenu_closeall", [] { jpopupmenu_closeall(); }},
        {"bringtofront", [&] { object_method(b, gensym("bringtofront")); }},
        {"object_addmethod",
         [&] { object_addmethod(b, zgetfn(b, gensym("mousedown")), "extra", A_CANT, 0); }},
        {"object_deletemethod", [&] { object_deletemethod(b, gensym("extra")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        size_t before = host_->violations().size();
        // Returns after the call has been made, so the count can be compared straight away.
        // Exactly one new violation is allowed, which means that the gensym and zgetfn calls
        // inside some rows must not add their own.
        host_->on_other_thread(c.make);
        ASSERT_EQ(host_->violations().size(), before + 1);
        EXPECT_EQ(host_->violations().back().kind, "ui-off-main-thread");
        // rfind with position 0 can match only at the start, so the detail has to begin with the
        // name of the call.
        EXPECT_EQ(host_->violations().back().detail.rfind(c.call, 0), 0u) << host_->violations().back().detail;
        // Added once per row, so the list TearDown expects stays right when the ShowCursor row is
        // not compiled in.
        expected_.push_back("ui-off-main-thread");
    }
    // The same on the main thread: fine.
#if !defined(_WIN32)
    ShowCursor(1);
#endif
    // Nothing is checked here directly: a violation from these calls would be one more than
    // expected_ holds and fail in TearDown.
    object_method(b, gensym("bringtofront"));
    object_addmethod(b, zgetfn(b, gensym("mousedown")), "extra", A_CANT, 0);
    object_deletemethod(b, gensym("extra"));
}

// Hand-made headers: only the declared size matters, the host must refuse
// before it allocates for the pixels.
TEST_F(Files, ImagesWiderOrTallerThan4096PixelsAreRefused) {
    struct Case {
        const char* what;
        std::string bytes;
        bool made;
    };
    // 4096 is the last size accepted on either side and 4097 the first refused. The last row shows
    // that each side is limited, not the area: 1000000 pixels is far fewer than 4096 * 4096 =
    // 16777216.
    const Case cases[] = {
        {"4096 wide", png_bytes(4096, 1), true},
        {"4096 tall", png_bytes(1, 4096), true},
        {"4097 wide", png_bytes(4097, 1), false},
        {"4097 tall", png_bytes(1, 4097), false},
        {"a header declaring 60000 by 60000", png_header(60000, 60000), false},
        {"a header declaring 1000000 by 1", png_header(1000000, 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row overwrites the same file, so the host has to read it afresh on every call.
        write_file(root_ / "one" / "big.png", c.bytes);
        t_jsurface* s = jgraphics_image_surface_create_from_file("big.png", 1);
        EXPECT_EQ(s != nullptr, c.made);
        EXPECT_EQ(host_->live_surfaces(), c.made ? 1u : 0u);
        if (s) {
            jgraphics_surface_destroy(s);
        }
    }
}

TEST_F(Files, ACursorFromADestroyedSurfaceIsAFreedObjectUse) {
    t_jsurface* s = jgraphics_image_surface_create_from_file("cursor.png", 1);
    ASSERT_NE(s, nullptr);
    // Gives the view a cursor that the refused call could wrongly replace; the box has none, so it
    // has to stay unset.
    jmouse_setcursor(view(0), nullptr, JMOUSE_CURSOR_CROSSHAIR);
    jgraphics_surface_destroy(s);
    jmouse_setcursor_surface(view(0), nullptr, s, 0, 0);
    jmouse_setcursor_surface(view(1), box_->object(), s, 0, 0);
    EXPECT_EQ(patcher_->view(0)->cursor(), (Cursor{Cursor::Kind::Standard, JMOUSE_CURSOR_CROSSHAIR}))
        << "the cursor set before stays";
    EXPECT_EQ(box_->cursor().kind, Cursor::Kind::Unset);
    // Only the crosshair is recorded: a refused cursor is a violation, not a state change.
    EXPECT_EQ(states(StateChange::Kind::cursor_set), std::vector<std::string>{"standard 4"});
    ASSERT_FALSE(host_->violations().empty());
    EXPECT_NE(host_->violations().back().detail.find("destroyed surface"), std::string::npos);
    expected_ = {"freed-object-use", "freed-object-use"};
}

// Folders for files only: found after the search path, numbered after it,
// and never a source of modules.
TEST(FilePath, IsSearchedForFilesAfterTheSearchPathButNeverForModules) {
    fs::path root = fs::temp_directory_path() / ("headless_file_path_" + std::to_string(::getpid()));
    fs::remove_all(root);
    // both.txt lies in both folders, so the folder number reported tells which one was searched
    // first.
    write_file(root / "search" / "both.txt", "search");
    write_file(root / "files" / "both.txt", "files");
    write_file(root / "files" / "picture.png", png_bytes(2, 3));
    write_file(root / "more" / "late.txt", "late");
    const std::string print_module = std::string("print") + HEADLESS_MODULE_SUFFIX;
    // A real module is copied, so the refusal further down is due to the kind of folder and not to
    // a bad file: the same copy loads once its folder joins the search path.
    fs::copy_file(fs::path(MODULE_DIR) / print_module, root / "files" / print_module);
    {
        Host host(HostOptions{.search_path = {root / "search"}, .file_path = {root / "files"}});
        // A folder added later takes the next number: search is 0, files 1 and more 2. That leaves
        // 3 as the first number without a folder, which the image call below uses.
        host.add_file_path(root / "more");
        struct Case {
            const char* name;
            bool found;
            short vol;
        };
        const Case cases[] = {
            {"both.txt", true, 0},     // the search path comes first
            {"picture.png", true, 1},  // then the file path, numbered after it
            {"late.txt", true, 2},
            {print_module.c_str(), true, 1},  // a module file is still a file
            {"missing.txt", false, 0},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            char name[64];
            strncpy_zero(name, c.name, sizeof name);
            short vol = -1;
            EXPECT_EQ(locatefile_extended(name, &vol, nullptr, nullptr, 0) == 0, c.found);
            if (c.found) {
                EXPECT_EQ(vol, c.vol);
            }
        }
        t_jsurface* s = jgraphics_image_surface_create_from_file("picture.png", 1);
        ASSERT_NE(s, nullptr);
        jgraphics_surface_destroy(s);
        EXPECT_EQ(jgraphics_image_surface_create_from_file("picture.png", 3), nullptr);

        EXPECT_FALSE(host.load_class("print")) << "modules come from the search path only";
        // A refused load must leave no class entry behind.
        EXPECT_EQ(host.class_info("print"), nullptr);
        host.add_search_path(root / "files");
        EXPECT_TRUE(host.load_class("print")) << "the same module file from the search path";
        host.close();
        EXPECT_TRUE(host.violations().empty());
    }
    // The host's block has ended by now, so the folders are removed only after the host using them
    // is gone.
    fs::remove_all(root);
}

}  // namespace
