// Small test classes registered by the tests themselves through the host's
// C API, the way any module registers its classes. Every call a probe gets
// is written to one log as "<varname> <method> <arguments>".
#pragma once

#include <string>
#include <vector>

#include "host/host.h"
#include "support/host_fixture.h"

// A probe's record: one field of each attribute type, each between guard
// bytes, so a test sees exactly which bytes an accessor touched.
struct t_probe {
    t_jbox box;
    void* out_left;   // made second: outlet 0
    void* out_right;  // made first: outlet 1
    char guard0[8];
    char c;
    char guard1[7];
    t_atom_long l;
    char guard2[8];
    float f32;
    char guard3[4];
    double f64;
    char guard4[8];
    t_symbol* sym;
    t_object* obj;
    t_atom atom;
    char guard5[8];
    long value;
};

struct ProbeOptions {
    const char* name = "probe";
    t_host_long box_flags = JBOX_HILITE;
    bool wheel = true;          // a class mousewheel method
    bool anything = false;      // an "anything" method
    bool value = false;         // getvalueof and setvalueof
    const char* append = nullptr;  // a key the constructor appends (long 9) when missing
};

// The log of every probe's calls, cleared by ProbeTest's set-up.
std::vector<std::string>& probe_log();
// The view the last pointer, focus or key call received.
t_object*& probe_last_view();

// Registers a probe class in the current host; returns it.
t_class* register_probe(const ProbeOptions& options = {});

// A fixture with one patcher of one view and a helper to place probes.
class ProbeTest : public HostTest {
protected:
    void SetUp() override;
    headless::Patcher& patcher() { return *patcher_; }
    headless::View& view() { return *patcher_->view(0); }
    // A probe box with a scripting name at a rectangle.
    headless::Box* place(const char* varname, headless::Rect r, const char* cls = "probe",
                         headless::Dict extra = {});
    // The log since the last call, and cleared.
    std::vector<std::string> take_log();

    headless::Patcher* patcher_ = nullptr;
};

inline std::vector<t_atom> host_atoms(const headless::Atoms& atoms) {
    std::vector<t_atom> out;
    for (const auto& a : atoms) {
        t_atom t;
        switch (a.kind) {
        case headless::Atom::Kind::Long: atom_setlong(&t, a.l); break;
        case headless::Atom::Kind::Float: atom_setfloat(&t, a.f); break;
        case headless::Atom::Kind::Symbol: atom_setsym(&t, gensym(a.s.c_str())); break;
        case headless::Atom::Kind::Object: atom_setobj(&t, const_cast<void*>(a.o)); break;
        case headless::Atom::Kind::Comma: t = {}; t.a_type = A_COMMA; break;
        case headless::Atom::Kind::Semicolon: t = {}; t.a_type = A_SEMI; break;
        }
        out.push_back(t);
    }
    return out;
}
