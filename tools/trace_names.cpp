/*
 * Turns log levels, state change kinds and atom kinds into fixed lowercase words for the trace.
 * Each function is a lone switch over an enum with no shared state, and the views it returns point
 * at string literals, so they stay valid for the whole run.
 */
#include "trace.h"

namespace runner::trace {

std::string_view level_name(headless::Level level) {
    switch (level) {
    case headless::Level::post:
        return "post";
    case headless::Level::warning:
        return "warning";
    case headless::Level::error:
        return "error";
    }
    // A value outside the enum reads as an ordinary post.
    return "post";
}

std::string_view state_kind_name(headless::StateChange::Kind kind) {
    using K = headless::StateChange::Kind;
    switch (kind) {
    case K::cursor_set:
        return "cursor_set";
    case K::cursor_visibility:
        return "cursor_visibility";
    case K::pointer_moved:
        return "pointer_moved";
    case K::focus_moved:
        return "focus_moved";
    case K::menus_closed:
        return "menus_closed";
    case K::box_moved:
        return "box_moved";
    case K::box_to_front:
        return "box_to_front";
    case K::drag_delta_mode:
        return "drag_delta_mode";
    }
    return "unknown";
}

// Looks at the kind alone, never the atom's value; Long is spelled "int".
std::string_view atom_type_name(const headless::Atom& atom) {
    switch (atom.kind) {
    case headless::Atom::Kind::Long:
        return "int";
    case headless::Atom::Kind::Float:
        return "float";
    case headless::Atom::Kind::Symbol:
        return "symbol";
    case headless::Atom::Kind::Object:
        return "object";
    case headless::Atom::Kind::Comma:
        return "comma";
    case headless::Atom::Kind::Semicolon:
        return "semicolon";
    }
    return "int";
}

}  // namespace runner::trace
