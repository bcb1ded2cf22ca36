// The reference for readers of the repository (Markdown) and for the
// host's reference viewer (its XML page format).
#include <map>
#include <sstream>

#include "reference.h"

namespace reference {
namespace {

// Joins the class to the table by name. The first match wins, and the result points into `list`,
// so it lasts only as long as that vector is unchanged; null means no entry.
template <typename T>
const T* find_named(const std::vector<T>& list, const std::string& name) {
    for (const auto& entry : list) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

// Codes are searched for, not used as an index, so they may have gaps and stand in any order. Null
// when no event has the code.
const EventText* event_by_code(const Descriptions& text, int code) {
    for (const auto& e : text.events) {
        if (e.code == code) {
            return &e;
        }
    }
    return nullptr;
}

// The separator goes in front of each value but the first: {2, 1, 0} gives "2, 1, 0", and an empty
// list gives an empty string.
std::string joined(const std::vector<int>& values) {
    std::string s;
    for (int v : values) {
        s += (s.empty() ? "" : ", ") + std::to_string(v);
    }
    return s;
}

// Wraps each value in `quote`, by default the backtick that Markdown uses for code, so the default
// form belongs in the Markdown page and not in the XML.
std::string joined(const std::vector<std::string>& values, const char* quote = "`") {
    std::string s;
    for (const auto& v : values) {
        s += (s.empty() ? "" : ", ") + (quote + v + quote);
    }
    return s;
}

// Optional arguments go in square brackets: name "m" with a required "a" and an optional "b" gives
// "m a [b]".
std::string arg_line(const std::string& name, const std::vector<Arg>& args) {
    std::string s = name;
    for (const auto& a : args) {
        s += a.optional ? " [" + a.name + "]" : " " + a.name;
    }
    return s;
}

// Keeps a table cell from being blank when the class has no value for it.
std::string shown(const std::string& value) { return value.empty() ? "(none)" : value; }

// Collects the console texts that list `name` among their sources, in table order, as pointers
// into text.console.
std::vector<const ConsoleText*> console_of(const Descriptions& text, const std::string& name) {
    std::vector<const ConsoleText*> out;
    for (const auto& c : text.console) {
        for (const auto& f : c.from) {
            if (f == name) {
                out.push_back(&c);
                // One hit is enough; without the break a source listed twice would put the same
                // text on the page twice.
                break;
            }
        }
    }
    return out;
}

// Escapes both quote marks as well, so the result fits inside an attribute value and between tags.
// Each input character is looked at once, so the & of a new entity is not escaped again, but
// calling this on its own output would do that. UTF-8 sequences pass through unchanged, as none of
// their bytes equals one of these five characters.
std::string xml(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
    return out;
}

// The host's reference pages know these types.
std::string page_type(const std::string& host_type) {
    if (host_type == "char" || host_type == "long" || host_type == "int32") {
        return "int";
    }
    if (host_type == "float32" || host_type == "float64") {
        return "float";
    }
    // Other types, such as atom, keep the host's name.
    return host_type;
}

// A handler that reports an event borrows that event's digest, with the code added. One with event
// -1, or with a code the table lacks, falls back to its own digest.
std::string handler_digest(const HandlerText& h, const Descriptions& text) {
    if (const EventText* e = h.event >= 0 ? event_by_code(text, h.event) : nullptr) {
        return e->digest + " (reported as event " + std::to_string(e->code) + ")";
    }
    return h.digest;
}

}  // namespace

// Follows the class's order for outlets, attributes and methods, and the table's order for events,
// console texts and cursors. Descriptions go in as they are, so Markdown in them takes effect, and
// a line break or a | inside one would split a table row.
std::string markdown(const ClassView& cls, const Descriptions& text, const std::string& version) {
    std::ostringstream md;
    md << "# " << cls.name << "\n\n"
       << "<!-- Made by zelvane-reference from reference/descriptions.json and the registered class; "
          "edit those, not this file. -->\n\n"
       << "Version " << version << ". " << text.digest << ".\n\n"
       << text.description << "\n\n"
       << "A new box is " << cls.default_rect << " (x, y, width, height) until it is sized. Loading the module "
       << "posts `" << cls.banner << "`.\n\n";

    md << "## Inlet and outlets\n\n"
       << "The inlet (help text \"" << cls.inlet_assist << "\") takes every message and attribute below.\n\n"
       << "| Outlet | Sends | Help text | Carries |\n|---|---|---|---|\n";
    for (const auto& o : cls.outlets) {
        // Outlet texts are matched by position. If the table has fewer than the class, the pointer
        // is null and the last cell stays empty.
        const auto* t = o.index < static_cast<int>(text.outlets.size()) ? &text.outlets[o.index] : nullptr;
        md << "| " << o.index << " | " << (o.is_float ? "float" : "int") << " | " << o.assist << " | "
           << (t ? t->second : "") << " |\n";
    }
    md << "\nA report runs from the rightmost outlet it uses to outlet 0, so the event code is the last value "
          "to leave and a patch can read the values it needs before the code arrives. Outlets an event does "
          "not use are not sent.\n\n";

    md << "## Event codes\n\n"
       << "| Code | Event | Reported when | Relayed when | Outlets, in sending order | Values, in the same order | |\n"
       << "|---|---|---|---|---|---|---|\n";
    // The code is added after `carries` because it leaves last, through outlet 0: carries "a, b"
    // with code 3 is shown as "a, b, 3".
    for (const auto& e : text.events) {
        md << "| " << e.code << " | `" << e.name << "` | `" << e.out << "` | `" << e.pass << "` | "
           << joined(e.outlets) << " | " << e.carries << ", " << e.code << " | " << e.digest << ". "
           << e.description << " |\n";
    }
    md << "\n" << text.binding << "\n\n"
       << "### While the name matches nothing\n\n" << text.unbound << "\n\n";

    // The sentence above the attribute table needs both facts before the first row is written, so
    // the attributes are walked once here and again for the rows.
    bool all_saved = true;
    std::vector<std::string> creation_only;
    for (const auto& a : cls.attributes) {
        all_saved = all_saved && a.saved;
        if (const AttributeText* t = find_named(text.attributes, a.name); t && t->creation_only) {
            creation_only.push_back(a.name);
        }
    }
    // With all attributes saved and one creation-only attribute `a`, this reads "Every attribute
    // is saved with the patcher and, but for `a`, can be set by a message of its name", followed
    // by a sentence saying that `a` is given only at creation. front() is reached only when the
    // list is not empty.
    md << "## Attributes\n\n"
       << (all_saved ? "Every attribute is saved with the patcher" : "Attributes are saved with the patcher unless marked")
       << " and" << (creation_only.empty() ? "" : ", but for " + joined(creation_only) + ",")
       << " can be set by a message of its name (`pass_key 0`)."
       << (creation_only.empty() ? ""
                                 : " " + joined(creation_only) + (creation_only.size() == 1 ? " is" : " are") +
                                       " given only when the box is made, in its dictionary or as `@" +
                                       creation_only.front() + "` in its text; a message of its name is ignored.")
       << "\n\n"
       << "| Attribute | Type | Default | Category | Order | Label | What it does |\n"
       << "|---|---|---|---|---|---|---|\n";
    // An attribute without a description still gets its row, with type and default from the class
    // and only the text left out.
    for (const auto& a : cls.attributes) {
        const AttributeText* t = find_named(text.attributes, a.name);
        md << "| `" << a.name << "` | " << a.type << (a.style.empty() ? "" : " (" + a.style + ")") << " | "
           << (a.initial.empty() ? "(none)" : "`" + a.initial + "`") << " | " << shown(a.category) << " | "
           << shown(a.order) << " | " << a.label << " | " << (t ? t->digest + ". " + t->description : "")
           << (a.saved ? "" : " Not saved.") << " |\n";
    }
    md << "\n";

    md << "## Messages\n\n";
    for (const auto& m : cls.messages) {
        if (m.host_only) {
            continue;
        }
        const MessageText* t = find_named(text.messages, m.name);
        // Unlike an attribute, a message without a description is left out altogether;
        // mismatches() is what reports it.
        if (!t) {
            continue;
        }
        // An empty form means the class registered no argument types. The argument names come from
        // the table, since the class holds only types.
        md << "### " << m.name << "\n\n`" << arg_line(m.name, t->args) << "` ("
           << (m.form.empty() ? "no arguments" : "typed arguments, any number") << "): " << t->digest << ". "
           << t->description << "\n\n";
        const auto lines = console_of(text, m.name);
        if (!lines.empty()) {
            md << "Console:\n\n";
            for (const auto* c : lines) {
                md << "- " << c->level << " \"" << c->text << "\": " << c->description << "\n";
            }
            md << "\n";
        }
    }

    md << "### Cursor numbers\n\n"
       << "A number as the first argument of the cursor messages selects one of the host's standard cursors:\n\n"
       << "| Number | Cursor |\n|---|---|\n";
    for (const auto& [number, name] : text.cursors) {
        md << "| " << number << " | " << name << " |\n";
    }
    md << "\n";

    md << "## Events the host delivers\n\n"
       << "These handlers are called by the host only; a patch cannot send them (use `send` to make the target "
          "handle one).\n\n| Handler | What it is |\n|---|---|\n";
    for (const auto& m : cls.messages) {
        // The conditional yields null for a message that a patch can send, so one test skips both
        // those and handlers without a description.
        if (const HandlerText* h = m.host_only ? find_named(text.handlers, m.name) : nullptr) {
            md << "| `" << m.name << "` | " << handler_digest(*h, text) << ". " << h->description << " |\n";
        }
    }
    // These are absent from cls.messages, so they need a loop of their own. The handler's
    // description is not printed; the fixed sentence takes its place.
    for (const auto& name : cls.instance_methods) {
        if (const HandlerText* h = find_named(text.handlers, name)) {
            md << "| `" << name << "` | " << handler_digest(*h, text)
               << ". The box's own handler, present while `ignorewheel` is off. |\n";
        }
    }

    md << "\n## Inside Live\n\n" << text.live << "\n\n";

    md << "## Console texts\n\n| Text | Kind | From | Meaning |\n|---|---|---|---|\n";
    for (const auto& c : text.console) {
        // An empty `from` means that the text comes from making the box, not from a message or
        // attribute.
        md << "| `" << c.text << "` | " << c.level << " | " << (c.from.empty() ? "creation" : joined(c.from))
           << " | " << c.description << " |\n";
    }
    return md.str();
}

// Makes the same join as markdown() but as XML, so free text from the class and the table has to
// pass through xml() on its way out. A new field needs the same, or one & in a description makes
// the page unreadable to a parser.
std::string maxref(const ClassView& cls, const Descriptions& text, const std::string& version) {
    std::ostringstream x;
    x << "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n"
      << "\n"
      << "<c74object name=\"" << xml(cls.name) << "\" module=\"max\" category=\"U/I\">\n"
      << "\t<digest>" << xml(text.digest) << "</digest>\n"
      << "\t<description>" << xml(text.description) << "</description>\n"
      << "\t<metadatalist>\n"
      << "\t\t<metadata name=\"author\">zelvane</metadata>\n"
      << "\t\t<metadata name=\"version\">" << xml(version) << "</metadata>\n"
      << "\t\t<metadata name=\"tag\">U/I</metadata>\n"
      << "\t</metadatalist>\n";

    // The digest comes from the table and the description from the class's own help text.
    x << "\t<inletlist>\n\t\t<inlet id=\"0\" type=\"message\">\n\t\t\t<digest>" << xml(text.inlet_digest)
      << "</digest>\n\t\t\t<description>" << xml(cls.inlet_assist) << "</description>\n\t\t</inlet>\n"
      << "\t</inletlist>\n";
    x << "\t<outletlist>\n";
    for (const auto& o : cls.outlets) {
        const auto* t = o.index < static_cast<int>(text.outlets.size()) ? &text.outlets[o.index] : nullptr;
        // Without a table entry the outlet's help text serves as the digest, so the element is not
        // left without one.
        x << "\t\t<outlet id=\"" << o.index << "\" type=\"" << (o.is_float ? "float" : "int") << "\">\n"
          << "\t\t\t<digest>" << xml(t ? t->first : o.assist) << "</digest>\n"
          << "\t\t\t<description>" << xml(t ? t->second : "") << "</description>\n\t\t</outlet>\n";
    }
    x << "\t</outletlist>\n\t<objarglist />\n";

    x << "\t<methodlist>\n";
    for (const auto& m : cls.messages) {
        // Host-only methods get null here, so the test below drops them along with messages that
        // have no description.
        const MessageText* t = m.host_only ? nullptr : find_named(text.messages, m.name);
        if (!t) {
            continue;
        }
        x << "\t\t<method name=\"" << xml(m.name) << "\">\n\t\t\t<arglist>\n";
        for (const auto& a : t->args) {
            x << "\t\t\t\t<arg name=\"" << xml(a.name) << "\" optional=\"" << (a.optional ? 1 : 0) << "\" type=\""
              << xml(a.type) << "\" />\n";
        }
        // A copy, because the cursor list is added for this page only and `text` is const.
        std::string description = t->description;
        // True for names that begin with "cursor"; hidecursor and showcursor do not match and take
        // no number.
        if (m.name.rfind("cursor", 0) == 0) {
            description += " Cursor numbers:";
            for (const auto& [number, name] : text.cursors) {
                // The last entry is recognised by its number, so numbers must not repeat. Cursors
                // 0 "a" and 1 "b" give " Cursor numbers: 0 a, 1 b."
                description += " " + std::to_string(number) + " " + name + (number == text.cursors.back().first ? "." : ",");
            }
        }
        x << "\t\t\t</arglist>\n\t\t\t<digest>" << xml(t->digest) << "</digest>\n\t\t\t<description>"
          << xml(description) << "</description>\n\t\t</method>\n";
    }
    x << "\t</methodlist>\n";

    x << "\t<attributelist>\n";
    for (const auto& a : cls.attributes) {
        // Without a table entry the label becomes the digest and the description holds at most the
        // default value.
        const AttributeText* t = find_named(text.attributes, a.name);
        // Flags 0: readable and settable by message and in the inspector.
        x << "\t\t<attribute name=\"" << xml(a.name) << "\" get=\"1\" set=\"1\" type=\"" << page_type(a.type)
          << "\" size=\"" << a.count << "\">\n"
          << "\t\t\t<digest>" << xml(t ? t->digest : a.label) << "</digest>\n"
          << "\t\t\t<description>" << xml(t ? t->description : "")
          << (a.initial.empty() ? "" : xml(" Default: " + a.initial + ".")) << "</description>\n"
          << "\t\t\t<attributelist>\n";
        // Pairs each page name with a pointer into `a`, so one loop writes all four and leaves out
        // those the class has not set. `order` is the one written as an int.
        const std::pair<const char*, const std::string*> props[] = {
            {"label", &a.label}, {"category", &a.category}, {"style", &a.style}, {"order", &a.order}};
        for (const auto& [name, value] : props) {
            if (!value->empty()) {
                x << "\t\t\t\t<attribute name=\"" << name << "\" get=\"1\" set=\"1\" type=\""
                  << (std::string(name) == "order" ? "int" : "symbol") << "\" size=\"1\" value=\"" << xml(*value)
                  << "\" />\n";
            }
        }
        x << "\t\t\t</attributelist>\n\t\t</attribute>\n";
    }
    x << "\t</attributelist>\n";

    // What the layer reports is what a patch author meets; the handlers
    // behind it are the host's business, so they are listed as events.
    x << "\t<misc name=\"Event codes\">\n";
    for (const auto& e : text.events) {
        // The description is put together first and escaped once as a whole. Outlets {1, 0},
        // carries "v" and code 3 give "Outlets 1, 0: v, 3."
        x << "\t\t<entry name=\"" << e.code << " " << xml(e.name) << "\">\n\t\t\t<description>"
          << xml(e.digest + ". Outlets " + joined(e.outlets) + ": " + e.carries + ", " + std::to_string(e.code) +
                 ". Reported while " + e.out + " is on, relayed while " + e.pass + " is on. " + e.description)
          << "</description>\n\t\t</entry>\n";
    }
    x << "\t</misc>\n";
    x << "\t<misc name=\"The target\">\n\t\t<entry name=\"Binding\">\n\t\t\t<description>" << xml(text.binding)
      << "</description>\n\t\t</entry>\n\t\t<entry name=\"While the name matches nothing\">\n\t\t\t<description>"
      << xml(text.unbound) << "</description>\n\t\t</entry>\n\t</misc>\n";
    x << "\t<misc name=\"Inside Live\">\n\t\t<entry name=\"Context menu and focus\">\n\t\t\t<description>"
      << xml(text.live) << "</description>\n\t\t</entry>\n\t</misc>\n";
    x << "\t<seealsolist>\n\t\t<seealso name=\"slider\" />\n\t\t<seealso name=\"route\" />\n"
      << "\t\t<seealso name=\"sel\" />\n\t</seealsolist>\n</c74object>\n";
    return x.str();
}

}  // namespace reference
