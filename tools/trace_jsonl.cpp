// The trace for programs: one JSON object a line, keys in a fixed order,
// "event" first. Written by hand into the sink's buffer: a long run writes
// millions of lines, and a document tree per line cost more than the run.
#include "json_write.h"
#include "line_buffer.h"
#include "trace.h"
#include "trace_fields.h"

namespace runner::trace {
namespace {

// The walk's fields as JSON keys; what only the text shows is passed over.
class JsonFields {
public:
    explicit JsonFields(std::string& out) : buffer_(out) {}

    // The stored JSON text has to bring the object's opening brace itself, since nothing else here
    // writes one and end() only closes it.
    void begin(walk::EventName event, std::string_view) { buffer_.append(event.json.text()); }
    void subject(std::string_view) {}
    void subject(std::string_view, const std::optional<int>&) {}
    // Takes no walk::In, so this key keeps its leading comma and is written unconditionally. The
    // unnamed last argument is the text line's lead, unused in JSON.
    template <class T>
    void subject_field(walk::Key key, const T& value, std::string_view = {}) {
        this->key(key);
        write(value);
    }
    template <class T>
    void field(walk::Key key, const T& value, const walk::In& in) {
        if (in.json) {
            this->key(key, in.first);
            write(value);
        }
    }
    template <class F>
    void text_only(F&&) {}
    // The field that follows must have in.first set, or its comma would land right after this
    // brace.
    void open(walk::Key key, const walk::In&) {
        this->key(key);
        buffer_.push_back('{');
    }
    void close(const walk::In&) { buffer_.push_back('}'); }
    void end() { buffer_.append("}\n", 2); }

private:
    // After an object's "{", its first key goes without the comma.
    void key(walk::Key k, bool first = false) { buffer_.append(k.json.text().substr(first ? 1 : 0)); }
    void null() { buffer_.append("null", 4); }
    void write(std::string_view s) { json::string(buffer_, s, json::Mode::lenient); }
    void write(walk::Word w) { write(w.s); }
    // An empty string becomes null here, while a plain string_view is written as a string even
    // when empty.
    void write(walk::Nullable v) {
        if (v.s.empty()) {
            null();
        } else {
            write(v.s);
        }
    }
    void write(int64_t v) { json::integer(buffer_, v); }
    void write(double v) { json::number(buffer_, v, json::Mode::lenient); }
    void write(bool b) { buffer_.append(b ? "true" : "false"); }
    // An int would fit the int64_t, double and bool overloads equally well and not compile, so
    // integral values are widened to int64_t first.
    template <class T>
    void write(const std::optional<T>& v) {
        if (v) {
            write(static_cast<std::conditional_t<std::is_integral_v<T>, int64_t, T>>(*v));
        } else {
            null();
        }
    }
    void atoms(std::span<const headless::Atom> list) {
        buffer_.push_back('[');
        for (size_t i = 0; i < list.size(); ++i) {
            if (i > 0) {
                buffer_.push_back(',');
            }
            json::atom(buffer_, list[i], json::Mode::lenient);
        }
        buffer_.push_back(']');
    }
    void write(const walk::HostAtoms& v) { atoms(v.atoms); }
    // The shape depends on the type as well as the count: type "int" with the one atom 5 gives 5,
    // but type "list" with that atom gives [5]. An "int" without exactly one atom also falls
    // through to an array.
    void write(const walk::OutletValue& v) {
        if ((v.type == "int" || v.type == "float") && v.args.size() == 1) {
            json::atom(buffer_, v.args.front(), json::Mode::lenient);
        } else if (v.type == "bang") {
            null();
        } else {
            atoms(v.args);
        }
    }
    // Merges two sequences in one pass, so v.named must be in ascending index order without
    // repeats: next moves on only at a match. With three args and one named entry at index 1, the
    // output is atom, object, atom.
    void write(const walk::Args& v) {
        buffer_.push_back('[');
        size_t next = 0;  // the next named object
        for (size_t i = 0; i < v.args.size(); ++i) {
            if (i > 0) {
                buffer_.push_back(',');
            }
            if (next < v.named.size() && v.named[next].index == i) {
                named(v.named[next++]);
            } else {
                json::atom(buffer_, v.args[i], json::Mode::lenient);
            }
        }
        buffer_.push_back(']');
    }
    // The literal lengths are byte counts after unescaping, so they must change along with the
    // text.
    void named(const Named& a) {
        switch (a.kind) {
        case Named::Kind::view:
            buffer_.append("{\"view\":", 8);
            write(int64_t{a.view});
            buffer_.push_back('}');
            return;
        case Named::Kind::box:
            buffer_.append("{\"box\":", 7);
            write(std::string_view(a.box));
            buffer_.push_back('}');
            return;
        case Named::Kind::object:
            buffer_.append("{\"object\":null}", 15);
            return;
        }
        // Reached only by a kind outside the cases above; null keeps the array valid JSON.
        null();
    }

    LineBuffer buffer_;
};

}  // namespace

// Appends to out, so Sink can gather many lines before draining. The visit picks the walk::fields
// overload for the event's own type, and that call drives the writer.
void jsonl_line(std::string& out, const Event& event) {
    JsonFields w(out);
    std::visit([&w](const auto& e) { walk::fields(w, e); }, event);
    w.end();
}

}  // namespace runner::trace
