// One patcher with one view, and readers for what a stock box received and
// sent, for driving stock objects the way a person or a patch would.
#pragma once

#include <string>
#include <vector>

#include "host/host.h"
#include "support/host_fixture.h"

// Host atoms for a direct call of the C API.
inline std::vector<t_atom> to_atoms(const headless::Atoms& values) {
    std::vector<t_atom> out(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        const headless::Atom& a = values[i];
        switch (a.kind) {
        case headless::Atom::Kind::Long: atom_setlong(&out[i], a.l); break;
        case headless::Atom::Kind::Float: atom_setfloat(&out[i], a.f); break;
        case headless::Atom::Kind::Symbol: atom_setsym(&out[i], gensym(a.s.c_str())); break;
        case headless::Atom::Kind::Object: atom_setobj(&out[i], const_cast<void*>(a.o)); break;
        case headless::Atom::Kind::Comma: out[i] = {}; out[i].a_type = A_COMMA; break;
        case headless::Atom::Kind::Semicolon: out[i] = {}; out[i].a_type = A_SEMI; break;
        }
    }
    return out;
}
inline headless::Atoms from_atoms(t_host_long argc, const t_atom* argv) {
    headless::Atoms out;
    for (t_host_long i = 0; i < argc; ++i) {
        const t_atom* a = argv + i;
        switch (atom_gettype(a)) {
        case A_LONG: out.emplace_back(atom_getlong(a)); break;
        case A_FLOAT: out.emplace_back(atom_getfloat(a)); break;
        case A_SYM: out.emplace_back(atom_getsym(a)->s_name); break;
        default: out.push_back(headless::Atom::object(atom_getobj(a))); break;
        }
    }
    return out;
}
// Through the host's value interface, as a layer's setvalue does.
inline t_max_err set_value(headless::Box& box, const headless::Atoms& values) {
    std::vector<t_atom> av = to_atoms(values);
    return object_setvalueof(box.object(), t_host_long(av.size()), av.data());
}

class StockTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        patcher = &new_patcher();
    }

    headless::Box& add_box(const char* class_name, headless::Dict saved = {}) {
        headless::Box* box = patcher->new_box(class_name, saved);
        EXPECT_NE(box, nullptr) << class_name;
        return *box;
    }
    headless::Box& add_box_at(const char* class_name, headless::Rect r, headless::Dict saved = {}) {
        saved.push_back({"patching_rect", {r.x, r.y, r.width, r.height}});
        return add_box(class_name, saved);
    }

    headless::View& view() { return *patcher->view(0); }
    headless::Atom view_atom() { return headless::Atom::object(view().object()); }
    headless::Atoms with_view(headless::Atoms values) {
        values.insert(values.begin(), view_atom());
        return values;
    }

    // The arguments of every call of one method, in order.
    std::vector<headless::Atoms> args_of(const headless::Box& box, const std::string& name) {
        std::vector<headless::Atoms> args;
        for (const auto& r : calls_to(box)) {
            if (r.method == name) {
                args.push_back(r.args);
            }
        }
        return args;
    }
    // Values that left one outlet of a box, in order.
    std::vector<headless::Atom> sent_by(const headless::Box& box, int outlet = 0) {
        std::vector<headless::Atom> values;
        for (const auto& v : host().outlet_log()) {
            if (v.box == &box && v.outlet == outlet) {
                values.push_back(v.value);
            }
        }
        return values;
    }

    headless::Patcher* patcher = nullptr;
};
