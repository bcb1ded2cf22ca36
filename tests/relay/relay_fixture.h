// A layer lying over a target in one view, bound and settled, driven by a
// person's input through the view. What came out is read back as text:
// outlets as "outlet:value", calls as "method view args...", floats always
// with a point so that 13. (float) and 13 (integer) stay apart.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "support/host_fixture.h"

namespace relay_test {

using headless::Atom;
using headless::Atoms;
using headless::Box;
using headless::Dict;
using headless::Patcher;
using headless::Point;
using headless::View;

inline std::string number_text(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", v);
    std::string s = buf;
    if (s.find_first_of(".eni") == std::string::npos) {
        s += '.';
    }
    return s;
}

inline std::string number_text(long long v) {
    return std::to_string(v);
}

// One report as it leaves the outlets: modifiers, y, x, then the code.
inline std::string report(int code, double x, double y, long long mods = 0) {
    return "3:" + number_text(mods) + " 2:" + number_text(y) + " 1:" + number_text(x) + " 0:" + number_text((long long)code);
}

// A call of a pointer handler: view, point, modifiers.
inline std::string call(const char* method, double x, double y, long long mods = 0) {
    return std::string(method) + " view " + number_text(x) + " " + number_text(y) + " " + number_text(mods);
}

// A call of an mt_ handler: view, kind, id, point, modifiers, and 1 when
// every byte after the modifiers was zero.
inline std::string mt_call(const char* method, double x, double y, long long mods = 0) {
    return std::string(method) + " view 1 0 " + number_text(x) + " " + number_text(y) + " " + number_text(mods) + " 1";
}

inline std::string joined(const std::vector<std::string>& parts) {
    std::string s;
    for (const auto& p : parts) {
        if (!p.empty()) {
            s += s.empty() ? "" : " ";
            s += p;
        }
    }
    return s;
}

class RelayTest : public HostTest {
protected:
    // The target under the scripting name "t" and the layer in front of it at
    // the same rectangle, targeting it. Mode 1 by default: such a layer
    // never takes the keyboard focus, so a press reports nothing but itself.
    void build(const char* target_class = "recorder", headless::PatcherOptions options = {}, long mode = 1) {
        patcher_ = &new_patcher(options);
        target_ = add_box(target_class, "t");
        layer_ = add_layer(mode, "t");
        settle();
    }

    Box* add_box(const char* class_name, const std::string& varname, Dict saved = {}) {
        saved.push_back({"patching_rect", {0.0, 0.0, 100.0, 100.0}});
        Box* box = patcher_->new_box(class_name, saved);
        EXPECT_NE(box, nullptr) << class_name;
        if (box && !varname.empty()) {
            box->set_varname(varname);
        }
        return box;
    }

    // Created after the others, so in front of them; targets by attribute.
    Box* add_layer(long mode, const std::string& target) {
        Box* layer = add_box("zelvane", "", {{"mode", {mode}}});
        if (layer && !target.empty()) {
            layer->set_attr("target", {target});
        }
        return layer;
    }

    void settle() {
        host().idle();
        host().clear_logs();
    }

    View& view() const { return *patcher_->view(0); }

    std::string atom_text(const Atom& a) const {
        switch (a.kind) {
            case Atom::Kind::Long:
                return number_text((long long)a.l);
            case Atom::Kind::Float:
                return number_text(a.f);
            case Atom::Kind::Symbol:
                return a.s;
            case Atom::Kind::Object:
                for (View* v : patcher_->views()) {
                    if (a.o == v->object()) {
                        return v->number() == 0 ? "view" : "view" + std::to_string(v->number());
                    }
                }
                return "object";
            case Atom::Kind::Comma:
                return ",";
            case Atom::Kind::Semicolon:
                return ";";
        }
        return "?";
    }

    // Every value the box sent from its outlets, in order.
    std::string outlets_of(const Box* box) {
        std::vector<std::string> parts;
        for (const auto& o : host().outlet_log()) {
            if (o.box == box) {
                parts.push_back(std::to_string(o.outlet) + ":" + atom_text(o.value));
            }
        }
        return joined(parts);
    }
    std::string outlets() { return outlets_of(layer_); }

    // Every call the box reported receiving, in order.
    std::vector<std::string> calls_of(const Box* box) {
        std::vector<std::string> calls;
        for (const auto& r : host().received()) {
            if (r.box == box) {
                std::string s = r.method;
                for (const auto& a : r.args) {
                    s += " " + atom_text(a);
                }
                calls.push_back(s);
            }
        }
        return calls;
    }
    std::vector<std::string> calls() { return calls_of(target_); }

    std::vector<std::string> warnings() const { return console_texts(headless::Level::warning); }

    static std::string unmatched_warning(const std::string& name) {
        return "there's currently no object with the scripting-name: " + name + " ";
    }

    Patcher* patcher_ = nullptr;
    Box* target_ = nullptr;
    Box* layer_ = nullptr;
};

}  // namespace relay_test
