// zl [CAP] MODE [ARGS]: list work, one mode at a time. The left inlet takes
// a list (any message is its selector and then its arguments) and sends the
// mode's result; the right inlet keeps the mode's number or list. Lists are
// cut to CAP items (256 without it, at most 32767). Modes: group N gathers
// items until N, then sends them; iter N sends a list N items at a time;
// join sends the list and then the kept one; len the count; nth I item I
// (from 1) out left and the rest out right; reg keeps a list and sends it
// (the right inlet keeps only); rev reversed; slice N the first N items out
// left and the rest out right; sort ascending (-1 descending); sum the sum;
// stream N the last N items, sent once N have come (1 out right when full,
// 0 before; a negative N newest first); lookup the items of the kept list at
// the indices that come (from 0); change a list only when it differs from
// the last one it sent. A bang sends group's gathering,
// reg's list, or the last list again through the mode. mode NAME [ARGS]
// changes the mode; zlclear empties what the mode holds.
#include <algorithm>
#include <cstring>

#include "numbers.h"

// zl.MODE: a twin of zl in one mode, its arguments the mode's.
#ifndef ZL_CLASS_NAME
#define ZL_CLASS_NAME "zl"
#define ZL_MODE ""
#endif

namespace {

constexpr t_host_long default_cap = 256;
constexpr t_host_long most_cap = 32767;

enum t_zl_mode {
    zl_none, zl_group, zl_iter, zl_join, zl_len, zl_nth, zl_reg, zl_rev, zl_slice, zl_sort, zl_sum, zl_stream, zl_lookup,
    zl_change
};

const char* const zl_names[] = {"",    "group", "iter", "join",   "len",    "nth",   "reg",
                                "rev", "slice", "sort", "sum", "stream", "lookup", "change"};

struct t_zl {
    t_jbox box;
    void* left_out;
    void* right_out;
    void* proxy;
    t_host_long inlet;
    t_host_long cap;
    t_host_long mode;
    t_atom_long number;
    bool stream_full;
    t_stock_list kept;  // join's, reg's and lookup's list, change's last
    t_stock_list held;  // group's gathering, stream's window
    t_stock_list last;  // the last list in, for a bang
};

t_class* zl_class = nullptr;

t_host_long zl_mode_of(t_symbol* s) {
    for (t_host_long m = zl_group; m <= zl_change; ++m) {
        if (std::strcmp(s->s_name, zl_names[m]) == 0) {
            return m;
        }
    }
    return zl_none;
}

t_atom_long zl_default_number(t_host_long mode, t_host_long cap) {
    switch (mode) {
    case zl_group: return cap;
    case zl_iter:
    case zl_nth:
    case zl_sort:
    case zl_stream: return 1;
    default: return 0;
    }
}

// The modes whose right inlet keeps a list, their arguments its first.
bool zl_keeps_a_list(t_host_long mode) { return mode == zl_join || mode == zl_reg || mode == zl_lookup; }

// The mode with its arguments; the lock is held.
void zl_choose(t_zl* x, t_host_long mode, t_host_long argc, const t_atom* argv) {
    x->mode = mode;
    x->number = zl_default_number(mode, x->cap);
    x->held.count = 0;
    x->kept.count = 0;
    x->stream_full = false;
    if (zl_keeps_a_list(mode)) {
        stock_list_set(&x->kept, argc > x->cap ? x->cap : argc, argv);
    } else if (argc > 0 && atom_is_number(argv)) {
        x->number = number_as(false, atom_getfloat(argv)).l;
    }
}

// A result row, built under the lock and sent after it.
struct t_zl_out {
    t_flow_row left;
    t_flow_row right;
    bool has_left = false;
    bool has_right = false;
    bool flag = false;  // stream: the right outlet's 1 or 0
    t_atom_long flag_value = 0;
    t_host_long chunk = 0;  // iter and group: items per message
};

void zl_send(void* outlet, t_host_long n, t_atom* av) {
    if (n == 1 && atom_gettype(av) == A_SYM) {
        outlet_anything(outlet, common_symbols_gettable()->s_symbol, 1, av);
    } else if (n > 0) {
        flow_send_atoms(outlet, n, av);
    }
}

bool zl_before(const t_atom& a, const t_atom& b) {
    const bool an = atom_is_number(&a);
    const bool bn = atom_is_number(&b);
    if (an != bn) {
        return an;
    }
    if (an) {
        return atom_getfloat(&a) < atom_getfloat(&b);
    }
    const t_symbol* sa = atom_gettype(&a) == A_SYM ? atom_getsym(&a) : nullptr;
    const t_symbol* sb = atom_gettype(&b) == A_SYM ? atom_getsym(&b) : nullptr;
    return sa && sb && std::strcmp(sa->s_name, sb->s_name) < 0;
}

bool zl_copy(t_flow_row* row, t_host_long n, const t_atom* av) {
    if (!row->reserve(n)) {
        return false;
    }
    row->push_all(n, av);
    return true;
}

// The mode's work on one list; the lock is held.
void zl_work(t_zl* x, t_host_long n, const t_atom* in, t_zl_out* out) {
    switch (x->mode) {
    case zl_group: {
        const t_host_long size = x->number < 1 ? 1 : x->number > x->cap ? x->cap : static_cast<t_host_long>(x->number);
        const t_host_long groups = (x->held.count + n) / size;
        if (x->held.capacity < size || !out->left.reserve(groups * size)) {
            return;
        }
        // Each group full goes out as a message of its own.
        out->chunk = size;
        for (t_host_long i = 0; i < n; ++i) {
            x->held.atoms[x->held.count++] = in[i];
            if (x->held.count >= size) {
                out->left.push_all(size, x->held.atoms);
                x->held.count = 0;
            }
        }
        out->has_left = out->left.count > 0;
        return;
    }
    case zl_iter:
        out->chunk = x->number < 1 ? 1 : x->number > x->cap ? x->cap : static_cast<t_host_long>(x->number);
        out->has_left = zl_copy(&out->left, n, in);
        return;
    case zl_join: {
        const t_host_long extra = x->kept.count;
        const t_host_long total = n + extra > x->cap ? x->cap : n + extra;
        if (out->left.reserve(total)) {
            out->left.push_all(n < total ? n : total, in);
            out->left.push_all(total - out->left.count, x->kept.atoms);
            out->has_left = true;
        }
        return;
    }
    case zl_len: {
        t_atom a;
        atom_setlong(&a, n);
        out->has_left = zl_copy(&out->left, 1, &a);
        return;
    }
    case zl_nth: {
        const t_host_long i = x->number >= 1 && x->number <= n ? static_cast<t_host_long>(x->number) : 0;
        if (i >= 1) {
            out->has_left = zl_copy(&out->left, 1, in + i - 1);
            if (out->right.reserve(n - 1)) {
                out->right.push_all(i - 1, in);
                out->right.push_all(n - i, in + i);
                out->has_right = true;
            }
        } else {
            out->has_right = zl_copy(&out->right, n, in);
        }
        return;
    }
    case zl_reg:
        stock_list_set(&x->kept, n, in);
        out->has_left = zl_copy(&out->left, n, in);
        return;
    case zl_rev:
        if ((out->has_left = zl_copy(&out->left, n, in))) {
            std::reverse(out->left.atoms, out->left.atoms + n);
        }
        return;
    case zl_slice: {
        const t_host_long k = x->number < 0 ? 0 : x->number > n ? n : static_cast<t_host_long>(x->number);
        out->has_left = zl_copy(&out->left, k, in);
        out->has_right = zl_copy(&out->right, n - k, in + k);
        return;
    }
    case zl_sort:
        if ((out->has_left = zl_copy(&out->left, n, in))) {
            if (x->number < 0) {
                std::stable_sort(out->left.atoms, out->left.atoms + n,
                                 [](const t_atom& a, const t_atom& b) { return zl_before(b, a); });
            } else {
                std::stable_sort(out->left.atoms, out->left.atoms + n, zl_before);
            }
        }
        return;
    case zl_sum: {
        bool floats = false;
        double f = 0;
        t_atom_long l = 0;
        for (t_host_long i = 0; i < n; ++i) {
            if (atom_gettype(in + i) == A_FLOAT) {
                floats = true;
            }
            if (atom_is_number(in + i)) {
                f += atom_getfloat(in + i);
                l = wrap32(static_cast<t_atom_long>(static_cast<uint32_t>(l) + static_cast<uint32_t>(atom_getlong(in + i))));
            }
        }
        t_atom a;
        number_atom(&a, floats ? number_float(f) : number_int(l));
        out->has_left = zl_copy(&out->left, 1, &a);
        return;
    }
    case zl_stream: {
        const t_atom_long want = x->number < 0 ? -x->number : x->number;
        const t_host_long size = want < 1 ? 1 : want > x->cap ? x->cap : static_cast<t_host_long>(want);
        // The newest `size` of what was held and what came, oldest first.
        t_flow_row window;
        if (!window.reserve(x->held.count + n)) {
            return;
        }
        window.push_all(x->held.count, x->held.atoms);
        window.push_all(n, in);
        const t_host_long from = window.count > size ? window.count - size : 0;
        stock_list_set(&x->held, window.count - from, window.atoms + from);
        x->stream_full = x->held.count == size;
        out->flag = true;
        out->flag_value = x->stream_full ? 1 : 0;
        if (x->stream_full && (out->has_left = zl_copy(&out->left, size, x->held.atoms)) && x->number < 0) {
            std::reverse(out->left.atoms, out->left.atoms + size);
        }
        return;
    }
    case zl_lookup:
        if (out->left.reserve(n)) {
            for (t_host_long i = 0; i < n; ++i) {
                const t_atom_long at = atom_is_number(in + i) ? number_as(false, atom_getfloat(in + i)).l : -1;
                if (at >= 0 && at < x->kept.count) {
                    out->left.push(x->kept.atoms[at]);
                }
            }
            out->has_left = out->left.count > 0;
        }
        return;
    case zl_change: {
        bool same = n == x->kept.count;
        for (t_host_long i = 0; same && i < n; ++i) {
            same = flow_match(in + i, x->kept.atoms + i);
        }
        if (!same) {
            stock_list_set(&x->kept, n, in);
            out->has_left = zl_copy(&out->left, n, in);
        }
        return;
    }
    default: return;
    }
}

void zl_out(t_zl* x, t_zl_out* out) {
    if (out->flag) {
        outlet_int(x->right_out, out->flag_value);
    }
    if (out->has_right) {
        zl_send(x->right_out, out->right.count, out->right.atoms);
    }
    if (!out->has_left) {
        return;
    }
    if (out->chunk > 0) {
        for (t_host_long i = 0; i < out->left.count; i += out->chunk) {
            const t_host_long rest = out->left.count - i;
            zl_send(x->left_out, rest < out->chunk ? rest : out->chunk, out->left.atoms + i);
        }
        return;
    }
    zl_send(x->left_out, out->left.count, out->left.atoms);
}

void zl_message(t_zl* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    const t_host_long inlet = proxy_getinlet(&x->box.b_ob);
    const bool bang = s == common_symbols_gettable()->s_bang;
    t_flow_row row;
    if (!bang && !flow_elements(&row, s, argc, argv, true, 0)) {
        return;
    }
    t_host_long mode;
    {
        number_guard hold(number_lock());
        mode = x->mode;
    }
    if (mode == zl_none) {
        object_error(&x->box.b_ob, "no mode: \"%s\" dropped", s->s_name);
        return;
    }
    const t_host_long n = row.count;
    t_zl_out out;
    {
        number_guard hold(number_lock());
        const t_host_long cut = n > x->cap ? x->cap : n;
        if (inlet != 0) {
            if (zl_keeps_a_list(x->mode)) {
                stock_list_set(&x->kept, cut, row.atoms);
            } else if (cut > 0 && atom_is_number(row.atoms)) {
                x->number = number_as(false, atom_getfloat(row.atoms)).l;
            }
            return;
        }
        if (!bang) {
            stock_list_set(&x->last, cut, row.atoms);
            zl_work(x, cut, row.atoms, &out);
        } else if (x->mode == zl_group) {
            out.has_left = zl_copy(&out.left, x->held.count, x->held.atoms);
            x->held.count = 0;
        } else if (x->mode == zl_reg) {
            out.has_left = zl_copy(&out.left, x->kept.count, x->kept.atoms);
        } else if (x->mode == zl_stream) {
            out.has_left = x->stream_full && zl_copy(&out.left, x->held.count, x->held.atoms);
            if (out.has_left && x->number < 0) {
                std::reverse(out.left.atoms, out.left.atoms + out.left.count);
            }
        } else {
            // Worked on a copy: the mode may keep what it is given.
            t_flow_row again;
            if (zl_copy(&again, x->last.count, x->last.atoms)) {
                zl_work(x, again.count, again.atoms, &out);
            }
        }
    }
    zl_out(x, &out);
}

void zl_mode(t_zl* x, t_symbol*, t_host_long argc, t_atom* argv) {
    const t_host_long mode = argc > 0 && atom_gettype(argv) == A_SYM ? zl_mode_of(atom_getsym(argv)) : zl_none;
    if (mode == zl_none) {
        object_error(&x->box.b_ob, "mode: no such mode");
        return;
    }
    number_guard hold(number_lock());
    zl_choose(x, mode, argc - 1, argv + 1);
}

void zl_clear(t_zl* x) {
    number_guard hold(number_lock());
    x->held.count = 0;
    x->last.count = 0;
    x->stream_full = false;
    if (zl_keeps_a_list(x->mode) || x->mode == zl_change) {
        x->kept.count = 0;
    }
}

void* zl_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_zl* x = stock_box_alloc<t_zl>(zl_class, 0, argc, argv);
    if (!x) {
        return nullptr;
    }
    t_host_long args = flow_arg_count(argc, argv);
    t_host_long at = 0;
    x->cap = default_cap;
    if (ZL_MODE[0] == 0 && args > 0 && atom_is_number(argv)) {
        const t_atom_long cap = number_as(false, atom_getfloat(argv)).l;
        x->cap = cap < 1 ? 1 : cap > most_cap ? most_cap : static_cast<t_host_long>(cap);
        at = 1;
    }
    stock_list_init(&x->kept);
    stock_list_init(&x->held);
    stock_list_init(&x->last);
    // Room for a whole gathering: items are added one at a time.
    if (stock_list_fill(&x->held, x->cap, 0, nullptr)) {
        x->held.count = 0;
    }
    x->mode = zl_none;
    x->number = 0;
    x->stream_full = false;
    if (ZL_MODE[0] != 0) {
        zl_choose(x, zl_mode_of(gensym(ZL_MODE)), args, argv);
    } else {
        const t_host_long mode =
            at < args && atom_gettype(argv + at) == A_SYM ? zl_mode_of(atom_getsym(argv + at)) : zl_none;
        if (mode == zl_none && at < args) {
            object_error(&x->box.b_ob, "no such mode");
        }
        if (mode != zl_none) {
            zl_choose(x, mode, args - at - 1, argv + at + 1);
        }
    }
    x->right_out = outlet_new(x, nullptr);
    x->left_out = outlet_new(x, nullptr);
    x->proxy = proxy_new(x, 1, &x->inlet);
    stock_box_ready(&x->box, argc, argv);
    return x;
}

void zl_free(t_zl* x) {
    object_free(x->proxy);
    jbox_free(&x->box);
    stock_list_free(&x->kept);
    stock_list_free(&x->held);
    stock_list_free(&x->last);
}

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c = stock_class_new(ZL_CLASS_NAME, stock_method(zl_new), stock_method(zl_free), sizeof(t_zl));
    class_addmethod(c, stock_method(zl_mode), "mode", A_GIMME, 0);
    class_addmethod(c, stock_method(zl_clear), "zlclear", 0);
    t_flow_entry<t_zl, zl_message>::add(c);
    stock_class_register(c);
    zl_class = c;
}
