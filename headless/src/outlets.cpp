// Outlets: each new one is placed to the left of those made before it;
// values go out synchronously to what is connected, and are logged with the
// outlet's place counted from the left.
#include <algorithm>
#ifdef _WIN32
#include <pthread.h>
#endif

#include "classes.h"
#include "console.h"
#include "host_impl.h"
#include "objects.h"
#include "symbols.h"

namespace headless {

void Classes::drop_outlets(ObjectRec* rec) {
    for (OutletRec* o : rec->outlets) {
        o->dead = true;
        o->connections.clear();
    }
}

namespace {

constexpr int max_depth = 512;

// One record per nesting level of outlet calls on each thread, reused so a
// value going out takes no memory once its record has grown to its size.
// Values sent from inside an observer or a receiver take the next one.
struct OutletRecords {
    std::vector<std::unique_ptr<OutletValue>> records;
    size_t in_use = 0;
};
#ifdef _WIN32
// MinGW frees a module's thread-local storage before the destructors of what
// it holds have run, so a thread's records are freed by a thread key instead.
OutletRecords& thread_records() {
    static const pthread_key_t key = [] {
        pthread_key_t made;
        pthread_key_create(&made, [](void* records) { delete static_cast<OutletRecords*>(records); });
        return made;
    }();
    thread_local OutletRecords* mine = nullptr;
    if (!mine) {
        mine = new OutletRecords;
        pthread_setspecific(key, mine);
    }
    return *mine;
}
#else
OutletRecords& thread_records() {
    thread_local OutletRecords mine;
    return mine;
}
#endif

struct RecordLease {
    OutletValue& value;
    RecordLease() : value(next()) {}
    ~RecordLease() { --thread_records().in_use; }
    RecordLease(const RecordLease&) = delete;
    RecordLease& operator=(const RecordLease&) = delete;
    static OutletValue& next() {
        OutletRecords& mine = thread_records();
        size_t level = mine.in_use++;
        while (mine.records.size() <= level) {
            mine.records.push_back(std::make_unique<OutletValue>());
        }
        return *mine.records[level];
    }
};

OutletRec* new_outlet(void* x, OutletRec::Kind kind, const char* call) {
    Host::Impl* h = current_impl();
    ObjectRec* rec = h ? h->objects.object(x, call) : nullptr;
    if (!rec) {
        return nullptr;
    }
    auto o = std::make_unique<OutletRec>();
    o->owner = (t_object*)x;
    o->kind = kind;
    OutletRec* raw = h->classes.keep_outlet(std::move(o));
    rec->outlets.insert(rec->outlets.begin(), raw);
    return raw;
}

OutletRec* live_outlet(void* o, const char* call) {
    Host::Impl* h = current_impl();
    if (!h || !o) {
        return nullptr;
    }
    auto* out = (OutletRec*)o;
    if (out->dead) {
        h->console.violate("freed-object-use", std::string(call) + " on an outlet of a freed object");
        return nullptr;
    }
    return out;
}

void set_symbol(Atom& a, const char* text) {
    a.kind = Atom::Kind::Symbol;
    a.l = 0;
    a.f = 0;
    a.o = nullptr;
    a.s = text;  // assigned, so a string that has grown keeps its room
}

// As from_host_atoms, into atoms that keep their room from the last value.
void fill_atoms(Atoms& out, t_host_long ac, const t_atom* av) {
    out.resize(av && ac > 0 ? (size_t)ac : 0);
    for (size_t i = 0; i < out.size(); ++i) {
        const t_atom& in = av[i];
        Atom& a = out[i];
        if (in.a_type == A_SYM) {
            set_symbol(a, in.a_w.w_sym && in.a_w.w_sym->s_name ? in.a_w.w_sym->s_name : "");
        } else if (in.a_type == A_LONG || in.a_type == A_FLOAT) {
            a.kind = in.a_type == A_LONG ? Atom::Kind::Long : Atom::Kind::Float;
            a.l = in.a_type == A_LONG ? in.a_w.w_long : 0;
            a.f = in.a_type == A_FLOAT ? in.a_w.w_float : 0;
            a.o = nullptr;
            a.s.clear();
        } else {
            a = from_host_atom(in);
        }
    }
}

void send_out(OutletRec* o, t_symbol* s, t_host_long ac, t_atom* av) {
    Host::Impl* h = current_impl();
    auto reading = h->reading_patch();
    ObjectRec* rec = h->objects.peek(o->owner);
    if (!rec) {
        return;
    }
    RecordLease lease;
    OutletValue& v = lease.value;
    v.box = rec->box;
    auto it = std::find(rec->outlets.begin(), rec->outlets.end(), o);
    v.outlet = (int)(it - rec->outlets.begin());
    v.selector = s->s_name;
    fill_atoms(v.args, ac, av);
    if (!v.args.empty()) {
        v.value = v.args.front();
    } else {
        set_symbol(v.value, s->s_name);
    }
    h->console.log_outlet(v);
    if (o->connections.empty()) {
        return;
    }
    if (h->classes.outlet_depth() >= max_depth) {
        h->console.post_text(Level::error, h->objects.sender(o->owner), "stack overflow");
        return;
    }
    h->classes.enter_outlet();
    if (o->connections.size() == 1) {
        const Connection c = o->connections[0];
        if (c.to->alive) {
            h->classes.deliver_to_inlet(c.to->obj, c.inlet, s, ac, av);
        }
    } else {
        h->classes.fire_lines(o, s, ac, av);
    }
    h->classes.leave_outlet();
}

}  // namespace

}  // namespace headless

using namespace headless;

extern "C" {

void* intout(void* x) {
    return new_outlet(x, OutletRec::Kind::Int, "intout");
}

void* floatout(void* x) {
    return new_outlet(x, OutletRec::Kind::Float, "floatout");
}

void* outlet_new(void* x, const char* type) {
    OutletRec::Kind kind = OutletRec::Kind::Any;
    if (type && std::string_view(type) == "int") {
        kind = OutletRec::Kind::Int;
    } else if (type && std::string_view(type) == "float") {
        kind = OutletRec::Kind::Float;
    }
    return new_outlet(x, kind, "outlet_new");
}

void* outlet_int(void* o, t_atom_long n) {
    OutletRec* out = live_outlet(o, "outlet_int");
    if (!out) {
        return nullptr;
    }
    t_atom a;
    if (out->kind == OutletRec::Kind::Float) {
        atom_setfloat(&a, (double)n);
        send_out(out, common().s_float, 1, &a);
    } else {
        atom_setlong(&a, n);
        send_out(out, common().s_int, 1, &a);
    }
    return nullptr;
}

void* outlet_float(void* o, double f) {
    OutletRec* out = live_outlet(o, "outlet_float");
    if (!out) {
        return nullptr;
    }
    t_atom a;
    if (out->kind == OutletRec::Kind::Int) {
        t_atom given;
        atom_setfloat(&given, f);
        atom_setlong(&a, atom_getlong(&given));
        send_out(out, common().s_int, 1, &a);
    } else {
        atom_setfloat(&a, f);
        send_out(out, common().s_float, 1, &a);
    }
    return nullptr;
}

void* outlet_bang(void* o) {
    OutletRec* out = live_outlet(o, "outlet_bang");
    if (out) {
        send_out(out, common().s_bang, 0, nullptr);
    }
    return nullptr;
}

void* outlet_list(void* o, t_symbol* s, short ac, t_atom* av) {
    (void)s;
    OutletRec* out = live_outlet(o, "outlet_list");
    if (out) {
        send_out(out, common().s_list, ac, av);
    }
    return nullptr;
}

void* outlet_anything(void* o, t_symbol* s, short ac, t_atom* av) {
    OutletRec* out = live_outlet(o, "outlet_anything");
    if (out) {
        send_out(out, s ? s : common().s_nothing, ac, av);
    }
    return nullptr;
}

}  // extern "C"
