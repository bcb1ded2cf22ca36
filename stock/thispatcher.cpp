// thispatcher: "script ..." messages to the patcher it is in (delete,
// newobject, newdefault, sendbox, connect, bringtofront, hide, show), done
// on the main thread: at once, inside the message that asked, when it comes
// there; from another thread at the main queue's next pass, in the order
// they came. What the patcher refuses is posted as an error naming the
// scripting message.
#include "flow_helpers.h"
#include "pending.h"

namespace {

struct t_thispatcher {
    t_jbox box;
    t_object* patcher;
    t_pending* pending;
};

t_class* thispatcher_class = nullptr;

void thispatcher_run(t_thispatcher* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    if (!x->patcher) {
        object_error(&x->box.b_ob, "script: not in a patcher");
        return;
    }
    t_atom reply;
    atom_setsym(&reply, common_symbols_gettable()->s_nothing);
    object_method_typed(x->patcher, s, argc, argv, &reply);
    // The patcher answers with what it refused, or the empty symbol.
    t_symbol* why = atom_gettype(&reply) == A_SYM ? atom_getsym(&reply) : common_symbols_gettable()->s_nothing;
    if (why != common_symbols_gettable()->s_nothing) {
        const char* what = argc > 0 && atom_gettype(argv) == A_SYM ? atom_getsym(argv)->s_name : "";
        object_error(&x->box.b_ob, "script %s: %s", what, why->s_name);
    }
}

void thispatcher_later(t_pending* p, t_symbol* s, short argc, t_atom* argv) {
    if (auto* x = static_cast<t_thispatcher*>(pending_take(p))) {
        thispatcher_run(x, s, argc, argv);
    }
}

// The patch is the main thread's to change.
void thispatcher_script(t_thispatcher* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    if (argc > SHRT_MAX) {
        argc = SHRT_MAX;
    }
    if (t_pending* p = pending_push(&x->pending, x)) {
        defer(p, stock_method(thispatcher_later), s, static_cast<short>(argc), argv);
    }
}

void* thispatcher_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_thispatcher* x = stock_box_alloc<t_thispatcher>(thispatcher_class, 0, argc, argv);
    if (!x) {
        return nullptr;
    }
    x->patcher = nullptr;
    x->pending = nullptr;
    object_obex_lookup(x, gensym("#P"), &x->patcher);
    stock_box_ready(&x->box, argc, argv);
    return x;
}

void thispatcher_free(t_thispatcher* x) {
    pending_orphan(x->pending);
    jbox_free(&x->box);
}

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c = stock_class_new("thispatcher", stock_method(thispatcher_new), stock_method(thispatcher_free),
                                 sizeof(t_thispatcher));
    class_addmethod(c, stock_method(thispatcher_script), "script", A_GIMME, 0);
    stock_class_register(c);
    thispatcher_class = c;
}
