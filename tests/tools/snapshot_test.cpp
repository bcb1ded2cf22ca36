// The snapshot: a PNG of the view at the end of the run, sized by the
// patcher's window (or to hold every box); what the run did (the slider's
// value, the pointer hidden, outside or with an image) changes the
// picture, and so do presentation, hidden boxes and cords.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

#include "scene_cairo.h"
#include "tools/tool_run.h"

namespace {

// SOURCE_DIR is joined to the path by literal concatenation, so the build has to define it as a
// string literal. The tests below that use this patch rely on its layout, such as the 320 by 240
// window and where the slider stands.
const std::string patch = SOURCE_DIR "/examples/layer_over_slider.maxpat";

// The defaults double as the answer for bytes that are not a PNG: no signature and a size of 0 by
// 0, which matches no expected size.
struct Png {
    bool signature = false;
    uint32_t width = 0;
    uint32_t height = 0;
};

Png png_header(const std::string& bytes) {
    Png png;
    // A PNG opens with 8 signature bytes, then a 4 byte chunk length, the name IHDR at 12, the
    // width at 16 and the height at 20, so 24 bytes are the least that hold both sizes. The length
    // is tested first because compare(12, ...) throws when the string is shorter than that.
    png.signature = bytes.size() >= 24 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 && bytes.compare(12, 4, "IHDR") == 0;
    if (png.signature) {
        // PNG numbers are big-endian: the bytes 00 00 02 80 build up as 0, 0, 2 and then 2 * 256 +
        // 128 = 640. The cast to unsigned char matters where char is signed, since 0x80 would
        // otherwise widen to 0xFFFFFF80 and overwrite the higher bytes.
        const auto be32 = [&](size_t at) {
            uint32_t v = 0;
            for (size_t i = 0; i < 4; ++i) {
                v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
            }
            return v;
        };
        png.width = be32(16);
        png.height = be32(20);
    }
    return png;
}

// Runs the example patch with the script and returns the picture's bytes. The name serves for both
// the script and the PNG, so two calls sharing a directory need different names to keep both
// pictures. The PNG also stays in the directory as name.png, where the slider test opens it again
// for its pixels.
std::string snapshot_of(const tool::ScratchDir& dir, const std::string& name, const std::string& script) {
    const auto events = dir.write(name + ".txt", script).string();
    const auto png = dir.file(name + ".png").string();
    const auto r = tool::run({"run", patch, "--events", events, "--snapshot", png});
    // An ASSERT here would not compile, because it returns without a value and this function
    // returns a string. A failed run is therefore recorded and the reading still goes ahead.
    EXPECT_EQ(r.status, 0) << r.err;
    return tool::read_file(png);
}

TEST(Snapshot, IsAPngOfThePatchersWindowAtTwiceItsScale) {
    tool::ScratchDir dir;
    const auto png = png_header(snapshot_of(dir, "plain", ""));
    // Stops here when there is no PNG, since the sizes would then be 0 and the checks below would
    // only repeat the failure.
    ASSERT_TRUE(png.signature);
    // The patcher's "rect" is 320 by 240.
    EXPECT_EQ(png.width, 2u * 320u);
    EXPECT_EQ(png.height, 2u * 240u);

    // Without one: room for every box, a margin of 20 around, never under 240 by 160.
    const auto patch_path = dir.write("norect.maxpat", R"({"patcher": {"boxes": [
        {"box": {"id": "obj-1", "maxclass": "slider", "patching_rect": [10.0, 20.0, 300.0, 30.0]}},
        {"box": {"id": "obj-2", "maxclass": "slider", "patching_rect": [10.0, 60.0, 20.0, 140.0]}}]}})");
    // No script is passed this time: the size depends on the boxes alone, so the run needs no
    // steps.
    const auto out = dir.file("norect.png").string();
    ASSERT_EQ(tool::run({"run", patch_path.string(), "--snapshot", out}).status, 0);
    const auto extent = png_header(tool::read_file(out));
    // The first box reaches furthest right, 10 + 300 = 310, and the second furthest down, 60 + 140
    // = 200. With the margin of 20 that makes 330 by 220, both above the minimum, so it is the
    // boxes that decide the size here.
    EXPECT_EQ(extent.width, 2u * 330u);
    EXPECT_EQ(extent.height, 2u * 220u);
}

TEST(Snapshot, TheSameRunGivesTheSamePicture) {
    tool::ScratchDir dir;
    // The files are compared byte for byte, not pixel by pixel, so anything that varies from run
    // to run, even outside the image data, would fail this.
    EXPECT_EQ(snapshot_of(dir, "first", "move 100 72\nsend slider1 50\n"),
              snapshot_of(dir, "second", "move 100 72\nsend slider1 50\n"));
}

// What a person would call the colour at a point of the view (the picture
// is drawn at twice the view's scale).
std::string colour_at(const std::string& png_path, double x, double y) {
    // cairo returns a surface even when the file cannot be loaded, and only its status tells. That
    // is why the failure path still destroys it, and why the caller gets a word that matches no
    // expected colour.
    cairo_surface_t* image = cairo_image_surface_create_from_png(png_path.c_str());
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return "unreadable";
    }
    // View units become pixels by doubling and cutting off the fraction: x 121.5 is pixel 243.
    // Half units can thus name either pixel of a pair.
    const int px = static_cast<int>(x * 2);
    const int py = static_cast<int>(y * 2);
    std::string name = "outside";
    // A point past the right or bottom edge reads as "outside" instead of reaching beyond the
    // pixel data. Only those two edges are tested, so callers pass coordinates of 0 or more.
    if (px < cairo_image_surface_get_width(image) && py < cairo_image_surface_get_height(image)) {
        // Rows are a stride apart, which cairo may make longer than 4 bytes times the width, so
        // the width cannot be used to step from row to row.
        const unsigned char* row = cairo_image_surface_get_data(image) + py * cairo_image_surface_get_stride(image);
        uint32_t argb = 0;
        // cairo keeps a pixel as one 32 bit number in the machine's byte order, with red, green
        // and blue below the top byte. Copying it whole and shifting gives the same channels on
        // any machine, which picking single bytes would not.
        std::memcpy(&argb, row + 4 * px, 4);
        const double r = ((argb >> 16) & 0xFF) / 255.0;
        const double g = ((argb >> 8) & 0xFF) / 255.0;
        const double b = (argb & 0xFF) / 255.0;
        // The first match wins, so the order is part of the meaning. Black also passes the test
        // for ink and has to come before it; white passes both canvas and box, so canvas comes
        // first. A grey of 0.9 in each channel fails canvas at 0.95 and is named box, while 0.97
        // is canvas. Purple precedes blue because a strong violet can satisfy both.
        name = (r < 0.15 && g < 0.15 && b < 0.15)     ? "black"
               : (r > 0.7 && g < 0.3 && b < 0.3)      ? "red"
               : (b > g + 0.1 && r > g + 0.05)        ? "purple"
               : (b > r + 0.3)                        ? "blue"
               : (r < 0.5 && g < 0.5 && b < 0.5)      ? "ink"
               : (r > 0.95 && g > 0.95)               ? "canvas"
               : (r > 0.8 && g > 0.8 && b > 0.8)  ? "box"
                                                  : "other";
    }
    cairo_surface_destroy(image);
    return name;
}

TEST(Snapshot, TheSliderIsFilledToItsValueAndThePointerDrawnUnlessHidden) {
    struct Case {
        const char* name;
        const char* script;
        double x, y;
        const char* colour;
    };
    // The slider spans x 40 to 200 at y 60 to 84, filled from its left
    // edge; the pointer's arrow points up-left from where it is.
    const Case cases[] = {
        {"a value of 100 fills most of the slider", "send slider1 100\n", 150, 78, "blue"},
        {"but not all of it", "send slider1 100\n", 180, 78, "box"},
        {"a value of 0 fills nothing", "send slider1 0\n", 50, 78, "box"},
        {"the full range fills it to the end", "send slider1 127\n", 196, 78, "blue"},
        {"the pointer where the move left it", "move 120 30\n", 121.5, 35, "black"},
        {"nothing there without it", "move 150 30\n", 121.5, 35, "canvas"},
        {"hidden, it is not drawn", "move 120 30\nsend layer hidecursor\n", 121.5, 35, "canvas"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh directory for each case means the picture read below can only come from this
        // case's run, although each is called case.png.
        tool::ScratchDir dir;
        snapshot_of(dir, "case", c.script);
        EXPECT_EQ(colour_at(dir.file("case.png").string(), c.x, c.y), c.colour);
    }
}

// Each feature is paired with a point where it must not show: beside the cord, outside the
// presentation, or the same pointer position without the image. A picture that is one colour
// throughout therefore cannot pass.
TEST(Snapshot, ShowsPresentationCordsAndThePointersFormAsAPersonWould) {
    const std::string layers = SOURCE_DIR "/tests/tools/patches/layers.maxpat";
    struct Case {
        const char* name;
        // This member hides the file's own patch constant only inside Case. In the table below,
        // patch still means the example with the slider and its layer.
        std::string patch;
        std::vector<std::string> options;
        const char* script;
        double x, y;
        const char* colour;
    };
    // With its hot spot at 3, 4 and the pointer at 120, 72, the image's top left falls at 117, 68.
    // The red point 130, 82 is then 13, 14 into the image, and the clear corner 118, 69 is 1, 1
    // into it. The move to 400 lies beyond the window's width of 320, so its marker is looked for
    // at 316, just inside the right edge and at the pointer's own height.
    const Case cases[] = {
        {"a box that is not hidden is drawn", layers, {}, "", 260, 50, "box"},
        {"a hidden box is left out", layers, {}, "", 215, 15, "canvas"},
        {"a cord from outlet to inlet", layers, {}, "", 224, 186, "ink"},
        {"beside the cord, nothing", layers, {}, "", 236, 186, "canvas"},
        {"in presentation a box stands at its presentation rectangle", layers, {"--presentation"}, "", 40, 40, "box"},
        {"and a box not in the presentation is left out", layers, {"--presentation"}, "", 250, 50, "canvas"},
        {"the patcher may open in presentation", SOURCE_DIR "/tests/tools/patches/presented.maxpat", {}, "", 104, 139,
         "box"},
        // The dot: a red disc ringed in white on a clear square, hot spot 3 4.
        {"an image cursor is drawn as its own picture at its hot spot", patch, {},
         "move 120 72\nsend layer cursor cursor_dot.png 3 4\n", 130, 82, "red"},
        {"and its clear corner shows the box below", patch, {}, "move 120 72\nsend layer cursor cursor_dot.png 3 4\n",
         118, 69, "box"},
        {"where the standard arrow leaves the box", patch, {}, "move 120 72\n", 130, 82, "box"},
        {"a pointer outside the view is marked at the nearest edge", patch, {}, "move 400 72\n", 316, 72, "red"},
        {"and not while it is inside", patch, {}, "move 300 72\n", 316, 72, "canvas"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tool::ScratchDir dir;
        const auto events = dir.write("s.txt", c.script).string();
        const auto png = dir.file("case.png").string();
        std::vector<std::string> args = {"run", c.patch, "--events", events, "--snapshot", png};
        // A case's own options follow the common ones, so an empty list leaves a plain run of the
        // patch.
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto r = tool::run(args);
        // Leaves the whole test at the first run that fails, so the cases after it are not tried.
        // The colour below is read only from a run that reported success.
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(colour_at(png, c.x, c.y), c.colour);
    }
}

TEST(Snapshot, FilesThatCannotBeWrittenFailTheRun) {
    tool::ScratchDir dir;
    // The path lies inside the scratch directory, where nothing has made these folders, so opening
    // the file for writing fails whatever the machine holds elsewhere. The extension is added
    // later, letting one prefix serve both outputs.
    const std::string nowhere = dir.file("no/such/folder/out").string();
    const auto snap = tool::run({"run", patch, "--snapshot", nowhere + ".png"});
    EXPECT_EQ(snap.status, 1);
    // The whole of the error output is compared, so no other warning may appear beside the
    // message. It ends with the system's own text for a missing path.
    EXPECT_EQ(snap.err, nowhere + ".png: cannot write the snapshot: No such file or directory\n");
    const auto save = tool::run({"run", patch, "--save", nowhere + ".maxpat"});
    EXPECT_EQ(save.status, 1);
    EXPECT_EQ(save.err, nowhere + ".maxpat: cannot write the patch: No such file or directory\n");
}

}  // namespace

namespace {

// The script opens the subpatcher as view 1, fills its slider and then turns input back to view 0.
// The view pictured therefore has to come from the option, not from the view last chosen for
// input.
TEST(Snapshot, PicturesAnyOpenViewWithItsOwnPatcher) {
    const std::string views = SOURCE_DIR "/tests/tools/patches/subpatcher_views.maxpat";
    tool::ScratchDir dir;
    const auto events = dir.write("s.txt", "openview sub\nsend sub/fader 127\nview 0\n").string();
    // The patch and the script are the same each time and only the view number differs, so a
    // difference between the pictures comes from the view asked for.
    const auto run_with = [&](const char* view, const std::string& png) {
        return tool::run({"run", views, "--events", events, "--snapshot", png, "--snapshot-view", view});
    };
    const auto inner = dir.file("inner.png").string();
    const auto first = run_with("1", inner);
    ASSERT_EQ(first.status, 0) << first.err;
    // The subpatcher's window is 160 by 120; its slider is full.
    const auto size = png_header(tool::read_file(inner));
    EXPECT_EQ(size.width, 2u * 160u);
    EXPECT_EQ(size.height, 2u * 120u);
    // The same point, 50, 20, is read in both views: blue from the full slider here, and the plain
    // fill of a box in the top view further down. Mixing up the two views would fail both checks.
    EXPECT_EQ(colour_at(inner, 50, 20), "blue");

    const auto top = dir.file("top.png").string();
    ASSERT_EQ(run_with("0", top).status, 0);
    EXPECT_EQ(png_header(tool::read_file(top)).width, 2u * 300u);
    EXPECT_EQ(colour_at(top, 50, 20), "box");

    // Views 0 and 1 are open, so 2 is the first number that names none. The run itself goes
    // through, and the missing view still has to turn its status into 1.
    const auto none = run_with("2", dir.file("none.png").string());
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, dir.file("none.png").string() + ": view 2 is not open at the end of the run (2 open, numbered from 0)\n");
}

}  // namespace

namespace {

TEST(Snapshot, DrawsABpatchersContentsInItsBoxFromItsOffsetClippedToTheBox) {
    // The bpatcher stands at 100, 20 (80 by 40) and shows its patcher from
    // 10, 5: the slider inside, at 10, 10 (100 by 20), lies at 100, 25 to
    // 200, 45 in the view, and is cut at the box's right edge, 180.
    const std::string bpatcher = SOURCE_DIR "/tests/tools/patches/bpatcher_view.maxpat";
    struct Case {
        const char* name;
        double x, y;
        const char* colour;
    };
    // A point in the view maps inside by taking off the box's corner and adding the offset. 103,
    // 35 becomes 13, 20, within the slider; without the offset the slider would begin at 110 and
    // this point would be empty. 190, 35 becomes 100, 20, still on the slider, so only the
    // clipping can leave it canvas. 150, 52 becomes 60, 37, below the slider's bottom at 30.
    const Case cases[] = {
        {"the slider inside, full", 150, 35, "blue"},
        {"near its left end, moved by the offset", 103, 35, "blue"},
        {"past the box's edge, cut", 190, 35, "canvas"},
        {"inside the box, below the slider", 150, 52, "canvas"},
    };
    tool::ScratchDir dir;
    const auto png = dir.file("b.png").string();
    const auto r = tool::run({"run", bpatcher, "--events", dir.write("s.txt", "send bp/inside 127\n").string(),
                              "--snapshot", png});
    // One run serves all the cases, as they differ only in the point they look at.
    ASSERT_EQ(r.status, 0) << r.err;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(colour_at(png, c.x, c.y), c.colour);
    }
}

}  // namespace

namespace {

// A rectangle in view units, not pixels; ink_rows does the doubling.
struct Part {
    double x, y, width, height;
};

// The dark pixels of a part of the view, row by row ('#' ink, '.' not),
// from a picture at twice the view's scale: enough to tell where text is.
std::vector<std::string> ink_rows(const std::string& png_path, Part part) {
    // Stays empty when the picture cannot be read, which inked_rows counts as 0. A test that
    // expects no ink must therefore first make sure that the run succeeded.
    std::vector<std::string> rows;
    cairo_surface_t* image = cairo_image_surface_create_from_png(png_path.c_str());
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
        const int width = cairo_image_surface_get_width(image);
        const int height = cairo_image_surface_get_height(image);
        // Each view unit gives two rows and two columns, so a part 9 high yields 18 strings. A
        // part that reaches past the picture is cut at its edge and gives fewer or shorter rows.
        for (int py = int(part.y * 2); py < int((part.y + part.height) * 2) && py < height; ++py) {
            std::string row;
            const unsigned char* line = cairo_image_surface_get_data(image) + py * cairo_image_surface_get_stride(image);
            for (int px = int(part.x * 2); px < int((part.x + part.width) * 2) && px < width; ++px) {
                uint32_t argb = 0;
                std::memcpy(&argb, line + 4 * px, 4);
                // The mean of the three channels, with a limit high enough that the grey edges of
                // smoothed letters count as ink: a grey of 128 gives 0.50 and is ink, one of 200
                // gives 0.78 and is not.
                const double light = (((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF)) / (3 * 255.0);
                row += light < 0.75 ? '#' : '.';
            }
            rows.push_back(row);
        }
    }
    cairo_surface_destroy(image);
    return rows;
}

// Counts the rows holding at least one dark pixel, so it measures how tall the ink stands, in
// pixels, and not how much of it there is.
size_t inked_rows(const std::vector<std::string>& rows) {
    return size_t(std::count_if(rows.begin(), rows.end(), [](const std::string& r) {
        return r.find('#') != std::string::npos;
    }));
}

// Text as written: comments and message boxes wrap at their width and keep
// their newlines, and text in Japanese, Chinese or Korean is drawn in a
// font that has it. A line of text is about 12 units high, its first line
// 2 below the box's top.
TEST(Snapshot, TextWrapsAtTheBoxesWidthKeepsItsNewlinesAndDrawsEveryScript) {
    tool::ScratchDir dir;
    // In a raw string the \n in "one\ntwo" stays a backslash and an n. The JSON parser turns it
    // into the newline that the first case depends on.
    const auto patch_path = dir.write("text.maxpat", R"({"patcher": {"rect": [0, 0, 400, 400], "boxes": [
        {"box": {"id": "obj-1", "maxclass": "comment", "text": "one\ntwo", "patching_rect": [20, 20, 200, 40]}},
        {"box": {"id": "obj-2", "maxclass": "comment", "text": "one two", "patching_rect": [20, 80, 200, 40]}},
        {"box": {"id": "obj-3", "maxclass": "comment", "text": "many words wrapping", "patching_rect": [20, 140, 50, 60]}},
        {"box": {"id": "obj-4", "maxclass": "message", "text": "alpha beta gamma", "patching_rect": [20, 220, 50, 60]}},
        {"box": {"id": "obj-5", "maxclass": "message", "text": "alpha beta gamma", "patching_rect": [20, 300, 200, 60]}},
        {"box": {"id": "obj-6", "maxclass": "comment", "text": "一", "patching_rect": [250, 20, 60, 30]}},
        {"box": {"id": "obj-7", "maxclass": "comment", "text": "日本語", "patching_rect": [250, 80, 60, 30]}},
        {"box": {"id": "obj-8", "maxclass": "comment", "text": "中文字", "patching_rect": [250, 140, 60, 30]}},
        {"box": {"id": "obj-9", "maxclass": "comment", "text": "한국어", "patching_rect": [250, 200, 60, 30]}}]}})");
    const auto png = dir.file("text.png").string();
    const auto r = tool::run({"run", patch_path.string(), "--snapshot", png});
    ASSERT_EQ(r.status, 0) << r.err;

    // Inside each box, clear of its edges: the first line, and the second.
    const auto first_line = [&](double x, double y) { return inked_rows(ink_rows(png, {x + 3, y + 3, 40, 9})); };
    const auto second_line = [&](double x, double y) { return inked_rows(ink_rows(png, {x + 3, y + 16, 40, 9})); };
    struct Case {
        const char* name;
        double x, y;
        bool second;
    };
    const Case cases[] = {
        {"a newline starts a second line", 20, 20, true},
        {"without one the text stays on one line", 20, 80, false},
        {"a comment wider than its box wraps", 20, 140, true},
        {"and so does a message box", 20, 220, true},
        {"a message box wide enough keeps one line", 20, 300, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this check a box that drew no text at all would pass the cases that expect no
        // second line.
        EXPECT_GT(first_line(c.x, c.y), 0u);
        EXPECT_EQ(second_line(c.x, c.y) > 0, c.second);
    }

    // A font that has the characters draws them; without one each would be
    // the same empty frame as tall as the line. One stroke across stays thin.
    const auto one = inked_rows(ink_rows(png, {253, 22, 20, 14}));
    EXPECT_GT(one, 0u);
    // The character is a single level stroke. The window is 28 pixel rows high, and a stroke may
    // fill at most 5 of them, where a frame standing in for a missing character would reach over
    // many more.
    EXPECT_LE(one, 5u);
    const auto japanese = ink_rows(png, {253, 82, 40, 14});
    const auto chinese = ink_rows(png, {253, 142, 40, 14});
    const auto korean = ink_rows(png, {253, 202, 40, 14});
    // More than 10 pixel rows, over 5 view units, is taller than a thin stroke or a row of dots
    // would reach.
    EXPECT_GT(inked_rows(japanese), 10u);
    EXPECT_GT(inked_rows(korean), 10u);
    // Missing characters would give three equal frames in both texts, so the two pictures would be
    // the same. Both windows sit at the same offset in their boxes, which makes the rows
    // comparable.
    EXPECT_NE(japanese, chinese);
}

}  // namespace

// The picture names no class: a box shows what its class painted, and a
// class that paints nothing leaves its box empty, outlined and named.
TEST(Snapshot, ABoxShowsWhatItsClassPaintsAndNothingWithoutAPaintMethod) {
    tool::ScratchDir dir;
    // The boxes have the same size and stand on the same row, so what differs between them comes
    // from their classes.
    const auto patch_path = dir.write("painted.maxpat", R"({"patcher": {"rect": [0, 0, 300, 200], "boxes": [
        {"box": {"id": "obj-1", "maxclass": "inert", "patching_rect": [20, 40, 100, 40]}},
        {"box": {"id": "obj-2", "maxclass": "recorder", "patching_rect": [160, 40, 100, 40]}}]}})");
    const auto png = dir.file("painted.png").string();
    ASSERT_EQ(tool::run({"run", patch_path.string(), "--snapshot", png}).status, 0);
    // The middle of the box that paints nothing shows the canvas through it, while the one that
    // paints shows its own fill at the matching point, 210, 70.
    EXPECT_EQ(colour_at(png, 70, 70), "canvas");
    EXPECT_NE(colour_at(png, 21, 60), "canvas");  // the outline
    EXPECT_GT(inked_rows(ink_rows(png, {20, 26, 40, 12})), 0u);  // its name above it
    EXPECT_EQ(colour_at(png, 210, 70), "box");
    EXPECT_GT(inked_rows(ink_rows(png, {163, 43, 40, 10})), 0u);  // the name it paints
    // The strip above the second box stays clean: the name goes above a box only when its class
    // paints nothing, or it would be shown twice.
    EXPECT_EQ(inked_rows(ink_rows(png, {160, 26, 40, 12})), 0u);
}

// The drawing calls a class makes, drawn again: each shape lands where its
// arguments put it, in the box's own coordinates, and nowhere else.
namespace {

using headless::PaintOp;
using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Kind = PaintOp::Kind;

// Values not given keep the defaults of PaintOp. The copy does not check the length, so a list
// must fit the values array; the longest one used here has six, for the rounded rectangle.
PaintOp op(PaintOp::Kind kind, std::initializer_list<double> values = {}) {
    PaintOp o;
    o.kind = kind;
    std::copy(values.begin(), values.end(), o.values);
    return o;
}

// These pictures are drawn at a scale of one, so a unit here is a single pixel, unlike in the
// snapshots above. Negative positions, or ones beyond 80, name points outside the box.
struct Spot {
    double x, y;  // in the box
    bool inked;
};

// The box stands at 10, 10 (80 by 80) in a white picture of 100 by 100.
std::vector<bool> inked_at(const std::vector<PaintOp>& ops, const std::vector<Spot>& spots) {
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 100), cairo_surface_destroy);
    cairo_t* cr = cairo_create(surface.get());
    // A new ARGB32 surface starts with every byte 0, which the green test below would take for
    // ink. Painting it white first makes only what the calls draw count.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    std::vector<runner::scene::Op> drawn;
    // The same two stages in order: the class's calls are first turned into scene operations
    // placed in the box, then those are drawn with cairo. A wrong spot can come from either.
    runner::scene::add_class_calls(drawn, {10, 10, 80, 80}, ops);
    runner::paint_ops(cr, drawn);
    cairo_destroy(cr);
    // cairo may still hold back drawing, and asks for a flush before the pixels are read directly.
    cairo_surface_flush(surface.get());
    std::vector<bool> inked;
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (const Spot& s : spots) {
        uint32_t argb = 0;
        // Adds the box's corner at 10, 10: the spot 40, 5 is pixel 50, 15. Nothing checks the
        // bounds, so a spot has to lie from -10 up to, but not including, 90 in both directions.
        std::memcpy(&argb, data + int(10 + s.y) * stride + 4 * int(10 + s.x), 4);
        // One channel is enough because the cases draw only in black and white. Below 128 means
        // the pixel is more than half black.
        inked.push_back(((argb >> 8) & 0xFF) < 128);
    }
    return inked;
}

TEST(Snapshot, ALineAnArcAnEllipseAndAPathShowWhereTheirArgumentsPutThem) {
    const PaintOp black = op(Kind::colour, {0, 0, 0, 1});
    const PaintOp wide = op(Kind::line_width, {3});
    constexpr double pi = std::numbers::pi;
    struct Case {
        const char* name;
        std::vector<PaintOp> ops;
        std::vector<Spot> spots;
    };
    // The y axis points down, so the arc from 0 to pi / 2 about 40, 40 runs from 70, 40 to 40, 70
    // and passes 40 + 30 * 0.707, about 61, on both axes. With fill_preserve, the white fill keeps
    // the path, and the black stroke then inks its edge at x 20 but not the middle. In the last
    // case an error would stay with the cairo context and silence later calls, so the rectangle
    // still filling shows that the bad calls did no lasting harm.
    const Case cases[] = {
        {"a line from its first point to its last",
         {black, wide, op(Kind::move_to, {5, 5}), op(Kind::line_to, {75, 5}), op(Kind::stroke)},
         {{40, 5, true}, {6, 5, true}, {40, 20, false}, {78, 5, false}}},
        {"an arc from its first angle to its last, clockwise as seen",
         {black, wide, op(Kind::arc, {40, 40, 30, 0, pi / 2}), op(Kind::stroke)},
         {{70, 40, true}, {40, 70, true}, {61, 61, true}, {10, 40, false}, {40, 10, false}, {40, 40, false}}},
        {"an ellipse filling its rectangle",
         {black, op(Kind::ellipse, {10, 20, 60, 20}), op(Kind::fill)},
         {{40, 30, true}, {12, 30, true}, {40, 15, false}, {40, 45, false}, {11, 21, false}}},
        {"a rounded rectangle, its corners cut",
         {black, op(Kind::rounded_rectangle, {10, 10, 60, 60, 30, 30}), op(Kind::fill)},
         {{40, 40, true}, {40, 11, true}, {11, 40, true}, {11, 11, false}, {69, 69, false}}},
        {"a closed path, filled",
         {black, op(Kind::move_to, {10, 10}), op(Kind::line_to, {70, 10}), op(Kind::line_to, {10, 70}),
          op(Kind::close_path), op(Kind::fill)},
         {{20, 20, true}, {60, 60, false}}},
        {"a path kept by fill_preserve is stroked too",
         {op(Kind::colour, {1, 1, 1, 1}), op(Kind::rectangle, {20, 20, 40, 40}), op(Kind::fill_preserve), black,
          wide, op(Kind::stroke)},
         {{20, 40, true}, {40, 40, false}}},
        {"what leaves the box is cut at its edge",
         {black, wide, op(Kind::move_to, {-8, 40}), op(Kind::line_to, {88, 40}), op(Kind::stroke)},
         {{0, 40, true}, {79, 40, true}, {-5, 40, false}, {85, 40, false}}},
        {"a call cairo cannot take costs only itself",
         {black, op(Kind::ellipse, {10, 10, 0, 20}), op(Kind::arc, {40, 40, std::nan(""), 0, 1}),
          op(Kind::line_width, {-1}), op(Kind::rectangle, {30, 30, 20, 20}), op(Kind::fill)},
         {{40, 40, true}, {20, 20, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<bool> inked = inked_at(c.ops, c.spots);
        // inked_at gives one answer for each spot in the order given, so the same index belongs to
        // both lists.
        for (size_t i = 0; i < c.spots.size(); ++i) {
            EXPECT_EQ(inked[i], c.spots[i].inked) << "at " << c.spots[i].x << ", " << c.spots[i].y;
        }
    }
}

// An image of two pixels, black then white: the part its source names,
// scaled into its destination.
TEST(Snapshot, AnImageShowsThePartItsSourceNamesScaledIntoItsDestination) {
    const auto image = [](std::initializer_list<double> source, std::initializer_list<double> destination,
                          size_t bytes = 8) {
        // The destination travels in the operation's ordinary values, as a rectangle's would,
        // while the source has a field of its own.
        PaintOp o = op(Kind::image, destination);
        std::copy(source.begin(), source.end(), o.source);
        o.image_width = 2;
        o.image_height = 1;
        std::vector<unsigned char> rgba = {0, 0, 0, 255, 255, 255, 255, 255};
        // The default of 8 bytes is two pixels of four. With 4 only the black pixel is left while
        // the width still says 2, which makes the mismatch the last case needs.
        rgba.resize(bytes);
        o.pixels = std::make_shared<const std::vector<unsigned char>>(rgba);
        return o;
    };
    struct Case {
        const char* name;
        std::vector<PaintOp> ops;
        std::vector<Spot> spots;
    };
    // Stretched to 80 wide, each pixel covers 40, so 38 and 42 stand on either side of the border
    // and the scaling may not smear across it. With one pixel as the source, 21 and 58 lie close
    // to the edges of the destination, 20 to 60, and must still be solid: its neighbour in the
    // image may not bleed in. The last case draws a rectangle afterwards to show that drawing goes
    // on.
    const Case cases[] = {
        {"the whole image stretched", {image({0, 0, 2, 1}, {0, 0, 80, 40})},
         {{10, 20, true}, {38, 20, true}, {42, 20, false}, {10, 50, false}}},
        {"its black pixel alone, filling the destination", {image({0, 0, 1, 1}, {20, 20, 40, 40})},
         {{21, 21, true}, {58, 58, true}, {62, 62, false}, {18, 18, false}}},
        {"its white pixel alone", {image({1, 0, 1, 1}, {20, 20, 40, 40})}, {{40, 40, false}}},
        {"pixels that do not fill the image cost only themselves",
         {image({0, 0, 2, 1}, {0, 0, 80, 40}, 4), op(Kind::colour, {0, 0, 0, 1}),
          op(Kind::rectangle, {60, 60, 10, 10}), op(Kind::fill)},
         {{10, 20, false}, {65, 65, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<bool> inked = inked_at(c.ops, c.spots);
        for (size_t i = 0; i < c.spots.size(); ++i) {
            EXPECT_EQ(inked[i], c.spots[i].inked) << "at " << c.spots[i].x << ", " << c.spots[i].y;
        }
    }
}

}  // namespace

// The controls draw themselves as a person knows them: the number box's
// triangle, the toggle's X when on, the button's ring, the text button
// filled when on.
namespace {

TEST(Snapshot, TheControlsDrawThemselves) {
    tool::ScratchDir dir;
    // The script reaches only the boxes with a varname, "on" and "tb". The second toggle and the
    // second text button get no message and show the same control switched off.
    const auto patch_path = dir.write("controls.maxpat", R"({"patcher": {"rect": [0, 0, 320, 120], "boxes": [
        {"box": {"id": "obj-1", "maxclass": "number", "patching_rect": [20, 20, 60, 24]}},
        {"box": {"id": "obj-2", "maxclass": "toggle", "varname": "on", "patching_rect": [100, 20, 24, 24]}},
        {"box": {"id": "obj-3", "maxclass": "toggle", "patching_rect": [140, 20, 24, 24]}},
        {"box": {"id": "obj-4", "maxclass": "button", "patching_rect": [180, 20, 24, 24]}},
        {"box": {"id": "obj-5", "maxclass": "textbutton", "varname": "tb", "mode": 1, "patching_rect": [220, 20, 80, 24]}},
        {"box": {"id": "obj-6", "maxclass": "textbutton", "mode": 1, "patching_rect": [220, 60, 80, 24]}}]}})");
    const auto png = dir.file("controls.png").string();
    const auto r = tool::run({"run", patch_path.string(), "--events",
                              dir.write("s.txt", "send on 1\nsend tb 1\n").string(), "--snapshot", png});
    ASSERT_EQ(r.status, 0) << r.err;
    struct Case {
        const char* name;
        double x, y;
        bool box;  // the box's plain fill there
    };
    // The points follow from the boxes: the toggles' middles are 100 + 12 and 140 + 12, the
    // button's is 180 + 12, and its ring is looked for 4 below its top. The text buttons are read
    // at 290, near the right end and away from the middle.
    const Case cases[] = {
        {"the number's triangle", 25, 32, false},
        {"beside it, nothing", 25, 40, true},
        {"a toggle that is on crosses its middle", 112, 32, false},
        {"one that is off leaves it", 152, 32, true},
        {"the button's ring at its top", 192, 24, false},
        {"and its middle empty", 192, 32, true},
        {"a text button that is on, filled", 290, 32, false},
        {"one that is off, not", 290, 72, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Anything but the plain fill counts as drawn, so a change of a control's colours does not
        // fail the table. Only the text button's blue is fixed, in the check after the loop.
        EXPECT_EQ(colour_at(png, c.x, c.y) == "box", c.box) << colour_at(png, c.x, c.y);
    }
    EXPECT_EQ(colour_at(png, 290, 32), "blue");
    // The number's value, right of the triangle.
    EXPECT_GT(inked_rows(ink_rows(png, {34, 23, 20, 16})), 0u);
}

}  // namespace
