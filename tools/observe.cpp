#include "observe.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace runner {
namespace {

std::optional<int> view_number(const Patch& patch, const void* object) {
    if (object == nullptr) {
        return std::nullopt;
    }
    return patch.view_number(object);
}

// Nearly every line names a box. A name is made once and made again only
// when what it is made from has changed: the patch's record of the box
// (found again, gone, going) or the box's scripting name.
class BoxNames {
public:
    const std::string& of(Patch& patch, const headless::Box* box) {
        if (box == nullptr) {
            return none_;
        }
        const PatchBox* entry = patch.entry_of(box);
        if (entry == nullptr) {
            // Not one of the file's: rare, and named by what it is now.
            other_ = patch.name_of(box);
            return other_;
        }
        Slot& slot = slots_[(reinterpret_cast<uintptr_t>(box) >> 4) % slots_.size()];
        const bool live = !entry->deleting && !entry->deleted;
        varname_ = live ? box->varname() : std::string();
        if (slot.box != box || slot.entry != entry || slot.live != live || slot.varname != varname_) {
            slot.box = box;
            slot.entry = entry;
            slot.live = live;
            slot.varname = varname_;
            slot.name = patch.name_of(box);
        }
        return slot.name;
    }

private:
    struct Slot {
        const headless::Box* box = nullptr;
        const PatchBox* entry = nullptr;
        bool live = false;
        std::string varname;
        std::string name;
    };
    std::array<Slot, 64> slots_;
    std::string varname_;
    std::string other_;
    const std::string none_;
};

// One a thread: the scheduler thread traces too.
BoxNames& names() {
    thread_local BoxNames names;
    return names;
}

// What an object among a call's arguments is; filled in place, as the
// records below: their storage is kept.
void name_object(Patch& patch, const void* object, trace::Named& named) {
    named.view = -1;
    named.box.clear();
    if (auto n = view_number(patch, object)) {
        named.kind = trace::Named::Kind::view;
        named.view = *n;
        return;
    }
    for (auto& entry : patch.boxes) {
        if (!entry.deleted && entry.box != nullptr && !entry.deleting && entry.box->object() == object) {
            named.kind = trace::Named::Kind::box;
            named.box = patch.name_of(entry);
            return;
        }
    }
    named.kind = trace::Named::Kind::object;
}

bool numeric(const headless::Atom& a) {
    return a.kind == headless::Atom::Kind::Long || a.kind == headless::Atom::Kind::Float;
}
double as_double(const headless::Atom& a) {
    return a.kind == headless::Atom::Kind::Float ? a.f : static_cast<double>(a.l);
}
int64_t as_long(const headless::Atom& a) {
    return a.kind == headless::Atom::Kind::Long ? a.l : static_cast<int64_t>(a.f);
}

// Filled in place: a long run traces millions of these, and the records
// and the name keep their storage from one to the next.
void outlet_of(Patch& patch, const headless::OutletValue& v, trace::Outlet& out) {
    out.box = names().of(patch, v.box);
    out.outlet = v.outlet;
    out.type = v.selector;
    out.selector = {};
    if (out.type.empty()) {
        // Only the value is known: a plain int or float leaving.
        out.type = trace::atom_type_name(v.value);
        out.args = {&v.value, 1};
        return;
    }
    out.args = v.args;
    if (out.type != "int" && out.type != "float" && out.type != "bang" && out.type != "list") {
        out.selector = out.type;
        out.type = "anything";
    }
}

void received_of(Patch& patch, const headless::ReceivedCall& r, trace::Received& out) {
    out.box = names().of(patch, r.box);
    out.method = r.method;
    out.args = r.args;
    // Only the objects are named; the rest is read from the host's cells as it is written.
    size_t named = 0;
    bool all_numeric = true;
    for (size_t i = 0; i < r.args.size(); ++i) {
        const headless::Atom atom = r.args[i];
        all_numeric = all_numeric && (i == 0 || numeric(atom));
        if (atom.kind != headless::Atom::Kind::Object) {
            continue;
        }
        if (named == out.named.size()) {
            out.named.emplace_back();
        }
        out.named[named].index = i;
        name_object(patch, atom.o, out.named[named]);
        ++named;
    }
    out.named.resize(named);
    out.pointer.reset();
    // The mt_ family hands over a view and a pointer event: kind, id, x, y,
    // modifiers, and from stock receivers whether the rest of the record was zero.
    const size_t n = r.args.size();
    const bool pointer_form = r.method.rfind("mt_", 0) == 0 && (n == 6 || n == 7) && !out.named.empty() &&
                              out.named[0].index == 0 && out.named[0].kind == trace::Named::Kind::view &&
                              all_numeric;
    if (pointer_form) {
        out.pointer = trace::Pointer{as_long(r.args[1]), as_long(r.args[2]), as_double(r.args[3]),
                                     as_double(r.args[4]), as_long(r.args[5]), std::nullopt};
        if (n == 7) {
            out.pointer->rest_zeroed = as_long(r.args[6]) != 0;
        }
        out.args = r.args.first(1);
        out.named.resize(1);
    }
}

}  // namespace

void observe(headless::Host& host, Patch& patch, trace::Sink& sink, const bool& live) {
    host.on_outlet([&](const headless::OutletValue& v) {
        if (live) {
            // One record a thread: the scheduler thread traces too.
            thread_local trace::Event event{trace::Outlet{}};
            outlet_of(patch, v, std::get<trace::Outlet>(event));
            sink.write(event);
        }
    });
    host.on_received_call([&](const headless::ReceivedCall& r) {
        if (live) {
            thread_local trace::Event event{trace::Received{}};
            received_of(patch, r, std::get<trace::Received>(event));
            sink.write(event);
        }
    });
    host.on_console([&](const headless::ConsoleLine& line) {
        if (live) {
            sink.write(trace::Console{line.level, line.sender, patch.name_of(line.box), line.text});
        }
    });
    host.on_unheard([&](const headless::Unheard& u) {
        if (!live) {
            return;
        }
        trace::Note note;
        if (u.view != nullptr) {
            note.view = patch.view_number(u.view);
        }
        switch (u.kind) {
        case headless::Unheard::Kind::press:
            note.kind = "unheard_press";
            note.text = u.detail + ": no box takes it";
            break;
        case headless::Unheard::Kind::wheel:
            note.kind = "unheard_wheel";
            note.text = u.detail + ": no box takes it";
            break;
        case headless::Unheard::Kind::key:
            note.kind = "unheard_key";
            note.text = u.detail + ": no box holds the focus";
            break;
        case headless::Unheard::Kind::no_method:
            note.kind = "no_handler";
            note.box = patch.name_of(u.box);
            note.text = u.detail;
            break;
        case headless::Unheard::Kind::no_receiver:
            note.kind = "no_receiver";
            note.box = patch.name_of(u.box);
            note.text = "; " + u.detail + ": nothing is bound to the name";
            break;
        }
        sink.write(note);
    });
    host.on_state([&](const headless::StateChange& change) {
        if (live) {
            std::optional<int> view;
            if (change.view != nullptr) {
                view = patch.view_number(change.view);
            }
            sink.write(trace::State{std::string(trace::state_kind_name(change.kind)), patch.name_of(change.box), view,
                                    change.detail});
        }
    });
}

}  // namespace runner
