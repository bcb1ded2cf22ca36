// The file's values and host atoms: numbers stay integers or floats,
// strings become symbols, flat arrays lists. Nested objects and arrays have
// no atom form; they stay in the file only.
#include "json_write.h"
#include "patch.h"

namespace runner {

std::optional<headless::Atom> atom_of(const Value& value) {
    switch (value.kind()) {
    case pj::Kind::integer:
        return headless::Atom(static_cast<long long>(value.integer()));
    case pj::Kind::unsigned_integer:
    case pj::Kind::real:
        return headless::Atom(value.number());
    case pj::Kind::string:
        return headless::Atom(std::string(value.str()));
    case pj::Kind::boolean:
        return headless::Atom(value.node().v.b ? 1 : 0);
    default:
        return std::nullopt;
    }
}

std::optional<headless::Atoms> atoms_of(const Value& value) {
    if (!value.is_array()) {
        auto atom = atom_of(value);
        if (!atom) {
            return std::nullopt;
        }
        return headless::Atoms{std::move(*atom)};
    }
    headless::Atoms atoms;
    for (const Value& element : value.items()) {
        auto atom = atom_of(element);
        if (!atom) {
            return std::nullopt;
        }
        atoms.push_back(std::move(*atom));
    }
    return atoms;
}

std::optional<headless::Rect> rect_of(const Value& value) {
    if (!value.is_array() || value.size() != 4) {
        return std::nullopt;
    }
    for (const Value& n : value.items()) {
        if (!n.is_number()) {
            return std::nullopt;
        }
    }
    return headless::Rect{value[0].number(), value[1].number(), value[2].number(), value[3].number()};
}

bool write_atom(std::string& out, const headless::Atom& atom) { return json::atom(out, atom, json::Mode::strict); }

}  // namespace runner
