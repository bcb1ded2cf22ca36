// key and keyup: every key a person presses (key) or lets go (keyup), in any
// view, whichever box holds the focus, from the host's keyboard. Outlets,
// fired right to left: 0 the character's code, 1 the key code, 2 the
// modifier bits as the host hands them to key handlers (1 command, 2 shift,
// 4 control, 8 alt, 0x100 caps lock, ...), 3 the key code in the low 16
// bits with the modifier bits above them. No inlet takes anything.
#include "flow_helpers.h"
#include "headless/keyboard_api.h"

#ifndef KEY_CLASS_NAME
#define KEY_CLASS_NAME "key"
#define KEY_ON_RELEASE 0
#endif

namespace {

struct t_key {
    t_jbox box;
    void* outlets[4];
};

t_class* key_class = nullptr;

t_atom_long key_with_modifiers(t_host_long keycode, t_host_long modifiers) {
    const uint32_t both = (static_cast<uint32_t>(modifiers) << 16) | (static_cast<uint32_t>(keycode) & 0xFFFFu);
    return static_cast<int32_t>(both);
}

void key_heard(t_object* o, t_host_long up, t_host_long keycode, t_host_long modifiers, t_host_long textchar) {
    if (up != KEY_ON_RELEASE) {
        return;
    }
    t_key* x = reinterpret_cast<t_key*>(o);
    outlet_int(x->outlets[3], key_with_modifiers(keycode, modifiers));
    outlet_int(x->outlets[2], modifiers);
    outlet_int(x->outlets[1], keycode);
    outlet_int(x->outlets[0], textchar);
}

void* key_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_key* x = stock_box_alloc<t_key>(key_class, 0, argc, argv);
    if (!x) {
        return nullptr;
    }
    for (int i = 3; i >= 0; --i) {
        x->outlets[i] = outlet_new(x, nullptr);
    }
    headless_keyboard_listen(&x->box.b_ob, key_heard);
    stock_box_ready(&x->box, argc, argv);
    return x;
}

void key_free(t_key* x) {
    headless_keyboard_unlisten(&x->box.b_ob);
    jbox_free(&x->box);
}

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c = stock_class_new(KEY_CLASS_NAME, stock_method(key_new), stock_method(key_free), sizeof(t_key));
    stock_class_register(c);
    key_class = c;
}
