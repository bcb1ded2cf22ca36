// Patchers and boxes: the patchers the host holds, their boxes in drawing
// order with their names and the grid for hit testing, the boxes and
// patchers gone but still held, the contexts of boxes being made, and the
// dictionaries boxes are made from.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "common.h"

namespace headless {

struct CreationContext {
    Patcher* patcher = nullptr;  // null for an object made outside any patcher
    ClassRec* cls = nullptr;
    t_object* dict = nullptr;
    t_object* object = nullptr;  // the box's record, once jbox_new saw it
    Box* box = nullptr;
    std::vector<t_object*> made;  // objects of the class allocated meanwhile
    bool behind = false;          // the box goes behind the others, as boxes read from a file
};

// A dictionary the host made; one held in an entry of another (a single
// object atom) names that other as its owner, which frees it.
struct DictObject {
    t_object ob;
    std::vector<std::pair<t_symbol*, std::vector<t_atom>>>* entries;
    DictObject* owner;
};

// A box's dictionary as its constructor left it, kept once the host's
// dictionary object is gone: the atoms' words in one block, and its shape
// (keys, each one's number of atoms, the atoms' types), which boxes of one
// kind share. A dictionary inside it is kept as its entries, each under
// the path of keys down to it.
class FrozenDict {
public:
    using Shapes = std::unordered_set<std::string>;
    // The dictionary an entry's object atom holds inside its owner, or null.
    using Nested = std::function<const DictObject*(const DictObject* owner, void* atom)>;
    FrozenDict() = default;
    FrozenDict(const DictObject& d, Shapes& shapes, const Nested& nested);
    Dict contents() const;
    explicit operator bool() const { return shape_ != nullptr; }

private:
    const std::string* shape_ = nullptr;
    std::unique_ptr<word[]> words_;
};

// Where a box sits in a patcher's grid of square cells.
struct GridPlace {
    bool placed = false;
    bool wide = false;  // too big (or not finite) for cells: kept in one list
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // cells covered, inclusive
};

// A patcher's boxes by the cells their rectangles cover, so a point is
// tested against the few boxes near it instead of every box.
class SpatialIndex {
public:
    // Where the box sits here is kept in `g`, one of the box's own.
    void place(Box* box, GridPlace& g, const Rect& r);  // first placing, or a move
    void remove(Box* box, GridPlace& g);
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
    static int32_t cell_of(double v);
    static uint64_t key(int64_t x, int64_t y) { return ((uint64_t)(uint32_t)x << 32) | (uint32_t)y; }
    std::unordered_map<uint64_t, SmallList<Box*>> cells_;  // most cells hold a box or two
    std::vector<Box*> wide_;
};

// A patcher's boxes by scripting name. Every box of a large patch may have
// a name: open addressing over two-word slots, nothing taken per name.
class NameIndex {
public:
    Box* find(const t_symbol* name) const;
    void set(const t_symbol* name, Box* box);
    void erase(const t_symbol* name);

private:
    struct Slot {
        const t_symbol* name = nullptr;
        Box* box = nullptr;
    };
    size_t home(const t_symbol* name) const;
    size_t slot_of(const t_symbol* name) const;  // its slot, or the empty one where it would go
    std::vector<Slot> slots_;
    size_t count_ = 0;
};

// Its object and whether it is still in its patcher head the record
// (BoxEnd), where a line to it reads them.
struct Box::Impl : BoxEnd {
    bool drag_delta = false;
    Box handle{*this};
    Host::Impl* host = nullptr;
    Patcher* patcher = nullptr;
    t_jbox* jbox = nullptr;  // the record itself for a user-interface box
    ClassRec* cls = nullptr;
    t_symbol* varname = nullptr;
    // Where a box without a box header stands, and where a box gone last
    // stood; a box with a header keeps its place there.
    std::unique_ptr<Rect> own_rect;
    t_atom_long flags = 0;
    FrozenDict dict;
    uint64_t number = 0;                // its id in the patcher is "obj-" and this number
    int64_t stacking = 0;               // grows towards the front
    SmallList<OutletRec*> incoming;    // outlets with a line to this box
    GridPlace grid;
    GridPlace shown_grid;              // in the presentation's grid

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    Box* self() { return &handle; }
    Rect get_rect() const {
        if (jbox) {
            const t_rect& r = jbox->b_patching_rect;
            return {r.x, r.y, r.width, r.height};
        }
        return own_rect ? *own_rect : Rect{};
    }
    // Only a box with a box header has a place in the presentation.
    bool in_presentation() const { return jbox && jbox->b_presentation; }
    Rect presentation_rect() const {
        if (jbox) {
            const t_rect& r = jbox->b_presentation_rect;
            return {r.x, r.y, r.width, r.height};
        }
        return get_rect();
    }
    Rect rect_for(bool presentation) const { return presentation ? presentation_rect() : get_rect(); }
    void put_rect(const Rect& r);
    void put_presentation_rect(const Rect& r);
    void placed();  // a rectangle or the presentation flag changed: the hit-testing grids follow
};

struct Patcher::Impl {
    Patcher* self = nullptr;
    Host::Impl* host = nullptr;
    t_object* obj = nullptr;
    std::string name;
    bool in_live = false;
    bool alive = true;
    std::vector<std::unique_ptr<Box::Impl>> owned;
    std::vector<Box*> order;  // the host's order: the front-most first, as a file lists them
    NameIndex names;
    uint64_t next_box_id = 1;
    int64_t front_stacking = 0;  // the front-most box's, and the back-most's
    int64_t back_stacking = 1;
    SpatialIndex hits;
    SpatialIndex shown;  // the boxes in the presentation, at their presentation rectangles
    bool presentation = false;  // views open in presentation

    int number_of(const View* v) const;
    bool holds(const Box* b) const;

    // Open views, a view's number its place here; the views module opens
    // and closes them, and moves the focus.
    const std::vector<View*>& views() const { return views_; }
    void add_view(View* view);
    void drop_view(View* view);
    Box* focus() const { return focus_; }
    void set_focus(Box* b) { focus_ = b; }

private:
    std::vector<View*> views_;
    Box* focus_ = nullptr;
};

class Patchers {
public:
    explicit Patchers(Host::Impl& host) : host_(host) {}
    // The host's own classes of patchers and dictionaries.
    void start();
    // Every patcher goes, as at the host's close.
    void free_all();
    // The host's end: the handles, held until now, go.
    void clear();

    // A patcher without views: the views module opens them.
    Patcher& new_patcher(PatcherOptions options);
    const std::vector<std::unique_ptr<Patcher>>& all() const { return patchers_; }
    ClassRec* patcher_class() const { return patcher_class_; }

    Box* box_of(const t_object* x) const;
    Patcher* patcher_of_object(const t_object* x) const;
    void remove_box(Box* box);  // from its patcher, as jbox_free does
    void delete_box(Box* box);
    void free_patcher(Patcher* p);
    Box* new_box(Patcher* patcher, std::string_view class_name, const Dict& saved, Placement at);
    // The class, loaded, when boxes of it can be made; else null and why.
    ClassRec* constructible_class(std::string_view class_name, std::string* why);
    t_object* construct(CreationContext& ctx, const Dict& saved);
    Box* make_box(Patcher* patcher, ClassRec* cls, t_object* obj, t_jbox* jbox, bool behind);
    void rename_box(Box* box, t_symbol* wanted);
    void bring_to_front(Box* box);
    // What an outlet with several lines sends, down each: right to left by
    // the place of the box it leads to, as in the environment, to the boxes
    // still there.
    void fire_lines(const OutletRec* o, t_symbol* s, t_host_long ac, t_atom* av);
    // A new object: when of the class of the box being made and the first
    // such, it belongs to that box's creation, which lists it.
    void note_made(ObjectRec* rec);
    // An object's free routine ran: its box goes.
    void object_freed(ObjectRec* rec);
    // What the views module hears: a box of a patcher is going; a patcher
    // is going, its boxes gone, and its views must close; and the object
    // behind a view, for the patcher's getnthview.
    Hook<void(Patcher*, const Box*)> box_going;
    Hook<void(Patcher*)> views_closing;
    Hook<t_object*(const View*)> view_object;
    void fail_next_lookup(std::string_view key) { failing_lookups_.emplace_back(key); }
    // True, once, when a look-up of the key was to fail.
    bool take_failing_lookup(const std::string& key);

    // dictionaries
    t_object* new_dict(const Dict& d);
    void free_dict(t_object* d);
    DictObject* dict(const void* d, const char* call);
    ClassRec* dict_class() const { return dict_class_; }
    // The host's end: a dictionary's entries go with its record.
    void release_dict(ObjectRec* rec);
    // A box's dictionary, kept past its constructor.
    FrozenDict freeze_dict(const DictObject& d) {
        return FrozenDict(d, dict_shapes_, [this](const DictObject* o, void* a) { return owned(o, a); });
    }
    DictObject* owned(const DictObject* owner, void* d);

private:
    Host::Impl& host_;
    std::vector<std::unique_ptr<Patcher>> patchers_;
    std::vector<std::unique_ptr<Patcher>> dead_patchers_;
    std::vector<std::unique_ptr<Box::Impl>> dead_boxes_;
    std::vector<CreationContext*> creating_;
    std::vector<std::string> failing_lookups_;
    ClassRec* patcher_class_ = nullptr;
    ClassRec* dict_class_ = nullptr;
    FrozenDict::Shapes dict_shapes_;
};

Dict dict_contents(Host::Impl* h, t_object* d);
void register_patcher_scripting(ClassRec* patcher_class);  // scripting.cpp

}  // namespace headless
