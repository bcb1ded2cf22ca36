// The table of descriptions, and where it and the class disagree.
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "reference.h"

namespace reference {

using json = nlohmann::ordered_json;

// Works in two stages, parsing and then copying field by field, and turns a JSON error from either
// into a runtime_error that starts with the file's path. Fields read with at() are required: a
// missing key or a value of the wrong type throws, so the caller gets a full table or none.
Descriptions read_descriptions(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error(file.string() + ": cannot read the descriptions");
    }
    json doc;
    try {
        doc = json::parse(in);
    } catch (const json::exception& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
    try {
        Descriptions d;
        const json& object = doc.at("object");
        d.digest = object.at("digest");
        d.description = object.at("description");
        d.live = object.at("live");
        d.binding = object.at("binding");
        d.unbound = object.at("unbound");
        d.inlet_digest = doc.at("inlet").at("digest");
        for (const json& o : doc.at("outlets")) {
            d.outlets.emplace_back(o.at("digest"), o.at("description"));
        }
        for (const json& e : doc.at("events")) {
            d.events.push_back({e.at("code"), e.at("name"), e.at("out"), e.at("pass"), e.at("carries"),
                                e.at("digest"), e.at("description"), e.at("outlets").get<std::vector<int>>()});
        }
        // The ordered_json alias makes items() run in the file's order, so handlers, messages and
        // attributes reach the pages in the order they were written.
        for (const auto& [name, h] : doc.at("handlers").items()) {
            HandlerText t;
            t.name = name;
            // value() fills in a default for an absent key; a key that is present with the wrong
            // type still throws. -1 stands for no event, since 0 can be a real code.
            t.event = h.value("event", -1);
            t.instance = h.value("instance", false);
            t.digest = h.value("digest", "");
            t.description = h.value("description", "");
            d.handlers.push_back(std::move(t));
        }
        for (const auto& [name, m] : doc.at("messages").items()) {
            MessageText t{name, m.at("digest"), m.at("description"), {}};
            for (const json& a : m.at("args")) {
                // Compared with the number 0: 0 makes the argument required and 1 makes it
                // optional. A JSON false is not equal to 0, so the table has to use numbers here.
                t.args.push_back({a.at("name"), a.at("type"), a.value("description", ""), a.at("optional") != 0});
            }
            d.messages.push_back(std::move(t));
        }
        for (const auto& [name, a] : doc.at("attributes").items()) {
            d.attributes.push_back({name, a.at("digest"), a.at("description"), a.value("creation_only", false)});
        }
        for (const json& c : doc.at("console")) {
            d.console.push_back({c.at("text"), c.at("level"), c.at("description"),
                                 c.at("from").get<std::vector<std::string>>()});
        }
        for (const json& c : doc.at("cursors")) {
            d.cursors.emplace_back(c.at("number"), c.at("name"));
        }
        return d;
    } catch (const json::exception& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

// Builds name lookups from the class, checks the table against them, then checks the class against
// the names the table gave. The reverse checks must follow both the message and the handler loop,
// because either of these may describe a method.
std::vector<std::string> mismatches(const ClassView& cls, const Descriptions& text) {
    std::vector<std::string> out;
    // Points into cls.messages, so nothing may add to that vector while the map is in use.
    std::map<std::string, const Message*> methods;
    for (const auto& m : cls.messages) {
        methods[m.name] = &m;
    }
    std::set<std::string> instance(cls.instance_methods.begin(), cls.instance_methods.end());
    std::set<std::string> attributes;
    for (const auto& a : cls.attributes) {
        attributes.insert(a.name);
    }
    std::set<std::string> described;

    for (const auto& m : text.messages) {
        described.insert(m.name);
        auto it = methods.find(m.name);
        if (it == methods.end()) {
            // The three cases exclude one another, so a message yields at most one line. Typed
            // arguments in the class with none in the table are not reported.
            out.push_back("message " + m.name + " is described but the class has no such method");
        } else if (it->second->host_only) {
            out.push_back("message " + m.name + " is described as a message but only the host can call it");
        } else if (it->second->form.empty() && !m.args.empty()) {
            out.push_back("message " + m.name + " is described with arguments but the class gives it none");
        }
    }
    // Filled here because the handler loop below looks its event numbers up in it.
    std::set<int> codes;
    for (const auto& e : text.events) {
        codes.insert(e.code);
        for (const std::string* sw : {&e.out, &e.pass}) {
            if (!attributes.count(*sw)) {
                out.push_back("event " + e.name + " names the switch " + *sw + ", which the class lacks");
            }
        }
        for (int o : e.outlets) {
            // With three outlets, 0 to 2 pass while -1 and 3 are reported.
            if (o < 0 || o >= static_cast<int>(cls.outlets.size())) {
                out.push_back("event " + e.name + " names outlet " + std::to_string(o) + ", which the box lacks");
            }
        }
    }
    for (const auto& h : text.handlers) {
        described.insert(h.name);
        if (h.event >= 0 && !codes.count(h.event)) {
            out.push_back("handler " + h.name + " reports event " + std::to_string(h.event) + ", which is not described");
        }
        if (h.instance) {
            if (!instance.count(h.name)) {
                out.push_back("handler " + h.name + " is described as the box's own but a new box lacks it");
            }
            // An instance handler is looked for only among the new box's methods; going on would
            // report it as missing from the class.
            continue;
        }
        auto it = methods.find(h.name);
        if (it == methods.end()) {
            out.push_back("handler " + h.name + " is described but the class has no such method");
        } else if (!it->second->host_only) {
            out.push_back("handler " + h.name + " is described as host-only but a patch can send it");
        }
    }
    // Host-only methods count here too, so each needs an entry among the handlers or the messages.
    for (const auto& m : cls.messages) {
        if (!described.count(m.name)) {
            out.push_back("method " + m.name + " of the class is not described");
        }
    }
    for (const auto& name : cls.instance_methods) {
        if (!described.count(name)) {
            out.push_back("method " + name + " of a new box is not described");
        }
    }
    std::set<std::string> described_attributes;
    for (const auto& a : text.attributes) {
        described_attributes.insert(a.name);
        if (!attributes.count(a.name)) {
            out.push_back("attribute " + a.name + " is described but the class has no such attribute");
        }
    }
    for (const auto& a : cls.attributes) {
        if (!described_attributes.count(a.name)) {
            out.push_back("attribute " + a.name + " of the class is not described");
        }
    }
    // Only the counts are compared; the texts are matched to outlets by position.
    if (text.outlets.size() != cls.outlets.size()) {
        out.push_back(std::to_string(text.outlets.size()) + " outlets are described but a new box has " +
                      std::to_string(cls.outlets.size()));
    }
    for (const auto& c : text.console) {
        for (const auto& from : c.from) {
            // A text with an empty `from` passes, and a host-only method is accepted as a source.
            // A method that only a new box has is not.
            if (!methods.count(from) && !attributes.count(from)) {
                out.push_back("console text \"" + c.text + "\" names " + from + ", neither message nor attribute");
            }
        }
    }
    return out;
}

}  // namespace reference
