/*
 * Turns the host's view after each step into a frame, skipping steps that leave the picture and
 * the button state as they were. Impl::show renders the view, compares it with the last one shown,
 * has compose add the pointer's trail, ring and caption, and sends the result to PNG files, the
 * GIF or both. GIF frames pass through pending one frame late, so finish must be called last to
 * write the final one and close the file. GifWriter opens its file on the first frame it gets and
 * stores later frames of the same size as changed rectangles.
 */
#include "animation.h"

#include <cairo.h>
#include <gif_lib.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "failure.h"
#include "run.h"
#include "script.h"
#include "snapshot.h"

namespace runner {
namespace {

constexpr double caption_height = 18;  // in view coordinates, below the view
constexpr int step_delay = 60;         // hundredths of a second a frame shows
constexpr int last_delay = 250;

// One finished frame, unpremultiplied RGB, a byte each.
struct Rgb {
    int width = 0;
    int height = 0;
    std::vector<GifByteType> r, g, b;
};

// Splits the surface into the separate colour planes GifQuantizeBuffer takes. Each pixel is a
// 32-bit word in native byte order: 0x00336699 gives r 0x33, g 0x66 and b 0x99.
Rgb rgb_of(cairo_surface_t* surface) {
    Rgb out;
    out.width = cairo_image_surface_get_width(surface);
    out.height = cairo_image_surface_get_height(surface);
    const size_t n = static_cast<size_t>(out.width) * static_cast<size_t>(out.height);
    out.r.resize(n);
    out.g.resize(n);
    out.b.resize(n);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const auto stride = static_cast<size_t>(cairo_image_surface_get_stride(surface));
    size_t i = 0;
    for (int y = 0; y < out.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < out.width; ++x, ++i) {
            // The frames are painted opaque: no alpha to undo.
            out.r[i] = static_cast<GifByteType>((row[x] >> 16) & 0xff);
            out.g[i] = static_cast<GifByteType>((row[x] >> 8) & 0xff);
            out.b[i] = static_cast<GifByteType>(row[x] & 0xff);
        }
    }
    return out;
}

// A null surface counts as different, which makes the first view a frame. Only a's stride is used,
// so both surfaces must share a pixel format.
bool same_pixels(cairo_surface_t* a, cairo_surface_t* b) {
    if (a == nullptr || b == nullptr || cairo_image_surface_get_width(a) != cairo_image_surface_get_width(b) ||
        cairo_image_surface_get_height(a) != cairo_image_surface_get_height(b)) {
        return false;
    }
    const auto stride = static_cast<size_t>(cairo_image_surface_get_stride(a));
    const auto rows = static_cast<size_t>(cairo_image_surface_get_height(a));
    return std::memcmp(cairo_image_surface_get_data(a), cairo_image_surface_get_data(b), stride * rows) == 0;
}

// Streams frames into a GIF, each as the rectangle that changed since the
// one before, laid over it: a pointer moving across a still patch costs
// a few hundred bytes a frame.
class GifWriter {
public:
    explicit GifWriter(const std::filesystem::path& path) : path_(path) {}
    // Finds the file open only when close was not reached, as after a thrown error. A close error
    // is dropped here because a destructor must not throw.
    ~GifWriter() {
        if (file_ != nullptr) {
            int error = 0;
            EGifCloseFile(file_, &error);
        }
    }
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;

    // Frames must come in display order, as each is cut down against previous_. After close,
    // another add would open the path again and truncate the finished GIF.
    void add(Rgb frame, int delay) {
        if (file_ == nullptr) {
            open(frame.width, frame.height);
        }
        int left = 0, top = 0, right = frame.width, bottom = frame.height;
        if (!previous_.r.empty() && previous_.width == frame.width && previous_.height == frame.height) {
            changed_box(frame, left, top, right, bottom);
        }
        put(frame, left, top, right - left, bottom - top, delay);
        previous_ = std::move(frame);
    }

    void close() {
        if (file_ == nullptr) {
            return;
        }
        int error = 0;
        GifFileType* file = file_;
        // Cleared before the result is looked at, so that the destructor does not close the same
        // file again when fail throws.
        file_ = nullptr;
        if (EGifCloseFile(file, &error) == GIF_ERROR) {
            fail(error);
        }
    }

private:
    std::filesystem::path path_;
    GifFileType* file_ = nullptr;
    // The last frame in its full colours, not the reduced ones put wrote, so rounding to a palette
    // is not taken for a change.
    Rgb previous_;

    [[noreturn]] void fail(int error) const {
        const char* why = GifErrorString(error);
        throw Failure(path_to_utf8(path_) + ": cannot write the animation: " + (why ? why : "unknown error"));
    }

    void open(int width, int height) {
        // Made as any other output file is, readable by others; the library's
        // own opening would make it private to the user.
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (fd < 0) {
            throw Failure(path_to_utf8(path_) + ": cannot write the animation: " + std::strerror(errno));
        }
        int error = 0;
        file_ = EGifOpenFileHandle(fd, &error);
        if (file_ == nullptr) {
            ::close(fd);
            fail(error);
        }
        EGifSetGifVersion(file_, true);
        if (EGifPutScreenDesc(file_, width, height, 8, 0, nullptr) == GIF_ERROR) {
            fail(file_->Error);
        }
        // Played round and round, as a picture in a page is.
        static const GifByteType netscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
        static const GifByteType forever[] = {1, 0, 0};
        if (EGifPutExtensionLeader(file_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
            EGifPutExtensionBlock(file_, sizeof netscape, netscape) == GIF_ERROR ||
            EGifPutExtensionBlock(file_, sizeof forever, forever) == GIF_ERROR ||
            EGifPutExtensionTrailer(file_) == GIF_ERROR) {
            fail(file_->Error);
        }
    }

    // right and bottom are one past the last changed pixel. If only (3,2) and (5,4) differ, the
    // box is left 3, top 2, right 6, bottom 5, and add writes 3 by 3 pixels. previous_ must have
    // the frame's size, which add checks.
    void changed_box(const Rgb& frame, int& left, int& top, int& right, int& bottom) const {
        // Starts inside out, so the first changed pixel sets all four sides, and right <= left
        // afterwards means none was found.
        left = frame.width;
        top = frame.height;
        right = 0;
        bottom = 0;
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                const size_t i = static_cast<size_t>(y) * static_cast<size_t>(frame.width) + static_cast<size_t>(x);
                if (frame.r[i] != previous_.r[i] || frame.g[i] != previous_.g[i] || frame.b[i] != previous_.b[i]) {
                    left = std::min(left, x);
                    right = std::max(right, x + 1);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y + 1);
                }
            }
        }
        if (right <= left) {
            // Nothing changed: one pixel, for the frame's time on screen.
            left = top = 0;
            right = bottom = 1;
        }
    }

    // Writes one rectangle as an image with its own palette of up to 256 colours, chosen from that
    // rectangle's pixels alone. The order is fixed: graphic control, image descriptor, then the
    // rows from the top.
    void put(const Rgb& frame, int left, int top, int width, int height, int delay) {
        const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
        std::vector<GifByteType> r(n), g(n), b(n), indexes(n);
        for (int y = 0; y < height; ++y) {
            // The rectangle is packed without gaps. In a frame 100 wide with left 3, top 2 and
            // width 3, row 1 is copied from 303 to 3.
            const size_t from = static_cast<size_t>(top + y) * static_cast<size_t>(frame.width) + static_cast<size_t>(left);
            const size_t to = static_cast<size_t>(y) * static_cast<size_t>(width);
            std::copy_n(frame.r.begin() + static_cast<std::ptrdiff_t>(from), width, r.begin() + static_cast<std::ptrdiff_t>(to));
            std::copy_n(frame.g.begin() + static_cast<std::ptrdiff_t>(from), width, g.begin() + static_cast<std::ptrdiff_t>(to));
            std::copy_n(frame.b.begin() + static_cast<std::ptrdiff_t>(from), width, b.begin() + static_cast<std::ptrdiff_t>(to));
        }
        int colours = 256;
        GifColorType palette[256];
        if (GifQuantizeBuffer(static_cast<unsigned>(width), static_cast<unsigned>(height), &colours, r.data(), g.data(),
                              b.data(), indexes.data(), palette) == GIF_ERROR) {
            throw Failure(path_to_utf8(path_) + ": cannot write the animation: too many colours to reduce");
        }
        ColorMapObject* map = GifMakeMapObject(256, palette);
        GraphicsControlBlock control{};
        // The earlier picture has to stay, since pixels outside this rectangle are not sent again.
        control.DisposalMode = DISPOSE_DO_NOT;
        control.DelayTime = delay;
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        const bool ok = EGifPutExtension(file_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) != GIF_ERROR &&
                        EGifPutImageDesc(file_, left, top, width, height, false, map) != GIF_ERROR;
        GifFreeMapObject(map);
        if (!ok) {
            fail(file_->Error);
        }
        for (int y = 0; y < height; ++y) {
            if (EGifPutLine(file_, indexes.data() + static_cast<size_t>(y) * static_cast<size_t>(width), width) == GIF_ERROR) {
                fail(file_->Error);
            }
        }
    }
};

}  // namespace

struct Animation::Impl {
    std::optional<std::filesystem::path> frames_dir;
    bool presentation = false;
    std::optional<GifWriter> gif;
    Surface last_view{nullptr, cairo_surface_destroy};  // the view as last shown, without the overlay
    std::vector<headless::Point> path;                  // where the pointer went since
    // The button as the steps left it. shown_pressed is its state in the last frame, so a press or
    // release makes a frame even when the view is unchanged.
    bool pressed = false;
    bool shown_pressed = false;
    int frame_number = 0;
    std::optional<Rgb> pending;  // held back a frame, so the last one can stay up longer
    headless::Point last_pointer{-1e9, -1e9};

    void show(Patch& patch, headless::Host& host, int view, const std::string& caption) {
        Picture picture = render_view(patch, host, view, presentation, true);
        // The pointer is noted before the test for a change, so moves made during skipped steps
        // still appear in the next frame's trail. A pointer that stayed put adds no point.
        if (picture.pointer_shown && (path.empty() || path.back().x != picture.pointer.x || path.back().y != picture.pointer.y)) {
            path.push_back(picture.pointer);
        }
        if (pressed == shown_pressed && same_pixels(last_view.get(), picture.surface.get())) {
            return;
        }
        shown_pressed = pressed;
        Surface composed = compose(picture, caption);
        if (frames_dir) {
            char name[32];
            std::snprintf(name, sizeof name, "%04d.png", frame_number);
            write_png(composed.get(), *frames_dir / name, "frame");
        }
        ++frame_number;
        if (gif) {
            // Each new frame sends out the one before it. With three frames, the second writes
            // frame 0 and the third writes frame 1, both for 0.6 seconds; finish writes frame 2
            // for 2.5.
            if (pending) {
                gif->add(std::move(*pending), step_delay);
            }
            pending = rgb_of(composed.get());
        }
        last_view = std::move(picture.surface);
        path.clear();
        if (picture.pointer_shown) {
            path.push_back(picture.pointer);
        }
    }

    // The view, the pointer's way since the last frame, a ring while the
    // button is held, and the step as a caption below.
    Surface compose(const Picture& picture, const std::string& caption) const {
        const double s = picture.scale;
        const int width = cairo_image_surface_get_width(picture.surface.get());
        const int height = cairo_image_surface_get_height(picture.surface.get()) + static_cast<int>(std::ceil(caption_height * s));
        Surface out(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height), cairo_surface_destroy);
        cairo_t* cr = cairo_create(out.get());
        cairo_set_source_surface(cr, picture.surface.get(), 0, 0);
        cairo_paint(cr);
        // The view is painted pixel for pixel before this; from here on drawing is in view
        // coordinates, as the pointer's points are.
        cairo_scale(cr, s, s);
        if (path.size() > 1) {
            const double dashes[] = {2.0, 2.0};
            cairo_set_dash(cr, dashes, 2, 0);
            cairo_set_line_width(cr, 1.2);
            cairo_set_source_rgba(cr, 0.85, 0.15, 0.15, 0.8);
            cairo_move_to(cr, path.front().x, path.front().y);
            for (const headless::Point& p : path) {
                cairo_line_to(cr, p.x, p.y);
            }
            cairo_stroke(cr);
            // Back to a solid line, or the ring would be dashed as well.
            cairo_set_dash(cr, nullptr, 0, 0);
        }
        if (pressed && picture.pointer_shown) {
            cairo_arc(cr, picture.pointer.x, picture.pointer.y, 6, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 0.85, 0.15, 0.15, 0.35);
            cairo_fill_preserve(cr);
            cairo_set_source_rgba(cr, 0.85, 0.15, 0.15, 0.9);
            cairo_set_line_width(cr, 1.0);
            cairo_stroke(cr);
        }
        cairo_rectangle(cr, 0, picture.height, picture.width, caption_height);
        cairo_set_source_rgb(cr, 0.18, 0.19, 0.21);
        cairo_fill(cr);
        cairo_select_font_face(cr, "monospace", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 10);
        cairo_set_source_rgb(cr, 0.95, 0.95, 0.93);
        cairo_move_to(cr, 6, picture.height + caption_height - 5);
        cairo_show_text(cr, caption.c_str());
        cairo_destroy(cr);
        // rgb_of reads the pixels directly, which cairo allows only after a flush.
        cairo_surface_flush(out.get());
        return out;
    }
};

// Nothing is opened here: a GIF path that cannot be written is reported when the first frame is
// sent, at the second frame or in finish.
Animation::Animation(std::optional<std::filesystem::path> gif, std::optional<std::filesystem::path> frames,
                     bool presentation)
    : impl_(std::make_unique<Impl>()) {
    impl_->frames_dir = std::move(frames);
    impl_->presentation = presentation;
    if (gif) {
        impl_->gif.emplace(*gif);
    }
}

Animation::~Animation() = default;

void Animation::opened(Patch& patch, headless::Host& host, int view) { impl_->show(patch, host, view, "the patch is open"); }

void Animation::step_done(Patch& patch, headless::Host& host, int view, const Step& step) {
    // Set before show, so the frame for a press already has the ring and the one for a release has
    // lost it.
    if (step.kind == Step::Kind::press) {
        impl_->pressed = true;
    } else if (step.kind == Step::Kind::release) {
        impl_->pressed = false;
    }
    impl_->show(patch, host, view, "line " + std::to_string(step.line) + "  " + step.text);
}

// Calling it again does nothing: pending is empty and close finds no file. Without it the
// destructor closes the GIF, but the held frame is lost.
void Animation::finish() {
    if (impl_->gif) {
        if (impl_->pending) {
            impl_->gif->add(std::move(*impl_->pending), last_delay);
            impl_->pending.reset();
        }
        impl_->gif->close();
    }
}

}  // namespace runner
