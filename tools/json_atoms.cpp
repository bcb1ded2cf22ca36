// The file's values and host atoms: numbers stay integers or floats,
// strings become symbols, flat arrays lists. Nested objects and arrays have
// no atom form; they stay in the file only.
#include "patch.h"

namespace runner {
namespace {

std::optional<headless::Atom> atom_of(const json& value) {
    switch (value.type()) {
    case json::value_t::number_integer:
        return headless::Atom(static_cast<long long>(value.get<int64_t>()));
    case json::value_t::number_unsigned: {
        const uint64_t u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(INT64_MAX)) {
            return headless::Atom(static_cast<double>(u));
        }
        return headless::Atom(static_cast<long long>(u));
    }
    case json::value_t::number_float:
        return headless::Atom(value.get<double>());
    case json::value_t::string:
        return headless::Atom(value.get<std::string>());
    case json::value_t::boolean:
        return headless::Atom(value.get<bool>() ? 1 : 0);
    default:
        return std::nullopt;
    }
}

json json_of(const headless::Atom& atom) {
    switch (atom.kind) {
    case headless::Atom::Kind::Long:
        return atom.l;
    case headless::Atom::Kind::Float:
        return atom.f;
    case headless::Atom::Kind::Symbol:
        return atom.s;
    case headless::Atom::Kind::Object:
        return nullptr;
    }
    return nullptr;
}

}  // namespace

std::optional<headless::Atoms> atoms_of(const json& value) {
    if (!value.is_array()) {
        auto atom = atom_of(value);
        if (!atom) {
            return std::nullopt;
        }
        return headless::Atoms{std::move(*atom)};
    }
    headless::Atoms atoms;
    for (const auto& element : value) {
        auto atom = atom_of(element);
        if (!atom) {
            return std::nullopt;
        }
        atoms.push_back(std::move(*atom));
    }
    return atoms;
}

json json_of(const headless::Atoms& atoms, const json* shape) {
    // One atom is written as a scalar unless the file had a list there.
    if (atoms.size() == 1 && (shape == nullptr || !shape->is_array())) {
        return json_of(atoms.front());
    }
    json list = json::array();
    for (const auto& atom : atoms) {
        list.push_back(json_of(atom));
    }
    return list;
}

}  // namespace runner
