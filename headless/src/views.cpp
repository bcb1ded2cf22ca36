// Views and a person's input: pointer events go to the topmost box under the
// point in drawing order (in presentation, of the boxes there, at their
// rectangles there); a drag and its release go to the box that took the
// press; keys go to the box holding the focus. A box's rectangle for a view
// is the one that view shows.
#include <algorithm>

#include "classes.h"
#include "console.h"
#include "cursors.h"
#include "host_impl.h"
#include "objects.h"
#include "patchers.h"
#include "symbols.h"
#include "views.h"

namespace headless {
namespace {

bool takes_pointer(const Box* b) {
    const Box::Impl& B = const_cast<Box*>(b)->impl();
    if (!B.alive) {
        return false;
    }
    // Every view of this host is a person's, the patcher locked: a box made
    // to take no click when locked (a comment) lets it fall to the one below.
    return !(B.jbox && (B.jbox->b_ignoreclick || B.jbox->b_hidden || (B.flags & JBOX_IGNORELOCKCLICK)));
}

// Edges included: a point on the border line belongs to the box.
bool contains(const Rect& r, Point p) {
    // With x = 10 and width = 20, both 10 and 30 are inside, so two boxes that touch share their
    // common edge; box_at settles which of them gets the point.
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

// Null counts as not alive, which lets the call_ helpers below take whatever box_at, the focus or
// the hover holds without a test of their own.
bool alive(const Box* b) {
    return b && const_cast<Box*>(b)->impl().alive;
}

// A box without a jbox counts as foreground.
bool in_background(const Box* b) {
    const Box::Impl& B = const_cast<Box*>(b)->impl();
    return B.jbox && B.jbox->b_background;
}

// The frontmost of the boxes near the point that holds it and takes it; the
// background layer lies behind every box of the foreground. In
// presentation only the boxes there count, at their rectangles there.
Box* box_at(const View::Impl& V, Point p, const t_symbol* needs = nullptr) {
    Patcher::Impl& P = V.patcher->impl();
    const bool presentation = V.presentation;
    Box* found = nullptr;
    bool found_behind = false;
    (presentation ? P.shown : P.hits).near(p, [&](Box* b) {
        // Most boxes near the point do not hold it: that is asked first.
        if (!contains(b->impl().rect_for(presentation), p)) {
            return;
        }
        const bool behind = in_background(b);
        if (found && (behind != found_behind ? behind : found->impl().stacking > b->impl().stacking)) {
            return;
        }
        if (!takes_pointer(b)) {
            return;
        }
        if (needs && !event_method(b, needs)) {
            return;
        }
        found = b;
        found_behind = behind;
    });
    return found;
}

// The pointer-record name of an event, for the five events that have one.
const t_symbol* multitouch_name(const t_symbol* name) {
    const t_common_symbols_table& c = common();
    static const t_symbol* const down = gensym("mt_mousedown");
    static const t_symbol* const drag = gensym("mt_mousedrag");
    static const t_symbol* const up = gensym("mt_mouseup");
    static const t_symbol* const enter = gensym("mt_mouseenter");
    static const t_symbol* const leave = gensym("mt_mouseleave");
    if (name == c.s_mousedown) {
        return down;
    }
    if (name == c.s_mousedrag) {
        return drag;
    }
    if (name == c.s_mouseup) {
        return up;
    }
    if (name == c.s_mouseenter) {
        return enter;
    }
    return name == c.s_mouseleave ? leave : nullptr;
}

// A box that asked for pointer records gets them, where its class has the
// method, instead of the plain call: the person's pointer is the mouse,
// pointer 0, with no pressure, tilt or rotation to tell.
bool call_multitouch(Box* b, const t_symbol* name, View* v, Point p, int32_t mods) {
    const Box::Impl& B = b->impl();
    if (!B.cls || !(B.cls->box_flags & JBOX_MULTITOUCH)) {
        return false;
    }
    const t_symbol* mt = multitouch_name(name);
    const MethodRec* m = mt ? event_method(b, mt) : nullptr;
    if (!m) {
        return false;
    }
    t_mouseevent event{};
    event.type = eMouseEvent;
    event.index = 0;
    event.position = t_pt{p.x, p.y};
    event.modifiers = static_cast<t_modifiers>(mods);
    method_as<t_mt_method>(m->fn)(B.obj, v->impl().obj, &event);
    return true;
}

void call_mouse(Box* b, const t_symbol* name, View* v, Point p, int32_t mods) {
    if (!alive(b)) {
        return;
    }
    if (call_multitouch(b, name, v, p, mods)) {
        return;
    }
    if (const MethodRec* m = event_method(b, name)) {
        method_as<t_mouse_method>(m->fn)(b->impl().obj, v->impl().obj, t_pt{p.x, p.y}, mods);
    }
}

void call_focus(Box* b, const t_symbol* name, View* v) {
    if (!alive(b)) {
        return;
    }
    if (const MethodRec* m = event_method(b, name)) {
        method_as<t_focus_method>(m->fn)(b->impl().obj, v->impl().obj);
    }
}

void call_key(Box* b, const t_symbol* name, View* v, int32_t code, int32_t mods, int32_t ch) {
    if (!alive(b)) {
        return;
    }
    if (const MethodRec* m = event_method(b, name)) {
        method_as<t_key_method>(m->fn)(b->impl().obj, v->impl().obj, code, mods, ch);
    }
}

// View coordinates to screen coordinates: with the origin at (100, 80), the point (5, 7) becomes
// (105, 87).
Point screen(const View::Impl& V, Point p) {
    return {V.origin.x + p.x, V.origin.y + p.y};
}

// Drag-delta mode: the host hides the cursor and holds the pointer at the
// press point; the box hears movements instead of positions.
void begin_delta(View* v, Box* b) {
    View::Impl& V = v->impl();
    V.delta_active = true;
    V.host->cursors.set_drag_hidden(true, v, b);
    // The pointer goes to the press point, not to where the drag has got to, so a box that turns
    // delta mode on in mid-drag pulls the pointer back to where it was pressed.
    V.host->cursors.move_pointer(screen(V, V.press_point), v, b, false);
}


// The box may be null, as it is when the pressed box is going or already dead; the hidden cursor
// must be given back all the same.
void end_delta(View* v, Box* b) {
    View::Impl& V = v->impl();
    V.delta_active = false;
    V.host->cursors.set_drag_hidden(false, v, b);
}

}  // namespace

Rect rect_in_view(const Box* b, const View* v) {
    const Box::Impl& B = const_cast<Box*>(b)->impl();
    return B.rect_for(v && const_cast<View*>(v)->impl().presentation);
}

// Works without knowing whether the box still has an object: a dead box, or one whose object has
// no record, gives null, which callers take as "no handler".
const MethodRec* event_method(const Box* b, const t_symbol* name) {
    Box::Impl& B = const_cast<Box*>(b)->impl();
    if (!B.alive) {
        return nullptr;
    }
    // A live object's header leads to its record without the registry's lock.
    ObjectRec* rec = B.obj ? live_record(B.obj) : nullptr;
    if (!rec) {
        rec = B.host->objects.peek(B.obj);
    }
    return rec ? rec->find_method(name) : nullptr;
}

void Views::start() {
    view_class_ = host_.classes.make_host_class("jpatcherview", (t_host_long)sizeof(HostObject));
}

// The class is compared before the cast, since only objects of the view class are known to carry a
// View::Impl behind their header. Any other object gives null.
View* Views::view_of(const t_object* x) const {
    ObjectRec* rec = host_.objects.peek(x);
    if (!rec || rec->cls != view_class_) {
        return nullptr;
    }
    return ((View::Impl*)((const HostObject*)x)->impl)->self;
}

void Views::close_view(View* v) {
    View::Impl& V = v->impl();
    if (!V.open) {
        return;
    }
    V.patcher->impl().drop_view(v);
    std::unique_ptr<View> closing;
    for (auto it = open_views_.begin(); it != open_views_.end(); ++it) {
        if (it->get() == v) {
            closing = std::move(*it);
            open_views_.erase(it);
            break;
        }
    }
    if (V.delta_active) {
        end_delta(v, V.pressed);
    }
    V.open = false;
    V.hover = nullptr;
    V.pressed = nullptr;
    if (host_.objects.peek(V.obj)) {
        host_.objects.free_object(V.obj);
    }
    if (closing) {
        dead_views_.push_back(std::move(closing));
    }
}

void Views::box_going(Patcher* p, const Box* box) {
    shown_in_.erase(box);
    for (View* v : p->impl().views()) {
        View::Impl& V = v->impl();
        if (V.hover == box) {
            V.hover = nullptr;
        }
        if (V.pressed == box) {
            V.pressed = nullptr;
            V.pressed_inside = nullptr;
            if (V.delta_active) {
                end_delta(v, nullptr);
            }
        }
    }
}

void Views::close_views(Patcher* p) {
    while (!p->impl().views().empty()) {
        close_view(p->impl().views().back());
    }
}

// ---- the patcher's side ----

View& Views::open_view(Patcher* p) {
    auto impl = std::make_unique<View::Impl>();
    impl->host = &host_;
    impl->patcher = p;
    double n = (double)p->impl().views().size();
    impl->origin = {100 + 40 * n, 80 + 40 * n};
    impl->presentation = p->impl().presentation;
    auto* ob = (HostObject*)host_.objects.alloc_object(view_class_, true);
    ob->impl = impl.get();
    impl->obj = &ob->ob;
    auto view = std::make_unique<View>(std::move(impl));
    View* raw = view.get();
    raw->impl().self = raw;
    p->impl().add_view(raw);
    open_views_.push_back(std::move(view));
    return *raw;
}

View& Patcher::open_view() {
    return impl_->host->views.open_view(this);
}

void Patcher::close_view(View& view) {
    impl_->host->views.close_view(&view);
}

Point Views::point_inside(View* outer, const Box* box, View* inner, Point p) {
    const Rect r = rect_in_view(box, outer);
    const Point offset = shown_in_.at(box).offset;
    const Point o = outer->impl().origin;
    inner->impl().origin = {o.x + r.x - offset.x, o.y + r.y - offset.y};
    return {p.x - r.x + offset.x, p.y - r.y + offset.y};
}

// ---- the public handle ----

void View::show_in(Box& box, Point offset) {
    impl_->host->views.show_in(this, &box, offset);
}

View::View(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
View::~View() = default;
View::Impl& View::impl() {
    return *impl_;
}

int View::number() const {
    return impl_->patcher->impl().number_of(this);
}

Patcher& View::patcher() const {
    return *impl_->patcher;
}

t_object* View::object() const {
    return impl_->obj;
}

Point View::origin() const {
    return impl_->origin;
}

bool View::presentation() const {
    return impl_->presentation;
}

void View::set_presentation(bool on) {
    // What the pointer is over is found again at its next move.
    impl_->presentation = on;
}

void View::press(Point p, int32_t modifiers) {
    View::Impl& V = *impl_;
    if (!V.open) {
        return;
    }
    Patcher::Impl& P = V.patcher->impl();
    const t_common_symbols_table& c = common();
    V.host->cursors.move_pointer(screen(V, p), this, nullptr, false);
    Box* b = box_at(V, p);
    if (!b) {
        V.host->console.log_unheard({Unheard::Kind::press, nullptr, this, "press " + format_point(p.x, p.y)});
    }
    // The focus moves before the press: to a box made with JBOX_HILITE, or
    // away when the press lands anywhere else.
    Box* wanted = b && (b->impl().flags & JBOX_HILITE) ? b : nullptr;
    if (P.focus() != wanted) {
        Box* old = P.focus();
        P.set_focus(nullptr);
        call_focus(old, c.s_focuslost, this);
        if (alive(wanted) && V.open) {
            P.set_focus(wanted);
            call_focus(wanted, c.s_focusgained, this);
        }
        V.host->console.log_state({StateChange::Kind::focus_moved, P.focus(), this, ""});
    }
    if (!V.open || !alive(b)) {
        V.pressed = nullptr;
        return;
    }
    V.pressed = b;
    V.press_point = p;
    V.last_drag = p;
    V.pressed_inside = V.host->views.shown_in(b);
    if (View* inner = V.pressed_inside) {
        inner->press(V.host->views.point_inside(this, b, inner, p), modifiers);
        return;
    }
    if (b->impl().drag_delta) {
        begin_delta(this, b);
    }
    call_mouse(b, c.s_mousedown, this, p, modifiers);
}

void View::drag(Point p, int32_t modifiers) {
    View::Impl& V = *impl_;
    Box* b = V.pressed;
    if (!V.open || !alive(b)) {
        return;
    }
    if (View* inner = V.pressed_inside) {
        if (inner->impl().open) {
            inner->drag(V.host->views.point_inside(this, b, inner, p), modifiers);
        }
        return;
    }
    const t_common_symbols_table& c = common();
    bool mode = b->impl().drag_delta;
    if (mode && !V.delta_active) {
        begin_delta(this, b);
    } else if (!mode && V.delta_active) {
        end_delta(this, b);
    }
    if (V.delta_active) {
        Point movement{p.x - V.last_drag.x, p.y - V.last_drag.y};
        V.last_drag = p;
        call_mouse(b, c.s_mousedragdelta, this, movement, modifiers);
        return;
    }
    V.last_drag = p;
    V.host->cursors.move_pointer(screen(V, p), this, nullptr, false);
    call_mouse(b, c.s_mousedrag, this, p, modifiers);
}

void View::release(Point p, int32_t modifiers) {
    View::Impl& V = *impl_;
    Box* b = V.pressed;
    V.pressed = nullptr;
    View* inside = std::exchange(V.pressed_inside, nullptr);
    if (!V.open) {
        return;
    }
    if (inside != nullptr) {
        if (inside->impl().open && alive(b)) {
            inside->release(V.host->views.point_inside(this, b, inside, p), modifiers);
        }
        return;
    }
    bool frozen = V.delta_active;
    if (!alive(b)) {
        if (frozen) {
            end_delta(this, nullptr);
        }
        return;
    }
    if (!frozen) {
        V.host->cursors.move_pointer(screen(V, p), this, nullptr, false);
    }
    call_mouse(b, common().s_mouseup, this, frozen ? V.press_point : p, modifiers);
    if (frozen && V.delta_active) {
        end_delta(this, b);
    }
}

void View::move(Point p, int32_t modifiers) {
    View::Impl& V = *impl_;
    if (!V.open) {
        return;
    }
    const t_common_symbols_table& c = common();
    V.host->cursors.move_pointer(screen(V, p), this, nullptr, false);
    Box* b = box_at(V, p);
    View* inner = V.host->views.shown_in(b);
    if (b != V.hover) {
        Box* old = V.hover;
        V.hover = b;
        if (View* left = V.host->views.shown_in(old)) {
            // Out of the box is out of the view shown in it.
            Box* was = std::exchange(left->impl().hover, nullptr);
            call_mouse(was, c.s_mouseleave, left, V.host->views.point_inside(this, old, left, p), modifiers);
        } else {
            call_mouse(old, c.s_mouseleave, this, p, modifiers);
        }
        if (V.hover == b && inner == nullptr) {
            call_mouse(b, c.s_mouseenter, this, p, modifiers);
        }
    }
    if (V.open && V.hover == b) {
        if (inner != nullptr) {
            inner->move(V.host->views.point_inside(this, b, inner, p), modifiers);
        } else {
            call_mouse(b, c.s_mousemove, this, p, modifiers);
        }
    }
}

void View::doubleclick(Point p, int32_t modifiers) {
    View::Impl& V = *impl_;
    if (!V.open) {
        return;
    }
    V.host->cursors.move_pointer(screen(V, p), this, nullptr, false);
    Box* b = box_at(V, p);
    if (!b) {
        V.host->console.log_unheard({Unheard::Kind::press, nullptr, this, "doubleclick " + format_point(p.x, p.y)});
    }
    if (View* inner = V.host->views.shown_in(b)) {
        inner->doubleclick(V.host->views.point_inside(this, b, inner, p), modifiers);
        return;
    }
    call_mouse(b, common().s_mousedoubleclick, this, p, modifiers);
}

void View::wheel(Point p, double dx, double dy, int32_t modifiers) {
    View::Impl& V = *impl_;
    if (!V.open) {
        return;
    }
    // A person wheels where the pointer is; a drag in delta mode keeps it frozen.
    if (!V.delta_active) {
        V.host->cursors.move_pointer(screen(V, p), this, nullptr, false);
    }
    const t_symbol* name = common().s_mousewheel;
    if (Box* top = V.host->views.shown_in_any() ? box_at(V, p) : nullptr) {
        if (View* inner = V.host->views.shown_in(top)) {
            inner->wheel(V.host->views.point_inside(this, top, inner, p), dx, dy, modifiers);
            return;
        }
    }
    // The wheel passes boxes that have no handler for it.
    Box* b = box_at(V, p, name);
    if (!b) {
        V.host->console.log_unheard({Unheard::Kind::wheel, nullptr, this, "wheel " + format_point(p.x, p.y)});
    }
    if (const MethodRec* m = b ? event_method(b, name) : nullptr) {
        method_as<t_wheel_method>(m->fn)(b->impl().obj, V.obj, t_pt{p.x, p.y}, modifiers, dx, dy);
    }
}

// The box holding the focus has the key first, then every object that hears
// the whole keyboard; only a key nothing heard is noted.
void View::key(int32_t keycode, int32_t modifiers, int32_t textchar) {
    View::Impl& V = *impl_;
    if (V.open) {
        Box* focus = V.patcher->impl().focus();
        call_key(focus, common().s_key, this, keycode, modifiers, textchar);
        if (V.host->classes.hand_key(false, keycode, modifiers, textchar) == 0 && !focus) {
            V.host->console.log_unheard({Unheard::Kind::key, nullptr, this, "key " + std::to_string(keycode)});
        }
    }
}

void View::keyup(int32_t keycode, int32_t modifiers, int32_t textchar) {
    static t_symbol* s_keyup = gensym("keyup");
    View::Impl& V = *impl_;
    if (V.open) {
        Box* focus = V.patcher->impl().focus();
        call_key(focus, s_keyup, this, keycode, modifiers, textchar);
        if (V.host->classes.hand_key(true, keycode, modifiers, textchar) == 0 && !focus) {
            V.host->console.log_unheard({Unheard::Kind::key, nullptr, this, "keyup " + std::to_string(keycode)});
        }
    }
}

}  // namespace headless

using namespace headless;

extern "C" {

// A box's rectangle for a view: in presentation, its presentation rectangle.
t_max_err jbox_get_rect_for_view(t_object* box, t_object* patcherview, t_rect* rect) {
    Host::Impl* h = current_impl();
    if (!h) {
        return MAX_ERR_GENERIC;
    }
    h->console.ui_call("jbox_get_rect_for_view");
    ObjectRec* rec = h->objects.object(box, "jbox_get_rect_for_view");
    if (patcherview) {
        h->objects.object(patcherview, "jbox_get_rect_for_view (view)");
    }
    if (!rec || !rect) {
        return MAX_ERR_INVALID_PTR;
    }
    // A view in presentation shows the box at its presentation rectangle.
    View* v = patcherview ? h->views.view_of(patcherview) : nullptr;
    const bool presentation = v && v->presentation();
    if (rec->box) {
        Rect r = rec->box->impl().rect_for(presentation);
        *rect = {r.x, r.y, r.width, r.height};
        return MAX_ERR_NONE;
    }
    if (rec->jbox_made) {
        *rect = presentation ? ((t_jbox*)box)->b_presentation_rect : ((t_jbox*)box)->b_patching_rect;
        return MAX_ERR_NONE;
    }
    return MAX_ERR_GENERIC;
}

t_max_err jbox_set_rect_for_view(t_object* box, t_object* patcherview, t_rect* rect) {
    Host::Impl* h = current_impl();
    if (!h) {
        return MAX_ERR_GENERIC;
    }
    h->console.ui_call("jbox_set_rect_for_view");
    ObjectRec* rec = h->objects.object(box, "jbox_set_rect_for_view");
    if (patcherview) {
        h->objects.object(patcherview, "jbox_set_rect_for_view (view)");
    }
    if (!rec || !rect || !rec->box) {
        return MAX_ERR_INVALID_PTR;
    }
    View* v = patcherview ? h->views.view_of(patcherview) : nullptr;
    if (v && v->presentation() && rec->box->impl().jbox) {
        rec->box->set_presentation_rect({rect->x, rect->y, rect->width, rect->height});
    } else {
        rec->box->set_rect({rect->x, rect->y, rect->width, rect->height});
    }
    return MAX_ERR_NONE;
}

// Null for an object that is unknown or is not a patcher, as well as without a current host.
t_object* jpatcher_get_firstview(t_object* p) {
    Host::Impl* h = current_impl();
    if (!h || !h->objects.object(p, "jpatcher_get_firstview")) {
        return nullptr;
    }
    Patcher* patcher = h->patchers.patcher_of_object(p);
    return patcher ? first_object(patcher->impl().views()) : nullptr;
}

// Walks the views of the patcher this view belongs to; an object that is not a view gives null.
t_object* patcherview_get_nextview(t_object* pv) {
    Host::Impl* h = current_impl();
    if (!h || !h->objects.object(pv, "patcherview_get_nextview")) {
        return nullptr;
    }
    View* v = h->views.view_of(pv);
    return v ? object_after(v->impl().patcher->impl().views(), v) : nullptr;
}

}  // extern "C"
