// The moving picture of a run: a frame for each step that changes what a
// person sees, each with its step as a caption, as a GIF and as PNG files;
// the example's stays small enough for a README.
#include <gtest/gtest.h>

#include <cairo.h>
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "tools/tool_run.h"

namespace {

const std::string patch = SOURCE_DIR "/examples/layer_over_slider.maxpat";
const std::string script = SOURCE_DIR "/examples/layer_over_slider.txt";

// What the tests need to know of a GIF. The defaults double as the answer for a file that can't be
// read: no size, no frames, and loops at -1, which stays distinct from a stored count of 0.
struct Gif {
    int width = 0;
    int height = 0;
    int frames = 0;
    int loops = -1;  // the NETSCAPE2.0 count; 0 plays for ever
    // In hundredths of a second, in frame order. An image without a graphics control block adds
    // nothing, so this can be shorter than the frame count.
    std::vector<int> delays;
};

Gif read_gif(const std::filesystem::path& path) {
    Gif gif;
    int error = 0;
    GifFileType* file = DGifOpenFileName(path.c_str(), &error);
    // The null test comes first, so DGifSlurp is never handed a file that failed to open. Slurping
    // reads the whole file, which fills the image count and saved images used below.
    if (file == nullptr || DGifSlurp(file) == GIF_ERROR) {
        if (file != nullptr) {
            DGifCloseFile(file, &error);
        }
        return gif;
    }
    gif.width = file->SWidth;
    gif.height = file->SHeight;
    gif.frames = file->ImageCount;
    for (int i = 0; i < file->ImageCount; ++i) {
        GraphicsControlBlock control{};
        if (DGifSavedExtensionToGCB(file, i, &control) == GIF_OK) {
            gif.delays.push_back(control.DelayTime);
        }
        const SavedImage& image = file->SavedImages[i];
        // The loop count spans two neighbouring blocks, the 11-byte name and then 3 bytes of data,
        // so the scan stops one short of the end to keep e + 1 in range.
        for (int e = 0; e + 1 < image.ExtensionBlockCount; ++e) {
            const ExtensionBlock& block = image.ExtensionBlocks[e];
            if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
                std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0 && image.ExtensionBlocks[e + 1].ByteCount == 3) {
                // The count is stored low byte first after a leading byte: data of 1, 44, 1 gives
                // 44 | (1 << 8) = 300.
                gif.loops = image.ExtensionBlocks[e + 1].Bytes[1] | (image.ExtensionBlocks[e + 1].Bytes[2] << 8);
            }
        }
    }
    DGifCloseFile(file, &error);
    return gif;
}

std::vector<std::filesystem::path> frames_in(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> frames;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        frames.push_back(entry.path());
    }
    // A directory is walked in no promised order. Sorting by path puts neighbouring frames side by
    // side, provided their names sort in step order; "10" would come before "2".
    std::sort(frames.begin(), frames.end());
    return frames;
}

bool same_pixels(const std::filesystem::path& a, const std::filesystem::path& b) {
    cairo_surface_t* x = cairo_image_surface_create_from_png(a.c_str());
    cairo_surface_t* y = cairo_image_surface_create_from_png(b.c_str());
    const size_t bytes = static_cast<size_t>(cairo_image_surface_get_stride(x)) * cairo_image_surface_get_height(x);
    // The byte count comes from the first picture alone, so width and height must match before
    // memcmp reads that many bytes from both.
    const bool same = cairo_image_surface_get_width(x) == cairo_image_surface_get_width(y) &&
                      cairo_image_surface_get_height(x) == cairo_image_surface_get_height(y) &&
                      std::memcmp(cairo_image_surface_get_data(x), cairo_image_surface_get_data(y), bytes) == 0;
    cairo_surface_destroy(x);
    cairo_surface_destroy(y);
    return same;
}

TEST(Animation, TheExampleGivesAFrameForEachVisibleChangeInAFileUnderOneMegabyte) {
    tool::ScratchDir dir;
    std::filesystem::create_directory(dir.file("frames"));
    const auto r = tool::run({"run", patch, "--events", script, "--trace", "none", "--animate", dir.file("run.gif").string(),
                              "--snapshot-each", dir.file("frames").string()});
    // Everything below reads what this run wrote, so a failed run ends the test here and shows its
    // error text.
    ASSERT_EQ(r.status, 0) << r.err;

    const auto size = std::filesystem::file_size(dir.file("run.gif"));
    EXPECT_LT(size, 1'000'000u);
    const Gif gif = read_gif(dir.file("run.gif"));
    const auto frames = frames_in(dir.file("frames"));
    // The opened patch, then only the steps a person could see: the
    // script's commands that change nothing on screen (draghide on,
    // targetinfo) give none.
    int steps = 0;
    for (const std::string& line : tool::split_lines(tool::read_file(script))) {
        const auto first = line.find_first_not_of(" \t\r");
        // Adds one for a line that holds a command; blank lines and those whose first visible
        // character is # add nothing.
        steps += first != std::string::npos && line[first] != '#';
    }
    // The two bounds count the opening frame too. With 10 commands, 6 to 10 frames pass, so at
    // least one command must have left the picture unchanged.
    EXPECT_GT(gif.frames, steps / 2);
    EXPECT_LT(gif.frames, steps + 1);
    EXPECT_EQ(static_cast<size_t>(gif.frames), frames.size());
    EXPECT_EQ(gif.loops, 0);
    ASSERT_EQ(gif.delays.size(), frames.size());
    EXPECT_GT(gif.delays.back(), gif.delays.front()) << "the last frame stays up longer";
    // Only neighbours are compared, so a later frame may return to an earlier picture.
    for (size_t i = 1; i < frames.size(); ++i) {
        EXPECT_FALSE(same_pixels(frames[i - 1], frames[i])) << frames[i];
    }
    // The frames are the view above a caption: wider than tall as the view is.
    cairo_surface_t* first = cairo_image_surface_create_from_png(frames.front().c_str());
    EXPECT_EQ(cairo_image_surface_get_width(first), gif.width);
    EXPECT_EQ(cairo_image_surface_get_height(first), gif.height);
    EXPECT_GT(gif.height, 480) << "the 640 x 480 view and its caption";
    cairo_surface_destroy(first);
}

TEST(Animation, ABadPlaceForThePicturesCostsNoRun) {
    tool::ScratchDir dir;
    // An ordinary empty file, so that the first case names a path that exists but is no folder.
    dir.write("file", "");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {"frames into a file", {"--snapshot-each", dir.file("file").string()}, "cannot write the frames: not a folder"},
        {"frames into nowhere", {"--snapshot-each", dir.file("absent").string()}, "cannot write the frames: not a folder"},
        {"animation into a missing folder", {"--animate", dir.file("absent/run.gif").string()},
         "cannot write the animation: No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args{"run", patch, "--events", script};
        // Each case adds only its own output option to a run that is otherwise the same, so the
        // refusal can be laid to that path.
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = tool::run(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("step"), std::string::npos) << "refused before the run";
    }
}

}  // namespace
