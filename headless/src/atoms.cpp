// Atoms: the host's conversions between its typed cells, and their text.
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "symbols.h"

namespace headless {

// Fixed notation with up to six decimals for ordinary values, so 2.5 gives "2.5" and 1 gives "1.";
// the point left standing is what makes number_or_symbol read the text back as a float, not a
// long. Digits past the sixth decimal are rounded away.
std::string float_text(double v) {
    if (std::isnan(v)) {
        return "nan";
    }
    if (std::isinf(v)) {
        return v < 0 ? "-inf" : "inf";
    }
    char buf[64];
    double mag = std::fabs(v);
    // Outside this range fixed notation would drop digits or run long: 1e-7 would print as
    // 0.000000, while %g gives 1e-07. Zero is let through to the fixed form and becomes "0.".
    if (mag != 0 && (mag < 1e-4 || mag >= 1e15)) {
        std::snprintf(buf, sizeof buf, "%g", v);
        return buf;
    }
    std::snprintf(buf, sizeof buf, "%.6f", v);
    // Trailing zeros go, the point stays: 1. and 2.5 as the host writes them.
    std::string s = buf;
    while (!s.empty() && s.back() == '0') {
        s.pop_back();
    }
    if (s == "-0.") {
        return "-0.";
    }
    return s;
}

// Symbols come out bare, without quotes or escapes, so this text can't always be parsed back;
// atoms_text is the form for that. A null symbol, a null name and any type not listed give an
// empty string.
std::string host_atom_text(const t_atom& a) {
    switch (a.a_type) {
    case A_LONG:
        return std::to_string(a.a_w.w_long);
    case A_FLOAT:
        return float_text(a.a_w.w_float);
    case A_SYM:
        return a.a_w.w_sym && a.a_w.w_sym->s_name ? a.a_w.w_sym->s_name : "";
    case A_OBJ:
        return "<object>";
    case A_SEMI:
        return ";";
    case A_COMMA:
        return ",";
    default:
        return "";
    }
}

// A null `av` or a count of zero or less gives an empty string. Separators get a space before them
// here: "1 , 2".
std::string host_atoms_text(t_host_long ac, const t_atom* av) {
    std::string out;
    for (t_host_long i = 0; av && i < ac; ++i) {
        if (i) {
            out += ' ';
        }
        out += host_atom_text(av[i]);
    }
    return out;
}

// A symbol's text goes through gensym, so converting one enters it in the host's symbol table. An
// object's pointer is only copied, with no change of ownership.
t_atom to_host_atom(const Atom& a) {
    t_atom t{};
    switch (a.kind) {
    case Atom::Kind::Long:
        t.a_type = A_LONG;
        t.a_w.w_long = a.l;
        break;
    case Atom::Kind::Float:
        t.a_type = A_FLOAT;
        t.a_w.w_float = a.f;
        break;
    case Atom::Kind::Symbol:
        t.a_type = A_SYM;
        t.a_w.w_sym = gensym(a.s.c_str());
        break;
    case Atom::Kind::Object:
        t.a_type = A_OBJ;
        t.a_w.w_obj = (t_object*)a.o;
        break;
    case Atom::Kind::Comma:
        t.a_type = A_COMMA;
        break;
    case Atom::Kind::Semicolon:
        t.a_type = A_SEMI;
        break;
    }
    return t;
}

// The reverse of to_host_atom. A cell with no matching kind, such as an empty one, becomes a
// symbol with empty text.
Atom from_host_atom(const t_atom& a) {
    switch (a.a_type) {
    case A_LONG:
        return Atom((long long)a.a_w.w_long);
    case A_FLOAT:
        return Atom(a.a_w.w_float);
    case A_OBJ:
        return Atom::object(a.a_w.w_obj);
    case A_COMMA:
        return Atom::separator(Atom::Kind::Comma);
    case A_SEMI:
        return Atom::separator(Atom::Kind::Semicolon);
    default:
        // A symbol by its name; the separators and the rest as their text.
        return Atom(host_atom_text(a));
    }
}

std::vector<t_atom> to_host_atoms(const Atoms& atoms) {
    std::vector<t_atom> out;
    out.reserve(atoms.size());
    for (const Atom& a : atoms) {
        out.push_back(to_host_atom(a));
    }
    return out;
}

Atoms from_host_atoms(t_host_long ac, const t_atom* av) {
    Atoms out;
    // A negative count cast to size_t would ask for an enormous reserve and throw, so it counts as
    // zero here, as it does in the loop.
    out.reserve(av != nullptr && ac > 0 ? static_cast<size_t>(ac) : 0);
    for (t_host_long i = 0; av && i < ac; ++i) {
        out.push_back(from_host_atom(av[i]));
    }
    return out;
}

std::string format_point(double x, double y) {
    return float_text(x) + " " + float_text(y);
}

std::string format_rect(const Rect& r) {
    return float_text(r.x) + " " + float_text(r.y) + " " + float_text(r.width) + " " + float_text(r.height);
}

// ---- the public atom helpers ----

std::string Atom::text() const {
    return host_atom_text(to_host_atom(*this));
}

// Kinds must match before values are compared: the long 1 and the float 1. are not equal.
__attribute__((visibility("default"))) bool operator==(const Atom& a, const Atom& b) {
    if (a.kind != b.kind) {
        return false;
    }
    switch (a.kind) {
    case Atom::Kind::Long:
        return a.l == b.l;
    case Atom::Kind::Float:
        // Two NaNs read the same to a person comparing outputs.
        return a.f == b.f || (std::isnan(a.f) && std::isnan(b.f));
    case Atom::Kind::Symbol:
        return a.s == b.s;
    case Atom::Kind::Object:
        return a.o == b.o;
    case Atom::Kind::Comma:
    case Atom::Kind::Semicolon:
        return true;
    }
    return false;
}

namespace {

// An optional sign and then digits only; a lone sign or an empty string is not an integer.
bool is_integer_text(const std::string& t) {
    size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    if (i >= t.size()) {
        return false;
    }
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') {
            return false;
        }
    }
    return true;
}

// Decides what an unquoted word is: "12" a long, "1." and "1e3" floats, "4n" a symbol.
Atom number_or_symbol(const std::string& t) {
    if (is_integer_text(t)) {
        errno = 0;
        long long v = std::strtoll(t.c_str(), nullptr, 10);
        if (errno != ERANGE) {
            return Atom(v);
        }
        // Digits too many for a long long become a float: 9223372036854775808 overflows by one and
        // reads as about 9.22e18.
        return Atom(std::strtod(t.c_str(), nullptr));
    }
    bool digit = false;
    for (char c : t) {
        digit = digit || (c >= '0' && c <= '9');
    }
    // strtod also accepts "inf" and "nan"; asking for a digit keeps those words symbols.
    if (digit) {
        char* end = nullptr;
        double v = std::strtod(t.c_str(), &end);
        // The whole word must be used up, and hexadecimal, which strtod would take, is refused:
        // "0x10" stays a symbol.
        if (end && *end == 0 && t.find_first_of("xXpP") == std::string::npos) {
            return Atom(v);
        }
    }
    return Atom(t);
}

}  // namespace

// Reads one atom from at_ and leaves at_ just past it. At the end of the text it returns false and
// leaves `out` as it was.
bool AtomReader::next(Atom& out) {
    const std::string_view text = text_;
    size_t i = at_;
    while (i < text.size() && std::isspace((unsigned char)text[i])) {
        ++i;
    }
    if (i >= text.size()) {
        at_ = i;
        return false;
    }
    // Quoted text is a symbol whatever it holds, so "12" in quotes is not a number. A quote counts
    // only at the start of an atom; inside a word it is an ordinary character.
    if (text[i] == '"') {
        std::string s;
        ++i;
        while (i < text.size() && text[i] != '"') {
            if (text[i] == '\\' && i + 1 < text.size()) {
                ++i;
            }
            s += text[i++];
        }
        ++i;  // the closing quote
        // With no closing quote the step above lands one past the end, so the position is brought
        // back to it.
        at_ = i < text.size() ? i : text.size();
        out = Atom(std::move(s));
        return true;
    }
    if (text[i] == ',' || text[i] == ';') {
        out = Atom::separator(text[i] == ',' ? Atom::Kind::Comma : Atom::Kind::Semicolon);
        at_ = i + 1;
        return true;
    }
    std::string tok;
    bool escaped_separator = false;
    while (i < text.size() && !std::isspace((unsigned char)text[i]) && text[i] != ',' && text[i] != ';') {
        if (text[i] == '\\' && i + 1 < text.size()) {
            ++i;
            escaped_separator = escaped_separator || text[i] == ',' || text[i] == ';';
        }
        tok += text[i++];
    }
    at_ = i;
    // A backslash makes a comma or a semicolon part of the word.
    out = escaped_separator ? Atom(std::move(tok)) : number_or_symbol(tok);
    return true;
}

// Reading goes on while `out` holds `most` atoms or fewer, so up to most + 1 come back: with most
// 2, "a b c d" gives three. A result longer than `most` tells the caller there was too much.
Atoms parse_atoms(std::string_view text, size_t most) {
    Atoms out;
    AtomReader reader(text);
    Atom atom;
    while (out.size() <= most && reader.next(atom)) {
        out.push_back(std::move(atom));
    }
    return out;
}

// Returns a value, not a reference, since a host cell has to be converted first. The index is not
// checked; it must be below size_.
Atom AtomsView::operator[](size_t i) const {
    if (cells_ != nullptr) {
        return from_host_atom(static_cast<const t_atom*>(cells_)[i]);
    }
    return atoms_[i];
}

Atoms AtomsView::atoms() const {
    Atoms out;
    out.reserve(size_);
    for (size_t i = 0; i < size_; ++i) {
        out.push_back((*this)[i]);
    }
    return out;
}

// Unlike the console's text, this one is read back: a symbol that
// parse_atoms would split, or read as a number, is quoted.
std::string atoms_text(const Atoms& atoms) {
    std::string out;
    for (size_t i = 0; i < atoms.size(); ++i) {
        const Atom& a = atoms[i];
        // A separator follows the word before it, as the host writes it: "1, 2".
        if (i && !a.is_separator()) {
            out += ' ';
        }
        if (a.is_separator()) {
            out += a.kind == Atom::Kind::Comma ? ',' : ';';
            continue;
        }
        // Running number_or_symbol here keeps writer and reader in step: the symbol 12 is quoted,
        // while 0x10, which reads back as a symbol, is not. A change to what AtomReader splits on
        // must be matched in this character list.
        const bool plain = a.kind != Atom::Kind::Symbol ||
                           (!a.s.empty() && a.s.find_first_of(" \t\n\r\f\v\"\\,;") == std::string::npos &&
                            number_or_symbol(a.s).kind == Atom::Kind::Symbol);
        if (plain) {
            out += a.text();
            continue;
        }
        out += '"';
        for (char c : a.s) {
            // These are the two characters AtomReader treats specially inside quotes; it drops the
            // backslash and keeps what follows.
            if (c == '"' || c == '\\') {
                out += '\\';
            }
            out += c;
        }
        out += '"';
    }
    return out;
}

}  // namespace headless

using namespace headless;

extern "C" {

// Null and anything but a number give 0; a symbol spelled "12" is not parsed.
t_atom_long atom_getlong(const t_atom* a) {
    if (!a) {
        return 0;
    }
    switch (a->a_type) {
    case A_LONG:
        return a->a_w.w_long;
    case A_FLOAT: {
        double f = a->a_w.w_float;
        // Truncation toward zero, saturating where the cast would be undefined.
        if (std::isnan(f)) {
            return 0;
        }
        // As a double this constant rounds up to 2^63, one past the largest long, so >= catches
        // every value too big to cast.
        if (f >= 9223372036854775807.0) {
            return std::numeric_limits<t_atom_long>::max();
        }
        if (f <= -9223372036854775808.0) {
            return std::numeric_limits<t_atom_long>::min();
        }
        return (t_atom_long)f;
    }
    default:
        return 0;
    }
}

t_atom_float atom_getfloat(const t_atom* a) {
    if (!a) {
        return 0;
    }
    switch (a->a_type) {
    case A_LONG:
        return (t_atom_float)a->a_w.w_long;
    case A_FLOAT:
        return a->a_w.w_float;
    default:
        return 0;
    }
}

// Falls back to the empty symbol s_nothing where atom_getobj gives null.
t_symbol* atom_getsym(const t_atom* a) {
    if (a && a->a_type == A_SYM && a->a_w.w_sym) {
        return a->a_w.w_sym;
    }
    return common().s_nothing;
}

void* atom_getobj(const t_atom* a) {
    if (a && a->a_type == A_OBJ) {
        return a->a_w.w_obj;
    }
    return nullptr;
}

t_host_long atom_gettype(const t_atom* a) {
    return a ? (t_host_long)a->a_type : (t_host_long)A_NOTHING;
}

t_max_err atom_setlong(t_atom* a, t_atom_long b) {
    if (!a) {
        return MAX_ERR_INVALID_PTR;
    }
    a->a_type = A_LONG;
    a->a_w.w_long = b;
    return MAX_ERR_NONE;
}

t_max_err atom_setfloat(t_atom* a, double b) {
    if (!a) {
        return MAX_ERR_INVALID_PTR;
    }
    a->a_type = A_FLOAT;
    a->a_w.w_float = b;
    return MAX_ERR_NONE;
}

t_max_err atom_setsym(t_atom* a, t_symbol* b) {
    if (!a) {
        return MAX_ERR_INVALID_PTR;
    }
    a->a_type = A_SYM;
    // A null symbol is stored as s_nothing, so the cell holds no null pointer from here.
    a->a_w.w_sym = b ? b : common().s_nothing;
    return MAX_ERR_NONE;
}

t_max_err atom_setobj(t_atom* a, void* b) {
    if (!a) {
        return MAX_ERR_INVALID_PTR;
    }
    a->a_type = A_OBJ;
    a->a_w.w_obj = (t_object*)b;
    return MAX_ERR_NONE;
}

// `size` is the whole buffer, terminator included: size 4 with "hello" leaves "hel". The rest of
// the buffer isn't cleared, and the two ranges must not overlap.
char* strncpy_zero(char* dst, const char* src, t_host_long size) {
    if (!dst || size <= 0) {
        return dst;
    }
    if (!src) {
        dst[0] = 0;
        return dst;
    }
    // Looks at no more than size - 1 bytes, so a long `src` is not scanned to its end.
    size_t n = strnlen(src, (size_t)size - 1);
    std::memcpy(dst, src, n);
    dst[n] = 0;
    return dst;
}

}  // extern "C"
