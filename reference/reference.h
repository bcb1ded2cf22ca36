// The object's reference, made from two sources: the class as the host
// holds it once the module has registered it, and the table of
// descriptions written for patch authors. Neither repeats the other.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace reference {

// ---- the class as the host sees it ----

struct Message {
    std::string name;
    std::vector<short> form;
    bool host_only = false;  // A_CANT: only the host calls it
};

struct Attribute {
    std::string name;
    std::string type;  // host type: char, atom, long, ...
    long count = 1;
    long flags = 0;
    bool saved = false;
    std::string style, label, category, order;  // empty when not set
    std::string initial;  // its value on a new box, as the host writes it
};

struct Outlet {
    int index = 0;
    bool is_float = false;
    std::string assist;
};

struct ClassView {
    std::string name;
    std::vector<Message> messages;      // in order of addition
    std::vector<Attribute> attributes;  // the class's own, in order of addition
    std::vector<std::string> instance_methods;  // a new box has them, the class does not
    std::string inlet_assist;
    std::vector<Outlet> outlets;
    std::string default_rect;  // patching_rect's default
    std::string banner;        // what loading posts
};

// Loads the class in a headless host that searches `module_dir`; names in
// `maybe_instance` are looked for on a new box as well.
ClassView read_class(const std::filesystem::path& module_dir, const std::string& class_name,
                     const std::vector<std::string>& maybe_instance);

// ---- the descriptions ----

struct Arg {
    std::string name, type, description;
    bool optional = false;
};

struct MessageText {
    std::string name, digest, description;
    std::vector<Arg> args;
};

struct AttributeText {
    std::string name, digest, description;
    bool creation_only = false;  // given when the box is made; a message is ignored
};

struct EventText {
    int code = 0;
    std::string name, out, pass, carries, digest, description;
    std::vector<int> outlets;
};

struct HandlerText {
    std::string name, digest, description;
    int event = -1;  // the event it reports, or -1
    bool instance = false;
};

struct ConsoleText {
    std::string text, level, description;
    std::vector<std::string> from;
};

struct Descriptions {
    std::string digest, description, live, binding, unbound, inlet_digest;
    std::vector<std::pair<std::string, std::string>> outlets;  // digest, description
    std::vector<EventText> events;
    std::vector<HandlerText> handlers;
    std::vector<MessageText> messages;
    std::vector<AttributeText> attributes;
    std::vector<ConsoleText> console;
    std::vector<std::pair<int, std::string>> cursors;  // the host's standard cursor numbers
};

// Throws std::runtime_error naming the file when it cannot be read.
Descriptions read_descriptions(const std::filesystem::path& file);

// ---- joined ----

// Every disagreement between the class and the table, one line each;
// empty when they describe the same object.
std::vector<std::string> mismatches(const ClassView& cls, const Descriptions& text);

std::string markdown(const ClassView& cls, const Descriptions& text, const std::string& version);
std::string maxref(const ClassView& cls, const Descriptions& text, const std::string& version);

}  // namespace reference
