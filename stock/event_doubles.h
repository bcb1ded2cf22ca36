// Event handlers made from the host's table of its event messages: each
// reports the call it received under the message's name, in the one way of
// report_helpers.h, so a test double takes every event the host sends
// without writing the list again.
#pragma once

#include <cstring>
#include <utility>

#include "box_helpers.h"
#include "headless/event_messages.h"
#include "report_helpers.h"

// What a double does with a call after reporting it. A double that shows
// its calls to the patch brings a type with the same five functions.
struct t_stock_no_echo {
    static void mouse(t_object*, const char*, t_pt, int32_t) {}
    static void wheel(t_object*, const char*, t_pt, int32_t, double, double) {}
    static void view(t_object*, const char*) {}
    static void key(t_object*, const char*, int32_t, int32_t, int32_t) {}
    static void pointer(t_object*, const char*, const t_mouseevent*) {}
};

namespace stock_events {

template <size_t I>
constexpr const t_host_event_message& message = host_event_messages[I];

template <size_t I, typename Echo>
void on_mouse(t_object* x, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(x, message<I>.name, view, pt, modifiers);
    Echo::mouse(x, message<I>.name, pt, modifiers);
}

template <size_t I, typename Echo>
void on_wheel(t_object* x, t_object* view, t_pt pt, int32_t modifiers, double dx, double dy) {
    stock_report_wheel(x, message<I>.name, view, pt, modifiers, dx, dy);
    Echo::wheel(x, message<I>.name, pt, modifiers, dx, dy);
}

template <size_t I, typename Echo>
void on_view(t_object* x, t_object* view) {
    stock_report_view(x, message<I>.name, view);
    Echo::view(x, message<I>.name);
}

// The key was used.
template <size_t I, typename Echo>
t_host_long on_key(t_object* x, t_object* view, int32_t keycode, int32_t modifiers, int32_t textchar) {
    stock_report_key(x, message<I>.name, view, keycode, modifiers, textchar);
    Echo::key(x, message<I>.name, keycode, modifiers, textchar);
    return 1;
}

template <size_t I, typename Echo>
void on_pointer(t_object* x, t_object* view, t_mouseevent* event) {
    stock_report_pointer(x, message<I>.multitouch, view, event);
    Echo::pointer(x, message<I>.multitouch, event);
}

template <size_t I, typename Echo>
void add_plain(t_class* c) {
    constexpr t_host_event_form form = message<I>.form;
    if constexpr (form == t_host_event_form::mouse) {
        class_addmethod(c, stock_method(on_mouse<I, Echo>), message<I>.name, A_CANT, 0);
    } else if constexpr (form == t_host_event_form::wheel) {
        class_addmethod(c, stock_method(on_wheel<I, Echo>), message<I>.name, A_CANT, 0);
    } else if constexpr (form == t_host_event_form::view) {
        class_addmethod(c, stock_method(on_view<I, Echo>), message<I>.name, A_CANT, 0);
    } else {
        static_assert(form == t_host_event_form::key, "a plain message of a form no double takes");
        class_addmethod(c, stock_method(on_key<I, Echo>), message<I>.name, A_CANT, 0);
    }
}

template <size_t I, typename Echo>
void add_multitouch(t_class* c) {
    class_addmethod(c, stock_method(on_pointer<I, Echo>), message<I>.multitouch, A_CANT, 0);
}

template <typename F>
void each_message(F&& f) {
    [&]<size_t... I>(std::index_sequence<I...>) {
        (f(std::integral_constant<size_t, I>{}), ...);
    }(std::make_index_sequence<host_event_message_count>{});
}

}  // namespace stock_events

// Which form of each of the host's event messages a double takes.
enum class t_stock_events {
    plain,       // every message in its plain form
    multitouch,  // the multitouch form where the host has one, else the plain
};

template <typename Echo = t_stock_no_echo>
void stock_add_event_handlers(t_class* c, t_stock_events which) {
    stock_events::each_message([&](auto i) {
        constexpr size_t I = decltype(i)::value;
        if (which == t_stock_events::multitouch && stock_events::message<I>.multitouch) {
            stock_events::add_multitouch<I, Echo>(c);
        } else {
            stock_events::add_plain<I, Echo>(c);
        }
    });
}

// The one multitouch message `name`, for a double that takes that one alone.
inline void stock_add_multitouch_handler(t_class* c, const char* name) {
    stock_events::each_message([&](auto i) {
        constexpr size_t I = decltype(i)::value;
        const char* mt = stock_events::message<I>.multitouch;
        if (mt && std::strcmp(mt, name) == 0) {
            stock_events::add_multitouch<I, t_stock_no_echo>(c);
        }
    });
}
