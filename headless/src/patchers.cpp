// Patchers and boxes: drawing order, scripting names, creating a box from
// its dictionary as the host does, and deleting it.
#include <algorithm>
#include <utility>

#include "classes.h"
#include "console.h"
#include "host_impl.h"
#include "objects.h"
#include "patchers.h"
#include "symbols.h"

namespace headless {
namespace {

// Creates, orders, names and deletes the boxes of patchers, and answers the calls by which modules
// walk them. Patchers::new_box runs a class's constructor under a CreationContext, which lets the
// new object find its patcher before its box exists, then makes a box if the constructor made
// none. A patcher's state is spread over its list of owned boxes, its front-to-back order, its
// name index and its two placement indexes, and make_box, rename_box and remove_box keep these in
// step. Removed boxes and patchers move to dead lists, so handles still held stay readable until
// Patchers::clear.
Patcher::Impl* patcher_impl(void* p) {
    Host::Impl* h = current_impl();
    ObjectRec* rec = h ? h->objects.object(p, "patcher message") : nullptr;
    if (!rec || rec->cls != h->patchers.patcher_class()) {
        return nullptr;
    }
    return (Patcher::Impl*)((HostObject*)p)->impl;
}

// The patcher's own messages.
void* patcher_getnamedbox(t_object* p, t_symbol* name) {
    Patcher::Impl* P = patcher_impl(p);
    // The empty symbol stands for a box without a name, so it never matches one.
    if (!P || !name || name == common().s_nothing) {
        return nullptr;
    }
    Box* box = P->names.find(name);
    return box ? box->impl().obj : nullptr;
}

// The number is a position in the list of views, so dropping a view moves those after it down by
// one.
void* patcher_getview(t_object* p, t_ptr_int number) {
    Patcher::Impl* P = patcher_impl(p);
    if (!P || number < 0 || number >= (t_ptr_int)P->views().size()) {
        return nullptr;
    }
    return P->host->patchers.view_object(P->views()[(size_t)number]);
}

// The answer travels in the pointer-sized return value: 1 or 0, with 0 also for anything that
// isn't a live patcher.
void* patcher_isinlive(t_object* p) {
    Patcher::Impl* P = patcher_impl(p);
    return (void*)(t_ptr_int)(P && P->in_live ? 1 : 0);
}

}  // namespace

// Must run before the first patcher or dictionary is made: patcher_class_ and dict_class_ are what
// later checks compare a record's class with before casting the object.
void Patchers::start() {
    Classes& classes = host_.classes;
    dict_class_ = classes.make_host_class("dictionary", (t_host_long)sizeof(DictObject));
    patcher_class_ = classes.make_host_class("jpatcher", (t_host_long)sizeof(HostObject));
    classes.add_host_method(patcher_class_, "getnamedbox", as_method(patcher_getnamedbox));
    classes.add_host_method(patcher_class_, "getnthview", as_method(patcher_getview));
    classes.add_host_method(patcher_class_, "isinlive", as_method(patcher_isinlive));
    register_patcher_scripting(patcher_class_);
}

void Patchers::free_all() {
    // free_patcher moves each patcher out of patchers_, which is what ends the loop.
    while (!patchers_.empty()) {
        free_patcher(patchers_.back().get());
    }
}

// Destroys the handles themselves, so no Box or Patcher pointer may be used after this. It frees
// no objects; free_all does that and has to come first.
void Patchers::clear() {
    patchers_.clear();
    dead_patchers_.clear();
    dead_boxes_.clear();
}

int Patcher::Impl::number_of(const View* v) const {
    for (size_t i = 0; i < views_.size(); ++i) {
        if (views_[i] == v) {
            return (int)i;
        }
    }
    return -1;
}

bool Patcher::Impl::holds(const Box* b) const {
    return b && std::find(order.begin(), order.end(), b) != order.end();
}

void Patcher::Impl::add_view(View* view) {
    views_.push_back(view);
}

void Patcher::Impl::drop_view(View* view) {
    views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
}

// The table must not be empty. Its size starts at 16 and only doubles, so size minus one works as
// a mask that keeps the result in range.
size_t NameIndex::home(const t_symbol* name) const {
    // Fibonacci hashing: symbols lie at steps of their record's size.
    return (size_t)(((uint64_t)(uintptr_t)name * 0x9E3779B97F4A7C15ull) >> 32) & (slots_.size() - 1);
}

// Gives the slot holding the name or, failing that, the empty slot where it would go. The search
// steps on one slot at a time and wraps round; it ends because set() always leaves some slots
// empty.
size_t NameIndex::slot_of(const t_symbol* name) const {
    size_t i = home(name);
    while (slots_[i].name && slots_[i].name != name) {
        i = (i + 1) & (slots_.size() - 1);
    }
    return i;
}

Box* NameIndex::find(const t_symbol* name) const {
    if (slots_.empty() || !name) {
        return nullptr;
    }
    // For an unknown name this is an empty slot, whose box is null.
    return slots_[slot_of(name)].box;
}

void NameIndex::set(const t_symbol* name, Box* box) {
    // Keeps the table at most four fifths full. With 16 slots the twelfth name fits (60 against
    // 64) and the thirteenth (65) doubles the table to 32. The test comes before the look-up, so
    // replacing a name already there can grow it too.
    if ((count_ + 1) * 5 > slots_.size() * 4) {
        std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(slots_.empty() ? 16 : slots_.size() * 2));
        for (const Slot& s : old) {
            if (s.name) {
                // A name's home depends on the table's size, so each entry is placed afresh and
                // not copied across by position.
                slots_[slot_of(s.name)] = s;
            }
        }
    }
    Slot& s = slots_[slot_of(name)];
    // A name already present gets the new box and isn't counted twice.
    count_ += s.name ? 0 : 1;
    s = {name, box};
}

void NameIndex::erase(const t_symbol* name) {
    if (slots_.empty() || !name) {
        return;
    }
    size_t hole = slot_of(name);
    if (!slots_[hole].name) {
        return;
    }
    --count_;
    // Later slots of the run move back into the hole when their home lies
    // at or before it, so that no search stops short of them.
    const size_t mask = slots_.size() - 1;
    for (size_t j = (hole + 1) & mask; slots_[j].name; j = (j + 1) & mask) {
        const size_t h = home(slots_[j].name);
        // Compares, with wrap-round, how far the entry lies from its home and from the hole. With
        // the hole at 3 and an entry at 5, a home of 3 gives 2 >= 2 and it moves back; a home of 4
        // gives 1 >= 2 and it stays, since at 3 it would lie before its home and never be found.
        if (((j - h) & mask) >= ((j - hole) & mask)) {
            slots_[hole] = slots_[j];
            hole = j;
        }
    }
    // The last hole is emptied only now, once nothing after it needs the run unbroken.
    slots_[hole] = Slot{};
}

// The rectangle lives in the object's box header when there is one, and otherwise in own_rect.
// Either way placed() has to follow, or the patcher's indexes would keep the old position.
void Box::Impl::put_rect(const Rect& r) {
    if (jbox) {
        jbox->b_patching_rect = {r.x, r.y, r.width, r.height};
    } else if (own_rect) {
        *own_rect = r;
    } else {
        own_rect = std::make_unique<Rect>(r);
    }
    placed();
}

void Box::Impl::put_presentation_rect(const Rect& r) {
    // A box without a header has a single rectangle, which serves for both modes.
    if (!jbox) {
        put_rect(r);
        return;
    }
    jbox->b_presentation_rect = {r.x, r.y, r.width, r.height};
    placed();
}

// Brings both indexes up to date: hits by the patching rectangle, shown by the presentation one,
// and the latter only while the box is in presentation. A dead box is left out, so moving one
// through an old handle can't put it back.
void Box::Impl::placed() {
    if (!alive || !patcher) {
        return;
    }
    Patcher::Impl& P = patcher->impl();
    P.hits.place(self(), grid, get_rect());
    if (in_presentation()) {
        P.shown.place(self(), shown_grid, presentation_rect());
    } else {
        P.shown.remove(self(), shown_grid);
    }
}

// Uses peek, so a freed or unknown address gives null without recording a violation.
Box* Patchers::box_of(const t_object* x) const {
    ObjectRec* rec = host_.objects.peek(x);
    return rec ? rec->box : nullptr;
}

Patcher* Patchers::patcher_of_object(const t_object* x) const {
    ObjectRec* rec = host_.objects.peek(x);
    // The class is checked first because the cast below holds only for the host's own patcher
    // objects.
    if (!rec || rec->cls != patcher_class_) {
        return nullptr;
    }
    return ((Patcher::Impl*)((const HostObject*)x)->impl)->self;
}

Box* Patchers::make_box(Patcher* patcher, ClassRec* cls, t_object* obj, t_jbox* jbox, bool behind) {
    host_.console.edit_call("a box made");
    auto editing = host_.editing_patch();
    Patcher::Impl& P = patcher->impl();
    auto impl = std::make_unique<Box::Impl>();
    impl->host = &host_;
    impl->patcher = patcher;
    impl->obj = obj;
    impl->jbox = jbox;
    impl->cls = cls;
    impl->varname = common().s_nothing;
    impl->number = P.next_box_id++;
    if (!jbox) {
        impl->own_rect = std::make_unique<Rect>();
    }
    // Taken before the move below empties impl. The Impl itself stays at the same address, so b
    // remains valid as owned grows.
    Box* b = impl->self();
    P.owned.push_back(std::move(impl));
    // The front of order is the front-most box. The stacking numbers follow it: a new front box
    // takes the next number up and a box behind takes the next one down, so no other box needs
    // renumbering.
    if (behind) {
        P.order.push_back(b);
        b->impl().stacking = --P.back_stacking;
    } else {
        P.order.insert(P.order.begin(), b);
        b->impl().stacking = ++P.front_stacking;
    }
    // Needs the patcher and the rectangle's home set, which is why it comes after them.
    b->impl().placed();
    // This link is how box_of and object_freed get from an object to its box.
    if (ObjectRec* rec = host_.objects.peek(obj)) {
        rec->box = b;
    }
    return b;
}

// Names are unique within a patcher: a name another box holds is taken in
// the form name[1], name[2], ... as when the environment pastes a copy.
void Patchers::rename_box(Box* box, t_symbol* wanted) {
    host_.console.edit_call("a box renamed");
    auto editing = host_.editing_patch();
    Box::Impl& B = box->impl();
    Patcher::Impl& P = B.patcher->impl();
    t_symbol* name = wanted && wanted->s_name ? wanted : common().s_nothing;
    if (name != common().s_nothing) {
        Box* holder = P.names.find(name);
        // A box asking for the name it already holds keeps it as it is.
        if (holder && holder != box) {
            for (int n = 1;; ++n) {
                t_symbol* candidate = gensym((std::string(name->s_name) + "[" + std::to_string(n) + "]").c_str());
                Box* c = P.names.find(candidate);
                // If "dial" and "dial[1]" are held by others, the box becomes "dial[2]". A box
                // that is itself "dial[1]" and asks for "dial" again stays "dial[1]".
                if (!c || c == box) {
                    name = candidate;
                    break;
                }
            }
        }
    }
    // The old name goes before the new one is set: when the two are the same, the other order
    // would erase the entry just made.
    if (B.varname && B.varname != common().s_nothing) {
        if (P.names.find(B.varname) == box) {
            P.names.erase(B.varname);
        }
    }
    if (name != common().s_nothing) {
        P.names.set(name, box);
    }
    B.varname = name;
    if (B.jbox) {
        // The header gets the name actually given, number and all, so a module reading the field
        // sees the same name as the index.
        B.jbox->b_varname = name;
    }
}

void Patchers::object_freed(ObjectRec* rec) {
    host_.classes.object_freed(rec->obj);
    if (rec->box) {
        remove_box(rec->box);
    }
}

void Patchers::fire_lines(const OutletRec* o, t_symbol* s, t_host_long ac, t_atom* av) {
    // Works on a copy, since a receiver may add or remove connections while the value is on its
    // way.
    std::vector<Connection> lines = o->connections;
    // Right to left by the receivers' left edges: boxes at x 10, 200 and 90 are reached in the
    // order 200, 90, 10. Equal positions keep the order in which they were connected.
    std::stable_sort(lines.begin(), lines.end(), [](const Connection& a, const Connection& b) {
        return static_cast<const Box::Impl*>(a.to)->get_rect().x > static_cast<const Box::Impl*>(b.to)->get_rect().x;
    });
    for (const Connection& c : lines) {
        // Tested at each delivery because an earlier receiver may have deleted this box. Its Impl
        // can still be read then, as remove_box keeps it.
        if (c.to->alive) {
            host_.classes.deliver_to_inlet(c.to->obj, c.inlet, s, ac, av);
        }
    }
}

void Patchers::bring_to_front(Box* box) {
    Box::Impl& B = box->impl();
    if (!B.alive) {
        return;
    }
    auto& order = B.patcher->impl().order;
    auto it = std::find(order.begin(), order.end(), box);
    if (it == order.end()) {
        return;
    }
    // Moves the one box and keeps the order of the rest: a b c d with c brought forward becomes c
    // a b d.
    std::rotate(order.begin(), it, std::next(it));
    B.stacking = ++B.patcher->impl().front_stacking;
    host_.console.log_state({StateChange::Kind::box_to_front, box, nullptr, ""});
}

void Patchers::remove_box(Box* box) {
    Box::Impl& B = box->impl();
    if (!B.alive) {
        return;
    }
    host_.console.edit_call("a box freed");
    auto editing = host_.editing_patch();
    // Set before anything else is undone, so a second call from further down, or from delete_box
    // afterwards, returns at once.
    B.alive = false;
    // The record is about to go: the handle keeps what it last showed.
    if (!B.own_rect) {
        B.own_rect = std::make_unique<Rect>(B.get_rect());
    }
    // Only after the rectangle has been copied, which get_rect reads from the header while there
    // is one.
    B.jbox = nullptr;
    Patcher::Impl& P = B.patcher->impl();
    // Taken out by hand, because placed() does nothing for a box that is no longer alive.
    P.hits.remove(box, B.grid);
    P.shown.remove(box, B.shown_grid);
    // A whole patcher goes from the back: then each box is found at once.
    if (!P.order.empty() && P.order.back() == box) {
        P.order.pop_back();
    } else {
        P.order.erase(std::remove(P.order.begin(), P.order.end(), box), P.order.end());
    }
    // The name is dropped only if the index leads to this box, so another box's entry survives.
    if (P.names.find(B.varname) == box) {
        P.names.erase(B.varname);
    }
    if (P.focus() == box) {
        P.set_focus(nullptr);
        host_.console.log_state({StateChange::Kind::focus_moved, nullptr, nullptr, ""});
    }
    // Called while the incoming lines, the dictionary and the object's link to the box are still
    // in place.
    box_going(B.patcher, box);
    // Only the outlets with a line here; those of freed objects hold none.
    for (OutletRec* o : B.incoming) {
        auto& c = o->connections;
        // Drops every line from this outlet to the box at once. An outlet connected twice is
        // listed twice in incoming, and the second pass finds nothing left.
        c.erase(std::remove_if(c.begin(), c.end(), [&](const Connection& k) { return k.to == &B; }), c.end());
    }
    B.incoming.clear();
    if (ObjectRec* rec = host_.objects.peek(B.obj)) {
        rec->box = nullptr;
    }
    B.dict = FrozenDict();
    // Searched from the newest, which suits a patcher being emptied from the end.
    for (auto it = P.owned.rbegin(); it != P.owned.rend(); ++it) {
        if ((*it)->self() == box) {
            // Kept, not destroyed: handlers up the stack may still hold it.
            dead_boxes_.push_back(std::move(*it));
            // Turns the reverse iterator into the forward one for the same element, as erase
            // requires.
            P.owned.erase(std::next(it).base());
            break;
        }
    }
}

void Patchers::delete_box(Box* box) {
    if (!box->impl().alive) {
        return;
    }
    auto editing = host_.editing_patch();
    // Freeing the object may already take the box with it; remove_box below then finds it dead and
    // does nothing. If the object has gone already, only the box is left to remove.
    if (host_.objects.peek(box->impl().obj)) {
        host_.objects.free_object(box->impl().obj);
    }
    remove_box(box);
}

void Patchers::free_patcher(Patcher* p) {
    Patcher::Impl& P = p->impl();
    if (!P.alive) {
        return;
    }
    auto editing = host_.editing_patch();
    // The boxes go while the patcher is still alive and has its object, so their free routines can
    // still reach it. The loop relies on delete_box taking each box out of order.
    while (!P.order.empty()) {
        delete_box(P.order.back());
    }
    views_closing(p);
    P.alive = false;
    // An object that is no longer live is passed over, not freed a second time.
    if (host_.objects.peek(P.obj)) {
        host_.objects.free_object(P.obj);
    }
    for (auto it = patchers_.begin(); it != patchers_.end(); ++it) {
        if (it->get() == p) {
            // The handle moves to the dead list, so pointers to it stay valid until clear().
            dead_patchers_.push_back(std::move(*it));
            patchers_.erase(it);
            break;
        }
    }
}

namespace {

// An object box's creation arguments: the words of its "text" after the
// class name, up to the first @attribute (those reach the object through
// its dictionary).
std::vector<t_atom> creation_arguments(const Dict& saved) {
    std::vector<t_atom> out;
    for (const auto& [key, atoms] : saved) {
        if (key != "text" || atoms.empty()) {
            continue;
        }
        // The text is either one symbol still to be split or a list of words already. "scale 0 127
        // @mode 1" as one symbol gives five words, of which 0 and 127 are returned.
        Atoms words = atoms.size() == 1 && atoms[0].kind == Atom::Kind::Symbol ? parse_atoms(atoms[0].s) : atoms;
        for (size_t i = 1; i < words.size(); ++i) {
            if (words[i].kind == Atom::Kind::Symbol && !words[i].s.empty() && words[i].s[0] == '@') {
                break;
            }
            out.push_back(to_host_atom(words[i]));
        }
    }
    return out;
}

// The saved dictionary as the constructor sees it: with the class name.
Dict with_class_name(const Dict& saved, std::string_view class_name) {
    Dict full = saved;
    // A "maxclass" already saved is kept, even if it differs from the class asked for. The name is
    // added to the copy, never to the caller's dictionary.
    bool has_class = std::any_of(full.begin(), full.end(), [](const auto& kv) { return kv.first == "maxclass"; });
    if (!has_class) {
        full.insert(full.begin(), {"maxclass", {Atom(std::string(class_name))}});
    }
    return full;
}

}  // namespace

ClassRec* Patchers::constructible_class(std::string_view class_name, std::string* why) {
    // Loading comes first, so that find_class has a record to give. why must not be null and is
    // written only on failure.
    if (!host_.classes.load_class(class_name)) {
        *why = "No such object";
        return nullptr;
    }
    ClassRec* cls = host_.classes.find_class(class_name);
    if (!cls->mnew) {
        *why = "can't be made in a patcher";
        return nullptr;
    }
    return cls;
}

// Leaves ctx.dict to the caller, who must free it whether or not an object came back.
t_object* Patchers::construct(CreationContext& ctx, const Dict& saved) {
    ctx.dict = new_dict(saved);
    // A stack, because a constructor may itself make other objects; note_made looks only at the
    // innermost one.
    creating_.push_back(&ctx);
    std::vector<t_atom> args = creation_arguments(saved);
    // With the dictionary flag the box's dictionary comes last, behind the
    // creation arguments.
    if (ctx.cls->pub.c_flags & CLASS_FLAG_NEWDICTIONARY) {
        // A box with two arguments whose class has this flag is thus called with three atoms, the
        // last holding the dictionary object.
        t_atom arg;
        atom_setobj(&arg, ctx.dict);
        args.push_back(arg);
    }
    void* made = method_as<t_new_method>(ctx.cls->mnew)(ctx.cls->sym, (t_host_long)args.size(),
                                                         args.empty() ? nullptr : args.data());
    creating_.pop_back();
    // The context lives on the caller's stack, so no record may keep pointing to it. The look-up
    // passes over objects the constructor has already freed.
    for (t_object* o : ctx.made) {
        if (ObjectRec* rec = host_.objects.peek(o)) {
            rec->creation = nullptr;
        }
    }
    return (t_object*)made;
}

// Ties a new object to the construction under way, so that object_obex_lookup can find its patcher
// before it has a box. Helper objects of another class are left alone, and so is anything made
// once the context knows its object.
void Patchers::note_made(ObjectRec* rec) {
    if (!creating_.empty() && creating_.back()->cls == rec->cls && !creating_.back()->object) {
        rec->creation = creating_.back();
        creating_.back()->made.push_back(rec->obj);
    }
}

bool Patchers::take_failing_lookup(const std::string& k) {
    auto& f = failing_lookups_;
    auto it = std::find(f.begin(), f.end(), k);
    if (it != f.end()) {
        // One entry is used up for each look-up, so a key listed twice fails twice.
        f.erase(it);
        return true;
    }
    return false;
}

Box* Patchers::new_box(Patcher* patcher, std::string_view class_name, const Dict& saved, Placement at) {
    // Held from here to the end, so the patch isn't seen with the box half made.
    auto editing = host_.editing_patch();
    std::string why;
    ClassRec* cls = constructible_class(class_name, &why);
    if (!cls) {
        host_.console.post_text(Level::error, {}, std::string(class_name) + ": " + why);
        return nullptr;
    }
    Dict full = with_class_name(saved, class_name);
    CreationContext ctx;
    ctx.patcher = patcher;
    ctx.cls = cls;
    ctx.behind = at == Placement::behind;
    t_object* obj = construct(ctx, full);
    // A constructor may return null or an object it has already freed; both count as failure.
    ObjectRec* rec = obj ? host_.objects.peek(obj) : nullptr;
    if (!rec) {
        // No object: whatever box the constructor began leaves the patcher.
        if (ctx.box) {
            remove_box(ctx.box);
        }
        free_dict(ctx.dict);
        return nullptr;
    }
    // Set already if the constructor made its own box; that box is then used as it stands.
    Box* box = rec->box;
    if (!box) {
        // A class without a box header: the host keeps the box for it.
        box = make_box(patcher, cls, obj, nullptr, ctx.behind);
        for (const auto& [key, atoms] : full) {
            if (key == "patching_rect") {
                Rect r;
                double* f[] = {&r.x, &r.y, &r.width, &r.height};
                std::vector<t_atom> a = to_host_atoms(atoms);
                // A short list sets only what it has: two numbers give x and y and leave the width
                // and height at their defaults.
                for (size_t i = 0; i < 4 && i < a.size(); ++i) {
                    *f[i] = atom_getfloat(&a[i]);
                }
                box->impl().put_rect(r);
            } else if (key == "varname" && !atoms.empty()) {
                // Goes through rename_box, so a name already taken in this patcher gets its number
                // here too.
                rename_box(box, gensym(atoms[0].text().c_str()));
            }
        }
    }
    // The dictionary was lent for the constructor only: a module that kept
    // it meets a freed object.
    if (ObjectRec* d = host_.objects.peek(ctx.dict); d && d->cls == dict_class_) {
        // Copied out before the dictionary is freed, and only if the address still holds a live
        // dictionary, since the constructor could have freed it.
        box->impl().dict = freeze_dict(*(DictObject*)ctx.dict);
    }
    free_dict(ctx.dict);
    return box;
}

// ---- public handles ----

Patcher::Patcher(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Patcher::~Patcher() = default;
Patcher::Impl& Patcher::impl() {
    return *impl_;
}

Box* Patcher::new_box(std::string_view class_name, const Dict& saved, Placement at) {
    // A handle kept after its patcher was freed can be called, but makes nothing.
    if (!impl_->alive) {
        return nullptr;
    }
    return impl_->host->patchers.new_box(this, class_name, saved, at);
}

void Patcher::delete_box(Box& box) {
    impl_->host->patchers.delete_box(&box);
}

Box* Patcher::find(std::string_view varname) const {
    // gensym gives one symbol for each spelling, which lets the index compare pointers instead of
    // text.
    return impl_->names.find(gensym(std::string(varname).c_str()));
}

std::vector<Box*> Patcher::boxes() const {
    return impl_->order;
}

std::vector<Box*> Patcher::drawn() const {
    // Painted as the person sees them: the background layer first, then
    // from the back-most box to the front-most.
    std::vector<Box*> drawn(impl_->order.rbegin(), impl_->order.rend());
    // Stable, so each layer keeps its back-to-front order: a, b, c with only b in the background
    // becomes b, a, c. A box without a header counts as foreground.
    std::stable_partition(drawn.begin(), drawn.end(), [](Box* b) {
        const Box::Impl& B = b->impl();
        return B.alive && B.jbox && B.jbox->b_background;
    });
    return drawn;
}

// Goes through the boxes in the order they are owned, then outlets from the left. visit runs
// inside loops over the live lists, so it must not add or remove boxes or cords; work that does
// should go over the copy from cords().
void Patcher::each_cord(const std::function<void(const Cord&)>& visit) const {
    for (const auto& owned : impl_->owned) {
        Box* b = owned->self();
        ObjectRec* rec = b->impl().alive ? impl_->host->objects.peek(b->impl().obj) : nullptr;
        // A dead box has a null rec, which ends this loop before its first pass.
        for (size_t i = 0; rec && i < rec->outlets.size(); ++i) {
            for (const Connection& c : rec->outlets[i]->connections) {
                visit({b, (int)i, static_cast<Box::Impl*>(c.to)->self(), c.inlet});
            }
        }
    }
}

std::vector<Cord> Patcher::cords() const {
    std::vector<Cord> out;
    each_cord([&](const Cord& c) { out.push_back(c); });
    return out;
}

void Patcher::connect(Box& from, int outlet, Box& to, int inlet) {
    // A box whose object has gone fails here too and gets the same message as a wrong outlet
    // number.
    ObjectRec* rec = impl_->host->objects.peek(from.impl().obj);
    if (!rec || outlet < 0 || outlet >= (int)rec->outlets.size()) {
        impl_->host->console.post_text(Level::error, {},
                               "connect: " + from.class_name() + " has no outlet " + std::to_string(outlet));
        return;
    }
    OutletRec* o = rec->outlets[(size_t)outlet];
    auto editing = impl_->host->editing_patch();
    // Recorded at both ends: the outlet sends along its connections, and remove_box uses incoming
    // to find the outlets to cut. The inlet number is stored as given, and connecting the same
    // pair twice makes two cords, each delivering the value.
    o->connections.push_back({&to.impl(), inlet});
    to.impl().incoming.push_back(o);
}

void Patcher::set_in_live(bool in_live) {
    impl_->in_live = in_live;
}

std::vector<View*> Patcher::views() const {
    return impl_->views();
}

View* Patcher::view(int number) const {
    if (number < 0 || number >= (int)impl_->views().size()) {
        return nullptr;
    }
    return impl_->views()[(size_t)number];
}

Box* Patcher::focused() const {
    return impl_->focus();
}

t_object* Patcher::object() const {
    return impl_->obj;
}

const std::string& Patcher::name() const {
    return impl_->name;
}

// ---- the host's side ----

Patcher& Patchers::new_patcher(PatcherOptions options) {
    auto impl = std::make_unique<Patcher::Impl>();
    impl->host = &host_;
    impl->name = options.name;
    impl->in_live = options.in_live;
    impl->presentation = options.presentation;
    auto* ob = (HostObject*)host_.objects.alloc_object(patcher_class_, true);
    // The object points at the Impl and not at the handle; moving the unique_ptr below doesn't
    // change that address.
    ob->impl = impl.get();
    impl->obj = &ob->ob;
    auto p = std::make_unique<Patcher>(std::move(impl));
    Patcher* raw = p.get();
    // Can be set only once the handle exists; patcher_of_object returns it.
    raw->impl().self = raw;
    patchers_.push_back(std::move(p));
    return *raw;
}

void Host::free_patcher(Patcher& patcher) {
    impl_->patchers.free_patcher(&patcher);
}

std::vector<Patcher*> Host::patchers() const {
    std::vector<Patcher*> out;
    for (auto& p : impl_->patchers.all()) {
        out.push_back(p.get());
    }
    return out;
}

t_object* Host::new_unplaced(std::string_view class_name, const Dict& saved) {
    // Made outside any patcher: a failure is not posted.
    std::string why;
    ClassRec* cls = impl_->patchers.constructible_class(class_name, &why);
    if (!cls) {
        return nullptr;
    }
    // No patcher is put in the context.
    CreationContext ctx;
    ctx.cls = cls;
    t_object* obj = impl_->patchers.construct(ctx, with_class_name(saved, class_name));
    impl_->patchers.free_dict(ctx.dict);
    return obj;
}

void Host::fail_next_lookup(std::string_view key) {
    impl_->patchers.fail_next_lookup(key);
}

}  // namespace headless

using namespace headless;

extern "C" {

t_object* jpatcher_get_firstobject(t_object* p) {
    Host::Impl* h = current_impl();
    // object() records a violation for a freed address under this call's name; the look-up after
    // it is silent.
    if (!h || !h->objects.object(p, "jpatcher_get_firstobject")) {
        return nullptr;
    }
    Patcher* patcher = h->patchers.patcher_of_object(p);
    return patcher ? first_object(patcher->impl().order) : nullptr;
}

t_object* jbox_get_nextobject(t_object* b) {
    Host::Impl* h = current_impl();
    if (!h || !h->objects.object(b, "jbox_get_nextobject")) {
        return nullptr;
    }
    Box* box = h->patchers.box_of(b);
    // A live object without a box also gives null, the same answer as the end of the list.
    return box ? object_after(box->impl().patcher->impl().order, box) : nullptr;
}

t_symbol* jbox_get_varname(t_object* b) {
    Host::Impl* h = current_impl();
    if (!h || !h->objects.object(b, "jbox_get_varname")) {
        return nullptr;
    }
    Box* box = h->patchers.box_of(b);
    // A box without a name gives null, not the empty symbol it holds inside.
    if (!box || !box->impl().varname || box->impl().varname == common().s_nothing) {
        return nullptr;
    }
    return box->impl().varname;
}

t_max_err object_obex_lookup(void* x, t_symbol* key, t_object** val) {
    Host::Impl* h = current_impl();
    // Cleared before any check, so every failure leaves the caller with null.
    if (val) {
        *val = nullptr;
    }
    ObjectRec* rec = h ? h->objects.object(x, "object_obex_lookup") : nullptr;
    if (!rec || !key || !val) {
        return MAX_ERR_GENERIC;
    }
    std::string k = key->s_name;
    Box* box = rec->box;
    // Inside a constructor the box may not exist yet; the patcher then comes from the creation
    // context.
    Patcher* patcher = box ? box->impl().patcher : (rec->creation ? rec->creation->patcher : nullptr);
    // An arranged failure is spent only on an object under construction in a patcher; other
    // look-ups leave it waiting.
    if (rec->creation && patcher && h->patchers.take_failing_lookup(k)) {
        return MAX_ERR_GENERIC;
    }
    if (k == "#P" && patcher) {
        *val = patcher->impl().obj;
        return MAX_ERR_NONE;
    }
    // Fails until the object has its box, even when "#P" already succeeds.
    if (k == "#B" && box) {
        *val = box->impl().obj;
        return MAX_ERR_NONE;
    }
    return MAX_ERR_GENERIC;
}

}  // extern "C"
