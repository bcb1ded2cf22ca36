// Views and a person's input: each open view's place on the screen, what
// its pointer hovers over and pressed, a drag held in delta mode, and the
// views closed but still held.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "common.h"

namespace headless {

struct View::Impl {
    View* self = nullptr;
    Host::Impl* host = nullptr;
    Patcher* patcher = nullptr;
    t_object* obj = nullptr;
    Point origin;  // screen position of the view's (0, 0)
    bool open = true;
    Box* hover = nullptr;
    Box* pressed = nullptr;
    Point press_point;
    Point last_drag;
    bool delta_active = false;
    bool presentation = false;  // shows the presentation
    View* pressed_inside = nullptr;  // the view shown in the pressed box, which took the press
};

class Views {
public:
    explicit Views(Host::Impl& host) : host_(host) {}
    // The host's own class of views.
    void start();
    // The host's end: the closed views, held until now, go.
    void clear() {
        shown_in_.clear();
        open_views_.clear();
        dead_views_.clear();
    }
    View& open_view(Patcher* p);

    View* view_of(const t_object* x) const;
    Point view_origin(const View* v) const { return const_cast<View*>(v)->impl().origin; }
    ClassRec* view_class() const { return view_class_; }
    void close_view(View* v);
    // A box of the patcher is going; each of its views lets go of it, and
    // of a drag it held in delta mode.
    void box_going(Patcher* p, const Box* box);
    void close_views(Patcher* p);
    t_object* object_of(const View* v) const { return const_cast<View*>(v)->impl().obj; }

    // The views shown inside boxes of other patchers (bpatchers).
    struct Shown {
        View* view = nullptr;
        Point offset;
    };
    void show_in(View* v, const Box* box, Point offset) { shown_in_[box] = {v, offset}; }
    bool shown_in_any() const { return !shown_in_.empty(); }
    // The open view shown in the box, or null.
    View* shown_in(const Box* box) const {
        if (shown_in_.empty()) {
            return nullptr;
        }
        const auto found = shown_in_.find(box);
        return found != shown_in_.end() && found->second.view->impl().open ? found->second.view : nullptr;
    }
    // The point of `outer` over `box` in the view shown there, whose place
    // on the screen follows the box's.
    Point point_inside(View* outer, const Box* box, View* inner, Point p);

private:
    Host::Impl& host_;
    std::vector<std::unique_ptr<View>> open_views_;
    std::vector<std::unique_ptr<View>> dead_views_;
    std::unordered_map<const Box*, Shown> shown_in_;
    ClassRec* view_class_ = nullptr;
};

// A box's rectangle as the view shows it.
Rect rect_in_view(const Box* b, const View* v);

// A box's method of that name (instance first), for the host's own calls.
const MethodRec* event_method(const Box* b, const t_symbol* name);

}  // namespace headless
