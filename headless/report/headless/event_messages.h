// The messages the host sends a box for the user's pointer, wheel, focus and
// key events, each with the form the host calls it in and, where the host
// has one, the multitouch message of the same event, which it sends instead
// to a box whose class asks for pointer records. The stock objects build
// their event handlers from this table.
#pragma once

#include <cstddef>

enum class t_host_event_form {
    mouse,    // (box, view, point, modifiers)
    wheel,    // (box, view, point, modifiers, delta x, delta y)
    view,     // (box, view)
    key,      // (box, view, key code, modifiers, text character), returns whether it was used
    pointer,  // (box, view, pointer record): the multitouch messages
};

struct t_host_event_message {
    const char* name;
    t_host_event_form form;
    const char* multitouch;  // null: none
};

inline constexpr t_host_event_message host_event_messages[] = {
    {"mousedown", t_host_event_form::mouse, "mt_mousedown"},
    {"mousedrag", t_host_event_form::mouse, "mt_mousedrag"},
    {"mousedragdelta", t_host_event_form::mouse, nullptr},
    {"mouseup", t_host_event_form::mouse, "mt_mouseup"},
    {"mouseenter", t_host_event_form::mouse, "mt_mouseenter"},
    {"mouseleave", t_host_event_form::mouse, "mt_mouseleave"},
    {"mousemove", t_host_event_form::mouse, nullptr},
    {"mousedoubleclick", t_host_event_form::mouse, nullptr},
    {"mousewheel", t_host_event_form::wheel, nullptr},
    {"focusgained", t_host_event_form::view, nullptr},
    {"focuslost", t_host_event_form::view, nullptr},
    {"key", t_host_event_form::key, nullptr},
    {"keyup", t_host_event_form::key, nullptr},
};

inline constexpr size_t host_event_message_count = sizeof(host_event_messages) / sizeof(host_event_messages[0]);
