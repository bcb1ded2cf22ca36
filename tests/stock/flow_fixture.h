// An object box made from its text, each outlet into a recorder of its
// own, and what reached each recorder written as a person reads it.
#pragma once

#include <string>
#include <vector>

#include "stock/stock_fixture.h"

class FlowTest : public StockTest {
protected:
    // `text` as typed into an object box: "route a b".
    headless::Box& make(const std::string& text) {
        headless::Atoms words = headless::parse_atoms(text);
        headless::Box& box = add_box(words.front().s.c_str(), {{"text", words}});
        sinks.clear();
        for (size_t i = 0; i < box.outlet_count(); ++i) {
            headless::Box& r = add_box_at("recorder", {500.0 + 60.0 * double(i), 500, 50, 50});
            patcher->connect(box, int(i), r, 0);
            sinks.push_back(&r);
        }
        host().clear_logs();
        return box;
    }

    // Per outlet, every message that reached it: "int 5", "foo 1 2", "bang".
    std::vector<std::vector<std::string>> arrived() {
        std::vector<std::vector<std::string>> out(sinks.size());
        for (size_t i = 0; i < sinks.size(); ++i) {
            for (const auto& r : calls_to(*sinks[i])) {
                out[i].push_back(r.args.empty() ? r.method : r.method + " " + headless::atoms_text(r.args));
            }
        }
        return out;
    }

    // Every message in the order it arrived, "OUTLET: message".
    std::vector<std::string> in_order() {
        std::vector<std::string> out;
        for (const auto& r : host().received()) {
            for (size_t i = 0; i < sinks.size(); ++i) {
                if (r.box == sinks[i]) {
                    out.push_back(std::to_string(i) + ": " +
                                  (r.args.empty() ? r.method : r.method + " " + headless::atoms_text(r.args)));
                }
            }
        }
        return out;
    }

    // Sends the message a message box spelling `text` would send.
    void send_text(headless::Box& box, const std::string& text) {
        headless::Atoms atoms = headless::parse_atoms(text);
        if (atoms.empty()) {
            box.send("bang");
        } else if (atoms.front().kind == headless::Atom::Kind::Symbol) {
            std::string s = atoms.front().s;
            atoms.erase(atoms.begin());
            box.send(s, atoms);
        } else if (atoms.size() > 1) {
            box.send("list", atoms);
        } else {
            box.send(atoms.front().kind == headless::Atom::Kind::Long ? "int" : "float", atoms);
        }
    }

    std::vector<headless::Box*> sinks;
};
