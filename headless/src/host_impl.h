// The host's private machine: the records behind the public handles and the
// helpers the C API files share. Nothing outside headless/src sees this.
#pragma once

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "headless/host.h"
#include "headless/stock_report.h"
#include "files.h"
#include "logs.h"
#include "max_api.h"
#include "surfaces.h"
#include "system_cursor.h"

namespace headless {

// Methods are stored in one pointer type and called with the signature
// their form implies.
template <typename F>
inline F method_as(method m) {
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(m));
}

template <typename F>
inline method as_method(F f) {
    return reinterpret_cast<method>(reinterpret_cast<void (*)()>(f));
}

struct ClassRec;
class Scheduler;
struct AttrRec;
struct ObjectRec;
struct OutletRec;

// ---- symbols -------------------------------------------------------------

t_common_symbols_table& common();

// ---- atoms ---------------------------------------------------------------

t_atom to_host_atom(const Atom& a);
Atom from_host_atom(const t_atom& a);
std::vector<t_atom> to_host_atoms(const Atoms& atoms);
Atoms from_host_atoms(t_host_long ac, const t_atom* av);
// A float as the host writes it: always with a point ("1.", "2.5").
std::string float_text(double v);
std::string host_atom_text(const t_atom& a);
std::string host_atoms_text(t_host_long ac, const t_atom* av);

// ---- methods -------------------------------------------------------------

struct MethodRec {
    t_symbol* name = nullptr;
    method fn = nullptr;
    std::vector<short> form;
    bool cant() const { return !form.empty() && form.front() == A_CANT; }
};

// Methods in order of addition, found by symbol; adding a name again
// replaces the method in place.
class MethodTable {
public:
    const MethodRec* find(const t_symbol* name) const;
    void add(MethodRec rec);
    bool remove(const t_symbol* name);
    bool empty() const { return list_.empty(); }
    const std::vector<MethodRec>& list() const { return list_; }

private:
    std::vector<MethodRec> list_;
    // Sorted by symbol: every message looks its method up, and a short
    // flat search beats hashing the symbol's address.
    std::vector<std::pair<const t_symbol*, size_t>> index_;
};

// ---- classes and attributes ------------------------------------------------


struct AttrRec {
    t_symbol* name = nullptr;
    t_symbol* type = nullptr;
    t_host_long flags = 0;
    t_host_long offset = 0;
    t_host_long count = 1;       // fixed arrays: elements at the offset
    t_host_long elem_size = 0;   // bytes of one element
    method getter = nullptr;
    method setter = nullptr;
    std::vector<AttrProperty> properties;
    t_object* object = nullptr;  // the attribute object modules see
    ClassRec* owner = nullptr;
    // Host work after a set, for the box attributes the host itself keeps.
    void (*after_set)(ObjectRec* rec, AttrRec* attr) = nullptr;
    bool box_standard = false;  // one of the attributes jbox_initclass adds

    t_host_long size() const { return count * elem_size; }
    const AttrProperty* property(std::string_view key) const;
};

struct AttrObject {
    t_object ob;
    AttrRec* rec;
};

struct ClassRec {
    t_class pub{};  // what modules hold; the host's bytes in it lead back here
    std::string name;
    t_symbol* sym = nullptr;
    method mnew = nullptr;
    method mfree = nullptr;
    t_host_long size = 0;
    std::vector<short> new_form;
    MethodTable methods;
    std::vector<AttrRec*> attrs;  // definition order
    std::unordered_map<const t_symbol*, AttrRec*> attr_index;
    std::string name_space;
    bool ui = false;          // jbox_initclass ran
    t_host_long box_flags = 0;       // as jbox_initclass was given them
    bool host_class = false;  // the host's own: patchers, views, attributes, dictionaries
    ClassInfo info;           // refreshed by Host::class_info

    AttrRec* attr(const t_symbol* key) const;
};

ClassRec* class_of(const t_class* c);

// Argument forms as class_new, class_addmethod and object_addmethod take
// them, ended by 0; false when no 0 came within max_forms.
constexpr int max_forms = 16;
bool read_forms(std::vector<short>& form, va_list ap);
// A method as class_addmethod and object_addmethod are given it; without
// the ending 0 it is refused and the violation names `call`.
std::optional<MethodRec> read_method(method m, const char* name, va_list ap, const std::string& call);

// The record of an object whose header says it is live, or null.
ObjectRec* live_record(const t_object* x);

// ---- objects ---------------------------------------------------------------

// A list of plain values in one word, used as a std::vector is: most of a
// record's lists stay empty, and an empty std::vector costs three words in
// every record of every object and box.
template <typename T>
class SmallList {
    static_assert(std::is_trivially_copyable_v<T> && alignof(T) <= 8);

public:
    SmallList() = default;
    SmallList(const SmallList& other) { append(other.begin(), other.end()); }
    SmallList(SmallList&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    SmallList& operator=(const SmallList& other) {
        if (this != &other) {
            clear();
            append(other.begin(), other.end());
        }
        return *this;
    }
    SmallList& operator=(SmallList&& other) noexcept {
        std::swap(block_, other.block_);
        return *this;
    }
    ~SmallList() { std::free(block_); }
    operator std::vector<T>() const { return std::vector<T>(begin(), end()); }

    size_t size() const { return block_ ? head()->size : 0; }
    bool empty() const { return size() == 0; }
    T* begin() { return block_ ? items() : nullptr; }
    T* end() { return begin() + size(); }
    const T* begin() const { return block_ ? items() : nullptr; }
    const T* end() const { return begin() + size(); }
    T* data() { return begin(); }
    const T* data() const { return begin(); }
    T& operator[](size_t i) { return begin()[i]; }
    const T& operator[](size_t i) const { return begin()[i]; }
    T& front() { return *begin(); }
    T& back() { return end()[-1]; }

    void push_back(const T& value) { insert(end(), value); }
    T* insert(T* at, const T& value) {
        const size_t i = (size_t)(at - begin());
        const size_t n = size();
        const T copy = value;  // it may be one of ours, and the block may move
        reserve(n + 1);
        T* b = items();
        std::memmove(b + i + 1, b + i, (n - i) * sizeof(T));
        b[i] = copy;
        head()->size = (uint32_t)(n + 1);
        return b + i;
    }
    T* erase(T* at) { return erase(at, at + 1); }
    T* erase(T* first, T* last) {
        if (first != last) {
            std::memmove(first, last, (size_t)(end() - last) * sizeof(T));
            head()->size -= (uint32_t)(last - first);
        }
        return first;
    }
    void clear() {
        std::free(block_);
        block_ = nullptr;
    }
    void reserve(size_t n) {
        const size_t have = block_ ? head()->capacity : 0;
        if (n <= have) {
            return;
        }
        const size_t capacity = std::max<size_t>(n, have * 2);
        const size_t count = size();
        void* grown = std::realloc(block_, sizeof(Head) + capacity * sizeof(T));
        if (!grown) {
            throw std::bad_alloc();
        }
        block_ = grown;
        head()->size = (uint32_t)count;
        head()->capacity = (uint32_t)capacity;
    }

private:
    struct Head {
        uint32_t size;
        uint32_t capacity;
    };
    void append(const T* first, const T* last) {
        reserve(size() + (size_t)(last - first));
        for (; first != last; ++first) {
            push_back(*first);
        }
    }
    Head* head() const { return (Head*)block_; }
    T* items() const { return (T*)((char*)block_ + sizeof(Head)); }

    void* block_ = nullptr;
};

struct CreationContext;

struct Attachment {
    t_object* client = nullptr;
    t_symbol* name_space = nullptr;
};

struct ObjectRec {
    t_object* obj = nullptr;
    ClassRec* cls = nullptr;
    uint64_t generation = 0;
    t_host_long size = 0;
    bool host_owned = false;
    MethodTable own_methods;
    SmallList<Attachment> clients;  // attached to this object, in order of attachment
    SmallList<t_object*> watching;  // what this object is attached to
    SmallList<const AttrRec*> disabled;
    SmallList<OutletRec*> outlets;  // left to right
    Box* box = nullptr;                // the patcher's box holding this object
    CreationContext* creation = nullptr;
    bool jbox_made = false;
    bool freeing = false;

    const MethodRec* find_method(const t_symbol* name) const;
    bool is_disabled(const AttrRec* attr) const;
};

struct FreedRec {
    std::string class_name;
};

// ---- outlets ---------------------------------------------------------------

struct Connection {
    Box* to = nullptr;
    int inlet = 0;
};

struct OutletRec {
    enum class Kind { Int, Float, Any };
    t_object* owner = nullptr;
    Kind kind = Kind::Any;
    bool dead = false;
    std::vector<Connection> connections;
};

// ---- dictionaries ------------------------------------------------------------

struct DictObject {
    t_object ob;
    std::vector<std::pair<t_symbol*, std::vector<t_atom>>>* entries;
};

// ---- host objects: patchers and views --------------------------------------

struct HostObject {
    t_object ob;
    void* impl;
};

struct CreationContext {
    Patcher* patcher = nullptr;  // null for an object made outside any patcher
    ClassRec* cls = nullptr;
    t_object* dict = nullptr;
    t_object* object = nullptr;  // the box's record, once jbox_new saw it
    Box* box = nullptr;
    std::vector<t_object*> made;  // objects of the class allocated meanwhile
};

// ---- deferral --------------------------------------------------------------

struct Deferred {
    void* ob = nullptr;
    method fn = nullptr;
    t_symbol* sym = nullptr;
    std::vector<t_atom> atoms;
    bool known = false;
    uint64_t generation = 0;
};

struct Module {
    std::string name;
    std::filesystem::path path;
    void* handle = nullptr;
};

// ---- hit testing -----------------------------------------------------------

// Where a box sits in a patcher's grid of square cells.
struct GridPlace {
    bool placed = false;
    bool wide = false;  // too big (or not finite) for cells: kept in one list
    int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // cells covered, inclusive
};

// A patcher's boxes by the cells their rectangles cover, so a point is
// tested against the few boxes near it instead of every box.
class SpatialIndex {
public:
    void place(Box* box, const Rect& r);  // first placing, or a move
    void remove(Box* box);
    // The boxes whose rectangles, as last placed, may hold the point.
    template <typename F>
    void near(Point p, F&& visit) const {
        if (auto it = cells_.find(key(cell_of(p.x), cell_of(p.y))); it != cells_.end()) {
            for (Box* b : it->second) {
                visit(b);
            }
        }
        for (Box* b : wide_) {
            visit(b);
        }
    }

private:
    static constexpr double cell_size = 128;
    static constexpr int64_t max_cells = 64;  // per box; more go to the wide list
    static int64_t cell_of(double v);
    static uint64_t key(int64_t x, int64_t y) { return ((uint64_t)(uint32_t)x << 32) | (uint32_t)y; }
    std::unordered_map<uint64_t, std::vector<Box*>> cells_;
    std::vector<Box*> wide_;
};

// ---- the records behind the public handles --------------------------------

struct Box::Impl {
    Box* self = nullptr;
    Host::Impl* host = nullptr;
    Patcher* patcher = nullptr;
    t_object* obj = nullptr;
    t_jbox* jbox = nullptr;  // the record itself for a user-interface box
    ClassRec* cls = nullptr;
    t_symbol* varname = nullptr;
    Rect rect;  // for boxes without a box header
    t_atom_long flags = 0;
    bool drag_delta = false;
    Cursor cursor;
    t_object* dict = nullptr;
    bool alive = true;
    uint64_t number = 0;                // its id in the patcher is "obj-" and this number
    uint64_t stacking = 0;              // grows towards the front
    SmallList<OutletRec*> incoming;    // outlets with a line to this box
    GridPlace grid;

    Rect get_rect() const;
    void put_rect(const Rect& r);
    void placed();  // the rectangle changed: the hit-testing grid follows
};

struct View::Impl {
    View* self = nullptr;
    Host::Impl* host = nullptr;
    Patcher* patcher = nullptr;
    t_object* obj = nullptr;
    Point origin;  // screen position of the view's (0, 0)
    Cursor cursor;
    bool open = true;
    Box* hover = nullptr;
    Box* pressed = nullptr;
    Point press_point;
    Point last_drag;
    bool delta_active = false;
};

struct Patcher::Impl {
    Patcher* self = nullptr;
    Host::Impl* host = nullptr;
    t_object* obj = nullptr;
    std::string name;
    bool in_live = false;
    bool alive = true;
    std::vector<std::unique_ptr<Box>> owned;
    std::vector<Box*> order;  // drawing order, back to front
    std::unordered_map<const t_symbol*, Box*> names;
    std::vector<std::unique_ptr<View>> owned_views;
    std::vector<View*> views;  // open views; a view's number is its place here
    Box* focus = nullptr;
    uint64_t next_box_id = 1;
    uint64_t next_stacking = 1;
    SpatialIndex hits;

    int number_of(const View* v) const;
    bool holds(const Box* b) const;
};

struct Host::Impl {
    Host* self = nullptr;
    std::thread::id main_thread;
    Files files;
    bool closed = false;

    // classes
    std::vector<std::unique_ptr<ClassRec>> classes;
    std::unordered_map<std::string, ClassRec*> registered;  // by name, box space first
    ClassRec* patcher_class = nullptr;
    ClassRec* view_class = nullptr;
    ClassRec* attr_class = nullptr;
    ClassRec* dict_class = nullptr;
    std::vector<std::unique_ptr<AttrRec>> attributes;
    AttrRec* loose_varname = nullptr;  // varname of boxes whose class has no box header

    // objects
    mutable std::recursive_mutex objects_mutex;
    std::unordered_map<const void*, ObjectRec*> live;
    std::unordered_map<const void*, FreedRec> freed;
    std::unordered_map<long, std::vector<void*>> free_blocks;
    std::vector<std::pair<void*, long>> all_blocks;
    uint64_t next_generation = 1;

    // outlets
    std::vector<std::unique_ptr<OutletRec>> outlets;
    int outlet_depth = 0;

    // memory
    mutable std::mutex memory_mutex;
    std::unordered_map<void*, long> memory;
    uint64_t allocation_count = 0;
    // Blocks given back lately, oldest first, held from malloc so a stale
    // second free is always told apart from a free of a new block.
    static constexpr size_t quarantine_limit = 4096;
    std::deque<std::pair<void*, size_t>> quarantine;
    std::unordered_set<void*> quarantined;
    void release_quarantine();
    std::string leaked_memory() const;
    void release_all_memory();

    // deferral
    mutable std::mutex queue_mutex;
    std::deque<Deferred> main_queue;
    std::deque<Deferred> low_queue;
    // the scheduler thread and the host's clock (scheduler.cpp), made when first needed
    std::shared_ptr<Scheduler> scheduler;

    Logs logs;
    bool echo_console = false;

    // translation
    mutable std::mutex translation_mutex;
    std::map<std::string, std::string> translations;
    std::vector<std::pair<std::string, std::string>> translation_requests;

    // modules
    std::vector<Module> modules;
    std::unordered_set<std::string> tried_modules;

    // patchers and boxes
    std::vector<std::unique_ptr<Patcher>> patchers;
    std::vector<std::unique_ptr<Patcher>> dead_patchers;
    std::vector<std::unique_ptr<Box>> dead_boxes;
    std::vector<std::unique_ptr<View>> dead_views;
    std::vector<CreationContext*> creating;
    std::vector<std::string> failing_lookups;

    // cursor, pointer, menus
    int show_counter = 0;
    bool drag_hidden = false;
    Point pointer{0, 0};
    int menus = 0;

    Surfaces surfaces;

    // strictness
    mutable std::mutex violation_mutex;
    std::vector<Violation> violations;

    // --- helpers shared by the C API files ---
    bool on_main_thread() const { return std::this_thread::get_id() == main_thread; }
    void violate(std::string kind, std::string detail);
    // A UI call: records a violation when made off the main thread.
    void ui_call(const char* what);

    // The live record of an object, or null. A freed address records
    // "freed-object-use" with the name of the call.
    ObjectRec* object(const void* p, const char* call);
    ObjectRec* peek(const void* p) const;  // no violation
    // For the direct look-ups: no lock and no table on the path of a live
    // object, whose header says it is live and leads to its record; anything
    // else goes the way of object().
    ObjectRec* direct_object(const t_object* x, const char* call);
    bool was_freed(const void* p) const;
    std::string leaked_objects() const;
    void release_all_objects();

    t_object* alloc_object(ClassRec* cls, bool host_owned);
    void release_object(ObjectRec* rec);
    void free_object(t_object* x);  // object_free's work
    void notify_clients(ObjectRec* rec, t_symbol* msg, void* data);
    void detach_all(ObjectRec* rec);

    ClassRec* new_class(const std::string& name, method mnew, method mfree, t_host_long size);
    ClassRec* find_class(std::string_view name) const;
    ClassRec* make_host_class(const char* name, t_host_long size);
    void add_host_method(ClassRec* cls, const char* name, method fn);
    AttrRec* new_attr(const char* name, t_symbol* type, t_host_long flags, method get, method set, t_host_long offset);

    // attributes
    t_max_err set_attr(ObjectRec* rec, AttrRec* attr, t_host_long ac, t_atom* av, bool notify);
    Atoms get_attr(ObjectRec* rec, AttrRec* attr);
    void write_default_text(ObjectRec* rec, AttrRec* attr, const std::string& text);
    // The default setter's work: exactly the field's width at its offset.
    void write_field(ObjectRec* rec, AttrRec* attr, t_host_long ac, const t_atom* av);

    // messages from the patch, with the host's fallbacks; false when nobody
    // took it (the error is posted then)
    bool deliver(t_object* x, t_symbol* s, t_host_long ac, t_atom* av, t_atom* rv);
    // The same through one of its inlets: beyond the first, through the
    // proxy the object made for it (inlets.cpp).
    bool deliver_to_inlet(t_object* x, int inlet, t_symbol* s, t_host_long ac, t_atom* av);
    std::unordered_map<const void*, std::vector<t_object*>> proxies;  // by owner, in order made

    // console
    void post(Level level, t_object* sender, const char* fmt, va_list ap);
    void post_text(Level level, t_object* sender, std::string text);

    void log_outlet(const OutletValue& v);
    void log_received(Received r);
    void log_state(StateChange c);
    void log_unheard(Unheard u);

    // dictionaries
    t_object* new_dict(const Dict& d);
    void free_dict(t_object* d);
    DictObject* dict(const void* d, const char* call);

    // patchers and boxes
    Box* box_of(const t_object* x) const;
    View* view_of(const t_object* x) const;
    Patcher* patcher_of_object(const t_object* x) const;
    void remove_box(Box* box);  // from its patcher, as jbox_free does
    void delete_box(Box* box);
    void free_patcher(Patcher* p);
    Box* new_box(Patcher* patcher, std::string_view class_name, const Dict& saved);
    // The class, loaded, when boxes of it can be made; else null and why.
    ClassRec* constructible_class(std::string_view class_name, std::string* why);
    t_object* construct(CreationContext& ctx, const Dict& saved);
    Box* make_box(Patcher* patcher, ClassRec* cls, t_object* obj, t_jbox* jbox);
    void rename_box(Box* box, t_symbol* wanted);
    void bring_to_front(Box* box);
    void close_view(View* v);
    // views.cpp: a box of the view's patcher is going; the view lets go of
    // it, and of a drag it held in delta mode.
    void box_going(View* v, const Box* box);

    // deferral
    void run(Deferred& d);
    bool run_one(std::deque<Deferred>& q);

    // modules
    bool load_class(std::string_view name);
    void unload_modules();

    // cursor
    Point view_origin(const View* v) const;
    void move_pointer(Point screen, const View* v, const Box* b, bool log);
    void set_drag_hidden(bool hidden, const View* v, const Box* b);
    void start_display_counter();  // the system's, as the host finds it
    void poll_display_counter();
    void restore_display_counter();
    int initial_display_counter = 0;

    void close();
    ~Impl();
};

Host::Impl* current_impl();

// The system cursor's display counter where the system keeps one (Windows),
// read without changing it; else 0.
int system_display_counter();

Dict dict_contents(Host::Impl* h, t_object* d);
void register_attr_class(Host::Impl* h);
void register_dict_class(Host::Impl* h);
void register_patcher_class(Host::Impl* h);
void register_view_class(Host::Impl* h);
void register_patcher_scripting(Host::Impl* h);  // scripting.cpp

// Walks over a patcher's boxes in drawing order or its open views, as the
// C API hands them out: the first one's object, and the object of the one
// after `item` (null at the end, or when `item` is not in the list).
template <typename T>
t_object* first_object(const std::vector<T*>& list) {
    return list.empty() ? nullptr : list.front()->impl().obj;
}

template <typename T>
t_object* object_after(const std::vector<T*>& list, const T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end() || ++it == list.end()) {
        return nullptr;
    }
    return (*it)->impl().obj;
}

// A box's method of that name (instance first), for the host's own calls.
const MethodRec* event_method(const Box* b, const t_symbol* name);

std::string format_point(double x, double y);
std::string format_rect(const Rect& r);

}  // namespace headless
