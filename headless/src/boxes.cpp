// Boxes: the standard box attributes, jbox_new and its kin, the box's
// rectangle, and the public Box handle.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "classes.h"
#include "console.h"
#include "host_impl.h"
#include "objects.h"
#include "patchers.h"
#include "symbols.h"

namespace headless {
namespace {

// A box lives in two places, the t_jbox header inside the object and the host's Box, and this code
// keeps them in step. jbox_initclass gives a class the standard attributes over the header's
// fields, and jbox_new fills that header and makes the Box while an object is being created. Later
// attribute writes reach the Box through the after_set hooks at the top, which rename it, mark it
// placed or log the move. The public Box methods that look up the object or send to it check first
// that it is alive.
void varname_changed(ObjectRec* rec, AttrRec*) {
    Host::Impl* h = current_impl();
    // The name is read from the header, so a box without one is passed over, as is an object whose
    // Box has not been made yet.
    if (!h || !rec->box || !rec->box->impl().jbox) {
        return;
    }
    h->patchers.rename_box(rec->box, rec->box->impl().jbox->b_varname);
}

// The Box is told of the new place even during creation, but the move is logged only once creation
// is over, so an object's first placement does not count as a move.
void rect_changed(ObjectRec* rec, AttrRec*) {
    Host::Impl* h = current_impl();
    if (rec->box) {
        rec->box->impl().placed();
    }
    if (!h || !rec->box || rec->creation) {
        return;
    }
    h->console.log_state({StateChange::Kind::box_moved, rec->box, nullptr, format_rect(rec->box->impl().get_rect())});
}

// Follows the same rule as rect_changed; the "presentation " prefix is what tells the two kinds of
// move apart in the log.
void presentation_rect_changed(ObjectRec* rec, AttrRec*) {
    Host::Impl* h = current_impl();
    if (rec->box) {
        rec->box->impl().placed();
    }
    if (!h || !rec->box || rec->creation) {
        return;
    }
    h->console.log_state({StateChange::Kind::box_moved, rec->box, nullptr,
                          "presentation " + format_rect(rec->box->impl().presentation_rect())});
}

void presentation_changed(ObjectRec* rec, AttrRec*) {
    if (rec->box) {
        rec->box->impl().placed();
    }
}

// Everything but an empty value or "0" counts as on, so the "1" that jbox_initclass stores makes
// the rectangle saved.
bool saved_flag(const AttrRec* a) {
    const AttrProperty* p = a->property("save");
    return p && !p->value.empty() && p->value != "0";
}

}  // namespace

// ---- public handle ----

t_object* Box::object() const {
    return impl_->obj;
}

std::string Box::class_name() const {
    return impl_->cls ? impl_->cls->name : "";
}

Patcher& Box::patcher() const {
    return *impl_->patcher;
}

std::string Box::varname() const {
    return impl_->varname ? impl_->varname->s_name : "";
}

// With a varname attribute, set_attr writes the field, the varname_changed hook renames the box
// and clients are notified. Without one, the last two steps are done here by hand, with the host's
// loose attribute named as the thing changed.
void Box::set_varname(std::string_view name) {
    Host::Impl* h = impl_->host;
    ObjectRec* rec = impl_->alive ? h->objects.peek(impl_->obj) : nullptr;
    if (!rec) {
        return;
    }
    t_atom a;
    atom_setsym(&a, gensym(std::string(name).c_str()));
    if (AttrRec* attr = rec->cls->attr(common().s_varname)) {
        h->classes.set_attr(rec, attr, 1, &a, true);
        return;
    }
    h->patchers.rename_box(this, a.a_w.w_sym);
    h->objects.notify_clients(rec, common().s_attr_modified, h->classes.loose_varname()->object);
}

Rect Box::rect() const {
    return impl_->get_rect();
}

// Does not go through Classes::set_attr, so a custom setter is not called and the log entry and
// notification are made here. Clients hear of it only if the class has a patching_rect attribute.
void Box::set_rect(Rect r) {
    Host::Impl* h = impl_->host;
    ObjectRec* rec = impl_->alive ? h->objects.peek(impl_->obj) : nullptr;
    if (!rec) {
        return;
    }
    impl_->put_rect(r);
    h->console.log_state({StateChange::Kind::box_moved, this, nullptr, format_rect(r)});
    if (AttrRec* attr = rec->cls->attr(common().s_patching_rect)) {
        h->objects.notify_clients(rec, common().s_attr_modified, attr->object);
    }
}

std::optional<Rect> Box::presentation_rect() const {
    // Only a box with a t_jbox header has a second rectangle for presentation.
    if (!impl_->jbox) {
        return std::nullopt;
    }
    return impl_->presentation_rect();
}

// For a box with no header the change is logged without the prefix and announced as patching_rect,
// since that is its one rectangle.
void Box::set_presentation_rect(Rect r) {
    Host::Impl* h = impl_->host;
    ObjectRec* rec = impl_->alive ? h->objects.peek(impl_->obj) : nullptr;
    if (!rec) {
        return;
    }
    impl_->put_presentation_rect(r);
    h->console.log_state({StateChange::Kind::box_moved, this, nullptr,
                          (impl_->jbox ? "presentation " : "") + format_rect(r)});
    static t_symbol* const s_presentation_rect = gensym("presentation_rect");
    if (AttrRec* attr = rec->cls->attr(impl_->jbox ? s_presentation_rect : common().s_patching_rect)) {
        h->objects.notify_clients(rec, common().s_attr_modified, attr->object);
    }
}

int64_t Box::flags() const {
    return impl_->flags;
}

bool Box::has_method(std::string_view name) const {
    ObjectRec* rec = impl_->alive ? impl_->host->objects.peek(impl_->obj) : nullptr;
    return rec && rec->find_method(gensym(std::string(name).c_str()));
}

bool Box::in_drag_delta_mode() const {
    return impl_->drag_delta;
}

size_t Box::outlet_count() const {
    ObjectRec* rec = impl_->alive ? impl_->host->objects.peek(impl_->obj) : nullptr;
    return rec ? rec->outlets.size() : 0;
}

// The object's own inlet counts as one and each proxy adds another, so two proxies make three
// inlets.
size_t Box::inlet_count() const {
    if (!impl_->alive) {
        return 0;
    }
    const std::vector<t_object*>* proxies = impl_->host->classes.proxies_of(impl_->obj);
    return 1 + (proxies ? proxies->size() : 0);
}

bool Box::outlet_is_float(int outlet) const {
    ObjectRec* rec = impl_->alive ? impl_->host->objects.peek(impl_->obj) : nullptr;
    // The range is checked before the index is cast to size_t, where a negative one would become
    // huge.
    if (!rec || outlet < 0 || outlet >= (int)rec->outlets.size()) {
        return false;
    }
    return rec->outlets[(size_t)outlet]->kind == OutletRec::Kind::Float;
}

void Box::send(std::string_view selector, const Atoms& args) {
    if (!impl_->alive) {
        return;
    }
    std::vector<t_atom> atoms = to_host_atoms(args);
    impl_->host->classes.deliver(impl_->obj, gensym(std::string(selector).c_str()), (t_host_long)atoms.size(),
                         atoms.empty() ? nullptr : atoms.data(), nullptr);
}

// Reads the text straight into atoms for the call, with no Atoms list in between as send would
// need.
void Box::send_text(std::string_view selector, std::string_view text) {
    if (!impl_->alive) {
        return;
    }
    // Counted first, so that the cells are the one copy, made at their size.
    size_t count = 0;
    Atom atom;
    for (AtomReader reader(text); reader.next(atom);) {
        ++count;
    }
    std::vector<t_atom> atoms;
    atoms.reserve(count);
    for (AtomReader reader(text); reader.next(atom);) {
        atoms.push_back(to_host_atom(atom));
    }
    impl_->host->classes.deliver(impl_->obj, gensym(std::string(selector).c_str()), (t_host_long)atoms.size(),
                         atoms.empty() ? nullptr : atoms.data(), nullptr);
}

Atoms Box::attr(std::string_view name) const {
    ObjectRec* rec = impl_->alive ? impl_->host->objects.peek(impl_->obj) : nullptr;
    AttrRec* a = rec ? rec->cls->attr(gensym(std::string(name).c_str())) : nullptr;
    return a ? impl_->host->classes.get_attr(rec, a) : Atoms{};
}

void Box::set_attr(std::string_view name, const Atoms& value) {
    ObjectRec* rec = impl_->alive ? impl_->host->objects.peek(impl_->obj) : nullptr;
    AttrRec* a = rec ? rec->cls->attr(gensym(std::string(name).c_str())) : nullptr;
    // The disabled test belongs here because Classes::set_attr carries out whatever it is given.
    if (!a || rec->is_disabled(a)) {
        return;
    }
    std::vector<t_atom> atoms = to_host_atoms(value);
    impl_->host->classes.set_attr(rec, a, (t_host_long)atoms.size(), atoms.empty() ? nullptr : atoms.data(), true);
}

// Entries start with maxclass, followed by the attributes in class order; a box whose object is
// gone yields maxclass alone. Values come through get_attr, so custom getters are used.
Dict Box::save() const {
    Dict out;
    out.emplace_back("maxclass", Atoms{Atom(class_name())});
    ObjectRec* rec = impl_->alive ? impl_->host->objects.peek(impl_->obj) : nullptr;
    if (!rec) {
        return out;
    }
    bool wrote_rect = false;
    bool wrote_name = false;
    for (AttrRec* a : rec->cls->attrs) {
        if (a->name == common().s_varname) {
            if (!varname().empty()) {
                out.emplace_back("varname", Atoms{Atom(varname())});
            }
            // Set even when the name is empty: the attribute has been dealt with, and the fallback
            // below is for classes that lack it.
            wrote_name = true;
        } else if (saved_flag(a)) {
            out.emplace_back(a->name->s_name, impl_->host->classes.get_attr(rec, a));
            wrote_rect = wrote_rect || a->name == common().s_patching_rect;
        }
    }
    // A class without a box header still has its place and name saved.
    if (!wrote_rect) {
        Rect r = rect();
        // Position 1 is right after maxclass.
        out.insert(out.begin() + 1, {"patching_rect", Atoms{r.x, r.y, r.width, r.height}});
    }
    if (!wrote_name && !varname().empty()) {
        // Position 2 exists by now: maxclass is there, and a rectangle was written either in the
        // loop or just above.
        out.insert(out.begin() + 2, {"varname", Atoms{Atom(varname())}});
    }
    return out;
}

// The buffer starts out holding the initial text, which is therefore the answer when the object
// has no assist method or its method writes nothing. Text is limited to the 256-byte buffer.
std::string Box::assist(std::int32_t kind, std::int32_t index, std::string_view initial) const {
    char buf[256];
    std::memset(buf, 0, sizeof buf);
    std::string start(initial);
    strncpy_zero(buf, start.c_str(), (t_host_long)sizeof buf);
    ObjectRec* rec = impl_->alive ? impl_->host->objects.peek(impl_->obj) : nullptr;
    static t_symbol* s_assist = gensym("assist");
    if (const MethodRec* m = rec ? rec->find_method(s_assist) : nullptr) {
        method_as<t_assist_method>(m->fn)(impl_->obj, impl_->obj, kind, index, buf);
    }
    // The method may fill the buffer to its last byte, so the length is bounded by the buffer and
    // not by a terminator.
    return std::string(buf, strnlen(buf, sizeof buf));
}

Atoms Box::value() const {
    if (!impl_->alive) {
        return {};
    }
    t_host_long ac = 0;
    t_atom* av = nullptr;
    t_max_err err = object_getvalueof(impl_->obj, &ac, &av);
    Atoms out = err == MAX_ERR_NONE ? from_host_atoms(ac, av) : Atoms{};
    // Freed whatever the error code, as a failing call may still have left memory behind.
    if (av) {
        sysmem_freeptr(av);
    }
    return out;
}

Dict Box::dictionary() const {
    return impl_->dict.contents();
}

}  // namespace headless

using namespace headless;

extern "C" {

// Must come before class_register, which looks at cls->ui to decide how large a header the class's
// own attributes have to stay clear of.
void jbox_initclass(t_class* c, t_host_long flags) {
    Host::Impl* h = current_impl();
    ClassRec* cls = class_of(c);
    if (!h || !cls) {
        return;
    }
    // The standard attributes point into the header, so a smaller record would have them reach
    // past its end. The class is left as it was and does not become a box class.
    if (cls->size < (t_host_long)sizeof(t_jbox)) {
        h->console.violate("record-smaller-than-box-header", "jbox_initclass " + cls->name + ": instances of " +
                                                         std::to_string(cls->size) + " bytes cannot begin with the " +
                                                         std::to_string(sizeof(t_jbox)) + "-byte box header");
        return;
    }
    cls->box_flags = flags;
    const t_common_symbols_table& k = common();
    cls->ui = true;
    struct Standard {
        const char* name;
        t_symbol* type;
        t_host_long offset;
        t_host_long count;
    };
    const Standard standard[] = {
        {"patching_rect", k.s_float64, (t_host_long)offsetof(t_jbox, b_patching_rect), 4},
        {"presentation_rect", k.s_float64, (t_host_long)offsetof(t_jbox, b_presentation_rect), 4},
        {"varname", k.s_symbol, (t_host_long)offsetof(t_jbox, b_varname), 1},
        {"hidden", k.s_char, (t_host_long)offsetof(t_jbox, b_hidden), 1},
        {"presentation", k.s_char, (t_host_long)offsetof(t_jbox, b_presentation), 1},
        {"ignoreclick", k.s_char, (t_host_long)offsetof(t_jbox, b_ignoreclick), 1},
        {"background", k.s_char, (t_host_long)offsetof(t_jbox, b_background), 1},
    };
    std::vector<AttrRec*> added;
    for (const Standard& s : standard) {
        AttrRec* a = h->classes.new_attr(s.name, s.type, 0, nullptr, nullptr, s.offset);
        // new_attr gave a float64 one element; the rectangles need four, which makes 4 * 8 = 32
        // bytes from the offset.
        a->count = s.count;
        a->owner = cls;
        a->box_standard = true;
        cls->attr_index[a->name] = a;
        added.push_back(a);
    }
    added[0]->properties.push_back({"save", "long", "1"});
    // The hooks are attached by position in the table above: 0 and 1 are the rectangles, 2 is
    // varname and 4 is presentation. Reordering the table means changing these indexes.
    added[0]->after_set = rect_changed;
    added[1]->after_set = presentation_rect_changed;
    added[2]->after_set = varname_changed;
    added[4]->after_set = presentation_changed;
    // The box attributes come before the class's own.
    cls->attrs.insert(cls->attrs.begin(), added.begin(), added.end());
}

// Fills the header in a fixed order: plain values, then defaults and the saved rectangle, then the
// presentation rectangle, and last the Box itself, which is made from a finished header.
t_max_err jbox_new(t_jbox* b, t_host_long flags, t_host_long argc, t_atom* argv) {
    Host::Impl* h = current_impl();
    ObjectRec* rec = h ? h->objects.object(b, "jbox_new") : nullptr;
    if (!rec) {
        return MAX_ERR_INVALID_PTR;
    }
    // Checked again for the object, since a constructor can call this for a class that never
    // passed jbox_initclass.
    if (rec->size < (t_host_long)sizeof(t_jbox)) {
        h->console.violate("record-smaller-than-box-header", "jbox_new on a " + std::to_string(rec->size) + "-byte " +
                                                         rec->cls->name + ": the box header takes " +
                                                         std::to_string(sizeof(t_jbox)));
        return MAX_ERR_GENERIC;
    }
    const t_common_symbols_table& k = common();
    t_dictionary* d = object_dictionaryarg(argc, argv);
    Dict saved = d ? dict_contents(h, (t_object*)d) : Dict{};
    // Returns a pointer into saved, good until this function ends, or null for a missing key. The
    // first of two equal keys wins.
    auto lookup = [&](const char* key) -> const Atoms* {
        for (const auto& [name, atoms] : saved) {
            if (name == key) {
                return &atoms;
            }
        }
        return nullptr;
    };
    rec->jbox_made = true;
    // This place and size stay unless the dictionary or a "default" property replaces them below.
    b->b_patching_rect = {0, 0, 100, 22};
    b->b_varname = k.s_nothing;
    b->b_id = k.s_nothing;
    b->b_hidden = 0;
    b->b_presentation = 0;
    b->b_ignoreclick = 0;
    b->b_background = 0;
    // Box attributes the dictionary lacks take their "default"; the rectangle
    // comes from the dictionary when it has one. The class's own attributes
    // are the object's business: its constructor may have set them already,
    // through setters the host must not bypass.
    for (AttrRec* a : rec->cls->attrs) {
        if (!a->box_standard) {
            continue;
        }
        const Atoms* given = lookup(a->name->s_name);
        // Both writes go straight to the field, past setters and hooks, as there is no Box yet for
        // a hook to update. A varname in the dictionary is applied further down.
        if (given && a->name == k.s_patching_rect) {
            std::vector<t_atom> atoms = to_host_atoms(*given);
            h->classes.write_field(rec, a, (t_host_long)atoms.size(), atoms.data());
        } else if (!given) {
            if (const AttrProperty* p = a->property("default")) {
                h->classes.write_default_text(rec, a, p->value);
            }
        }
    }
    // Copied after the loop so that it starts from the final patching rectangle.
    b->b_presentation_rect = b->b_patching_rect;
    CreationContext* ctx = rec->creation;
    // Makes a Box only when the object is being created inside a patcher, and only once: a second
    // call during the same creation resets the header and leaves ctx->box alone.
    if (ctx && ctx->patcher && !ctx->box) {
        ctx->object = &b->b_ob;
        Box* box = h->patchers.make_box(ctx->patcher, rec->cls, &b->b_ob, b, ctx->behind);
        box->impl().flags = flags;
        // The box's number gives the id, so number 7 becomes "obj-7".
        b->b_id = gensym(("obj-" + std::to_string(box->impl().number)).c_str());
        ctx->box = box;
        // Renaming needs the Box, so it waits until make_box has returned. The first atom is taken
        // as text, which lets a number serve as a name.
        if (const Atoms* name = lookup("varname"); name && !name->empty()) {
            h->patchers.rename_box(box, gensym((*name)[0].text().c_str()));
        }
    }
    return MAX_ERR_NONE;
}

// Only looks the object up under this call's name; nothing else has to happen, as jbox_new has
// already made the Box.
void jbox_ready(t_jbox* b) {
    Host::Impl* h = current_impl();
    if (h) {
        h->objects.object(b, "jbox_ready");
    }
}

void jbox_free(t_jbox* b) {
    Host::Impl* h = current_impl();
    ObjectRec* rec = h ? h->objects.object(b, "jbox_free") : nullptr;
    // An object made outside a patcher has no Box and so nothing to remove.
    if (rec && rec->box) {
        h->patchers.remove_box(rec->box);
    }
}

// Logs a change of mode, not each call: turning it on twice leaves one "on" entry.
t_max_err jbox_set_mousedragdelta(t_object* box, char way) {
    Host::Impl* h = current_impl();
    if (!h) {
        return MAX_ERR_GENERIC;
    }
    h->console.ui_call("jbox_set_mousedragdelta");
    ObjectRec* rec = h->objects.object(box, "jbox_set_mousedragdelta");
    if (!rec || !rec->box) {
        return MAX_ERR_INVALID_PTR;
    }
    Box::Impl& B = rec->box->impl();
    bool on = way != 0;
    if (B.drag_delta != on) {
        B.drag_delta = on;
        h->console.log_state({StateChange::Kind::drag_delta_mode, rec->box, nullptr, on ? "on" : "off"});
    }
    return MAX_ERR_NONE;
}

}  // extern "C"
