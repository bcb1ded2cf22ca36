// The headless host: a strict stand-in for the patching environment, for
// tests and tools. One Host lives at a time; the modules it loads reach it
// through the host's C API, tests and tools through this header alone.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct t_object;

// The library builds with hidden symbols; this API is what it exports.
#if defined(__GNUC__)
#pragma GCC visibility push(default)
#endif

namespace headless {

class Box;
class Patcher;
class View;

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Modifier bits as the host hands them to pointer and key handlers.
namespace mods {
constexpr int32_t command = 0x1;
constexpr int32_t shift = 0x2;
constexpr int32_t control = 0x4;
constexpr int32_t alt = 0x8;
constexpr int32_t left_button = 0x10;
constexpr int32_t right_button = 0x20;
constexpr int32_t middle_button = 0x40;
constexpr int32_t popup_menu = 0x80;
constexpr int32_t caps_lock = 0x100;
constexpr int32_t auto_repeat = 0x200;
}  // namespace mods

// A host atom as tests and tools write it.
struct Atom {
    // A typed message's separators: a comma ends one message, a semicolon
    // one message and the receiver it goes to.
    enum class Kind { Long, Float, Symbol, Object, Comma, Semicolon };
    Kind kind = Kind::Long;
    int64_t l = 0;
    double f = 0;
    std::string s;
    const void* o = nullptr;

    Atom() = default;
    Atom(int v) : kind(Kind::Long), l(v) {}
    Atom(long v) : kind(Kind::Long), l(v) {}
    Atom(long long v) : kind(Kind::Long), l(v) {}
    Atom(double v) : kind(Kind::Float), f(v) {}
    Atom(const char* v) : kind(Kind::Symbol), s(v) {}
    Atom(std::string v) : kind(Kind::Symbol), s(std::move(v)) {}
    static Atom object(const void* p) {
        Atom a;
        a.kind = Kind::Object;
        a.o = p;
        return a;
    }
    static Atom separator(Kind kind) {
        Atom a;
        a.kind = kind;
        return a;
    }
    bool is_separator() const { return kind == Kind::Comma || kind == Kind::Semicolon; }
    // As the host writes it: 5, 2.5, foo (floats always with a point).
    std::string text() const;
    friend bool operator==(const Atom& a, const Atom& b);
};
using Atoms = std::vector<Atom>;

// Splits a message's text into atoms as the host parses a typed message:
// integers, floats, symbols, "quoted symbols", and a comma or a semicolon
// (one not escaped by a backslash nor quoted) as a separator of its own;
// past `most` atoms it stops,
// with one more than `most`, so that a caller can refuse a message too long
// without holding all of it.
Atoms parse_atoms(std::string_view text, size_t most = SIZE_MAX);
std::string atoms_text(const Atoms& atoms);

// Reads a message's text an atom at a time, exactly as parse_atoms reads
// it, so that a long message can be counted or handed on without being
// held as Atoms.
class AtomReader {
public:
    explicit AtomReader(std::string_view text) : text_(text) {}
    // The next atom into `out`; false at the end of the text.
    bool next(Atom& out);
    // Where the text after the atoms read so far starts.
    size_t offset() const { return at_; }

private:
    std::string_view text_;
    size_t at_ = 0;
};

// Atoms read in place, one at a time: a received call's arguments in the
// host's own cells (for the time of the call), or Atoms. A long message
// is not copied to be looked at.
class AtomsView {
public:
    AtomsView() = default;
    AtomsView(std::span<const Atom> atoms) : atoms_(atoms.data()), size_(atoms.size()) {}
    AtomsView(const Atoms& atoms) : AtomsView(std::span<const Atom>(atoms)) {}
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Atom operator[](size_t i) const;
    // The first `n` of them (all when there are fewer).
    AtomsView first(size_t n) const {
        AtomsView v = *this;
        v.size_ = n < size_ ? n : size_;
        return v;
    }
    Atoms atoms() const;

private:
    friend struct HostCells;
    const void* cells_ = nullptr;  // the host's cells; else atoms_
    const Atom* atoms_ = nullptr;
    size_t size_ = 0;
};

// A box's saved attributes, keys in order. A key `outer::inner` (the
// host's own spelling of a path of keys) is the entry `inner` of a
// dictionary held under `outer`, as a file nests them; the constructor
// gets such dictionaries nested.
using Dict = std::vector<std::pair<std::string, Atoms>>;

enum class Level { post, warning, error };

struct ConsoleLine {
    Level level = Level::post;
    std::string sender;  // class name of the sender, empty without one
    const Box* box = nullptr;
    std::string text;
};

struct Violation {
    std::string kind;
    std::string detail;
};

// A value that left an outlet.
struct OutletValue {
    const Box* box = nullptr;
    int outlet = 0;
    Atom value;
    // The whole message: "int", "float", "bang", "list" or the selector of
    // any other message, and its arguments (value is the first of them).
    std::string selector;
    Atoms args;
};

// A call that a stock object reported receiving, arguments as it wrote them.
struct Received {
    const Box* box = nullptr;
    std::string method;
    Atoms args;
};

// The same call as it happens, for the time of the call: its arguments
// read where the object holds them.
struct ReceivedCall {
    const Box* box = nullptr;
    std::string_view method;
    AtomsView args;
};

// One call a class made while it painted, in the box's own coordinates.
struct PaintOp {
    // The values in the order of the drawing call's arguments.
    enum class Kind {
        colour,      // values: red, green, blue, alpha
        line_width,  // values[0]
        move_to,     // values: x, y
        line_to,     // values: x, y
        close_path,
        arc,                // values: centre x, centre y, radius, first angle, last angle
        rectangle,          // values: x, y, width, height
        rounded_rectangle,  // values: x, y, width, height, oval width, oval height
        ellipse,            // values: x, y, width, height
        fill,
        fill_preserve,
        stroke,
        stroke_preserve,
        text,  // values: x, y, width, height; colour; text; wrap
        image,  // values: the destination's x, y, width, height; the source's in `source`; the image's pixels
    };
    Kind kind = Kind::fill;
    double values[6] = {0, 0, 0, 0, 0, 0};
    double colour[4] = {0, 0, 0, 1};
    std::string text;
    bool wrap = true;
    // An image's part (x, y, width, height in its pixels) and its RGBA rows,
    // copied when it is drawn, as the surface may go right after.
    double source[4] = {0, 0, 0, 0};
    int image_width = 0;
    int image_height = 0;
    std::shared_ptr<const std::vector<unsigned char>> pixels = nullptr;
};

struct Cursor {
    enum class Kind { Unset, Standard, Image };
    Kind kind = Kind::Unset;
    long type = 0;  // standard cursor number
    int hot_x = 0;
    int hot_y = 0;
    int image_width = 0;
    int image_height = 0;
    // The image's RGBA rows, copied when it is set, as the host does: the
    // object may destroy its surface right after.
    std::shared_ptr<const std::vector<unsigned char>> pixels = nullptr;
    // What a person is told of a cursor; the pixels are for pictures.
    friend bool operator==(const Cursor& a, const Cursor& b) {
        return a.kind == b.kind && a.type == b.type && a.hot_x == b.hot_x && a.hot_y == b.hot_y &&
               a.image_width == b.image_width && a.image_height == b.image_height;
    }
};

// A change of host state that a person could see.
struct StateChange {
    enum class Kind {
        cursor_set,          // of a view or a box
        cursor_visibility,   // system cursor shown or hidden; detail: the counter
        pointer_moved,       // detail: screen position
        focus_moved,         // box: the new holder, or null
        menus_closed,
        box_moved,           // box: its new rectangle in detail
        box_to_front,
        drag_delta_mode,     // box entered or left drag-delta mode
    };
    Kind kind = Kind::cursor_set;
    const Box* box = nullptr;
    const View* view = nullptr;
    std::string detail;
};

// Input or a call that nobody took, which would otherwise leave no trace:
// a press or wheel where no box takes it, a key while no box holds the
// focus, a direct look-up of a method the object does not have, a message
// sent to a global name no object is bound to.
struct Unheard {
    enum class Kind { press, wheel, key, no_method, no_receiver };
    Kind kind = Kind::press;
    const Box* box = nullptr;    // no_method: the object's box; no_receiver: the sender's
    const View* view = nullptr;  // input: the view it came to
    std::string detail;          // "press 5. 5.", "key 30", "has no mousedrag"; no_receiver: the name
};

struct MethodInfo {
    std::string name;
    std::vector<short> form;  // argument types as registered, e.g. {A_CANT} or {A_GIMME} or {}
    friend bool operator==(const MethodInfo&, const MethodInfo&) = default;
};

struct AttrProperty {
    std::string name;   // style, label, save, category, order, default, ...
    std::string type;   // the property's host type
    std::string value;  // as text
};

struct AttrInfo {
    std::string name;
    std::string type;
    long offset = 0;
    long size = 0;  // bytes the default accessors touch
    long count = 1;  // elements
    long flags = 0;  // as given when the attribute was made
    bool box_standard = false;  // added by jbox_initclass, not by the class itself
    bool custom_getter = false;
    bool custom_setter = false;
    std::vector<AttrProperty> properties;  // in definition order
    // The property's value, or nothing when it was never set.
    const AttrProperty* property(std::string_view name) const;
};

struct ClassInfo {
    std::string name;
    std::string name_space;  // "box" once registered there
    long flags = 0;
    long box_flags = 0;  // as jbox_initclass was given them
    long instance_size = 0;
    std::vector<MethodInfo> methods;   // in order of addition
    std::vector<AttrInfo> attributes;  // in order of addition
    const AttrInfo* attribute(std::string_view name) const;
    const MethodInfo* method(std::string_view name) const;
};

struct HostOptions {
    std::vector<std::filesystem::path> search_path;
    // Searched for files after the search path; never for modules.
    std::vector<std::filesystem::path> file_path = {};
};

struct PatcherOptions {
    std::string name = "Untitled";
    bool in_live = false;
    int views = 1;
    // Its views open in presentation, as a patcher saved that way opens.
    bool presentation = false;
};

class Host {
public:
    explicit Host(HostOptions options = {});
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // The host that is alive now, or null.
    static Host* current();

    // Modules are found by class name on the search path; files too.
    void add_search_path(const std::filesystem::path& folder);
    // A folder searched for files only (after the search path), never for modules.
    void add_file_path(const std::filesystem::path& folder);
    // Loads the module of a class and calls its ext_main, once, as the host
    // does when a patch first needs the class. False when not found.
    bool load_class(std::string_view class_name);
    // The registration as the host holds it; null for an unknown class.
    const ClassInfo* class_info(std::string_view class_name) const;

    Patcher& new_patcher(PatcherOptions options = {});
    void free_patcher(Patcher& patcher);
    std::vector<Patcher*> patchers() const;

    // Creates an object of a box class outside any patcher, as a script
    // would: the "#P" and "#B" look-ups fail. Returns what the constructor
    // returned, or null.
    t_object* new_unplaced(std::string_view class_name, const Dict& saved = {});
    // Makes the next "#P" or "#B" look-up of a box under creation fail.
    void fail_next_lookup(std::string_view key);

    // Deferral. idle drains both queues as the idle loop would: the main
    // queue (defer from other threads) first, then the low-priority queue,
    // again until both are empty. A drain that keeps refilling itself, each
    // call queuing the next for a million generations, stops short with
    // the rest queued; idle then returns the calls of its last generations,
    // one for each object (empty when the queues emptied). run_low_once
    // runs one queued call.
    struct Queued;
    std::vector<Queued> idle();
    static constexpr uint64_t max_drain_generations = 1'000'000;
    // A smaller bound, for a fuzzer whose every input must end quickly.
    void set_drain_generations(uint64_t generations);
    uint64_t drain_generations() const;
    bool run_low_once();
    size_t pending() const;

    // Runs work on a thread other than the main one and waits for it.
    void on_other_thread(const std::function<void()>& work);

    // The scheduler: a second thread, started when first needed, on which
    // the host's clocks fire. run_on_scheduler runs work there while the
    // calling thread runs `meanwhile` over and over until work has returned
    // (an exception from work is thrown here). advance moves the host's
    // clock by ms there, firing every clock due on the way, in order of time.
    void run_on_scheduler(const std::function<void()>& work, const std::function<void()>& meanwhile = {});
    void advance(double ms, const std::function<void()>& meanwhile = {});
    double now() const;  // the host's clock, in ms from its start

    // What waits to run: deferred calls in each queue, in the order they
    // will run ("main", then "low"), then set clocks ("clock") in order of time.
    struct Queued {
        std::string queue;
        const Box* box = nullptr;  // the box whose object the call is for, if any
        std::string object;        // that object's class, or empty when unknown
        std::string call;          // the call's selector, when it has one
        double due = 0;            // clocks: the host's time at which it fires
    };
    std::vector<Queued> queued() const;

    // Translation of gensym_tr and str_tr; identity where no entry exists.
    void set_translation(std::string from, std::string to);
    // Every text that went through gensym_tr or str_tr, in order, with the call's name.
    const std::vector<std::pair<std::string, std::string>>& translation_requests() const;

    // Logs and observers.
    const std::vector<ConsoleLine>& console() const;
    const std::vector<OutletValue>& outlet_log() const;
    const std::vector<Received>& received() const;
    const std::vector<StateChange>& state_changes() const;
    void clear_logs();
    // Each log keeps its newest `entries` (all by default; 0 keeps none,
    // for a program that hears everything through its observers).
    void set_log_limit(size_t entries);
    void on_console(std::function<void(const ConsoleLine&)> observer);
    void on_outlet(std::function<void(const OutletValue&)> observer);
    void on_received(std::function<void(const Received&)> observer);
    // As on_received, without a copy of the arguments: a long call costs
    // nothing more. These observers hear a call before on_received's do.
    void on_received_call(std::function<void(const ReceivedCall&)> observer);
    void on_state(std::function<void(const StateChange&)> observer);
    void on_unheard(std::function<void(const Unheard&)> observer);

    // Host state.
    int show_cursor_counter() const;
    Point pointer_position() const;  // screen coordinates
    int open_menus() const;
    void open_menu();  // as a person opening a popup menu
    // Hidden by the host itself during a drag in drag-delta mode (it does
    // so through the display counter, as the system would).
    bool drag_cursor_hidden() const;
    // What a person sees: the display counter at zero or more.
    bool cursor_visible() const;

    // Strictness. close frees every patcher, then checks that every block,
    // surface and object handed out came back; both add violations.
    const std::vector<Violation>& violations() const;
    void close();
    size_t live_memory_blocks() const;
    size_t live_surfaces() const;
    uint64_t allocations() const;  // host memory handed out so far

    struct Impl;
    Impl& impl();

private:
    std::unique_ptr<Impl> impl_;
};

// A line between two boxes, as the patcher holds it.
struct Cord {
    Box* from = nullptr;
    int outlet = 0;
    Box* to = nullptr;
    int inlet = 0;
};

// Where a new box goes in its patcher's order: in front of every box, as
// a box a person or a script makes, or behind them all, as each box of a
// file the host reads (a file lists the front-most box first).
enum class Placement { front, behind };

class Patcher {
public:
    // Makes a box of the class from its saved dictionary ("maxclass" is added
    // when missing) and places it; null when the constructor made no object.
    // Loads the class if needed.
    Box* new_box(std::string_view class_name, const Dict& saved = {}, Placement at = Placement::front);
    void delete_box(Box& box);
    Box* find(std::string_view varname) const;
    // The host's order, which a saved file keeps: the front-most box first,
    // as jpatcher_get_firstobject and jbox_get_nextobject walk them.
    std::vector<Box*> boxes() const;
    // As they are drawn: the background layer first, each layer from its
    // back-most box to its front-most.
    std::vector<Box*> drawn() const;
    // The lines out of its boxes, box by box in order of making, each box's
    // outlets from the left, each outlet's lines in order of connecting.
    std::vector<Cord> cords() const;
    // The same lines in the same order, one at a time, without a list of them.
    void each_cord(const std::function<void(const Cord&)>& visit) const;
    void connect(Box& from, int outlet, Box& to, int inlet);

    void set_in_live(bool in_live);
    View& open_view();
    void close_view(View& view);
    std::vector<View*> views() const;
    View* view(int number) const;  // views are numbered from 0
    Box* focused() const;
    t_object* object() const;
    const std::string& name() const;

    struct Impl;
    Impl& impl();
    explicit Patcher(std::unique_ptr<Impl> impl);
    ~Patcher();

private:
    std::unique_ptr<Impl> impl_;
};

// A window onto a patcher, taking a person's input.
class View {
public:
    int number() const;
    Patcher& patcher() const;
    t_object* object() const;

    // Press, drag and release: the press goes to the topmost box under the
    // point that does not ignore clicks; the drag and the release go to the
    // box that took the press, wherever the pointer is.
    void press(Point p, int32_t modifiers = 0);
    void drag(Point p, int32_t modifiers = 0);
    void release(Point p, int32_t modifiers = 0);
    // Hover: leave and enter as the box under the pointer changes (an enter
    // is followed by a move at the same point), then move.
    void move(Point p, int32_t modifiers = 0);
    void doubleclick(Point p, int32_t modifiers = 0);
    // The wheel goes to the topmost box under the pointer that has a
    // mousewheel method.
    void wheel(Point p, double dx, double dy, int32_t modifiers = 0);
    // Keys go to the box holding the focus, in the host's argument order.
    void key(int32_t keycode, int32_t modifiers, int32_t textchar);
    void keyup(int32_t keycode, int32_t modifiers, int32_t textchar);

    Cursor cursor() const;  // set on the view itself
    // Where the view's (0, 0) lies on the screen.
    Point origin() const;
    // In presentation a view shows only the boxes in the presentation, each
    // at its presentation rectangle: input finds them there, and a box's
    // rectangle for the view is that one.
    bool presentation() const;
    void set_presentation(bool on);

    // The view shows its patcher inside `box`, a box of another patcher (a
    // bpatcher), its point `offset` at the box's top left corner: a person's
    // pointer over the box, in any view onto that patcher, reaches this
    // view's boxes at the point in this view's coordinates.
    void show_in(Box& box, Point offset);

    struct Impl;
    Impl& impl();
    explicit View(std::unique_ptr<Impl> impl);
    ~View();

private:
    std::unique_ptr<Impl> impl_;
};

class Box {
public:
    t_object* object() const;
    std::string class_name() const;
    Patcher& patcher() const;
    std::string varname() const;
    // Renames the box as the inspector would: attached clients are notified.
    void set_varname(std::string_view name);
    Rect rect() const;
    void set_rect(Rect rect);
    // Where the box stands in the presentation; none for a box without a
    // box header, which has only the one rectangle (and setting moves it).
    std::optional<Rect> presentation_rect() const;
    void set_presentation_rect(Rect rect);
    int64_t flags() const;  // as given to jbox_new
    bool has_method(std::string_view name) const;  // instance or class
    bool in_drag_delta_mode() const;
    Cursor cursor() const;  // set on this box
    size_t outlet_count() const;
    size_t inlet_count() const;  // the first and one for each proxy
    bool outlet_is_float(int outlet) const;

    // A message from the patch, dispatched as the host does.
    void send(std::string_view selector, const Atoms& args = {});
    // As send(selector, parse_atoms(text)), the arguments read from their
    // text straight into the host's cells: a long message is held once.
    void send_text(std::string_view selector, std::string_view text);
    Atoms attr(std::string_view name) const;
    void set_attr(std::string_view name, const Atoms& value);
    // What saving the patcher writes for this box.
    Dict save() const;
    // The object's assistance text, written into a 256-byte buffer that
    // starts out holding `initial`.
    std::string assist(std::int32_t kind, std::int32_t index, std::string_view initial = "") const;
    // The value through the host's value interface; empty when unsupported.
    Atoms value() const;
    // The box's dictionary as its constructor left it (keys in order).
    Dict dictionary() const;
    // What the object draws when the host asks it to paint in `view` (null:
    // no view), as the calls it made; nothing without a paint method.
    std::vector<PaintOp> paint(const View* view) const;

    struct Impl;
    Impl& impl() { return *impl_; }  // in line: hit testing asks it of every box near a point
    // The handle lives inside its record: one block for each box.
    explicit Box(Impl& impl) : impl_(&impl) {}
    Box(const Box&) = delete;
    Box& operator=(const Box&) = delete;

private:
    Impl* impl_;
};

}  // namespace headless

#if defined(__GNUC__)
#pragma GCC visibility pop
#endif
