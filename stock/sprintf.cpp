// sprintf [symout] FORMAT...: the format's words, joined by spaces, with
// each conversion (%s, %d or %i, %ld, %f, %c; flags - + space 0, a width
// and a precision) filled from an inlet of its own, in order. A value or a
// bang into the left inlet sends the text; the other inlets only keep; a
// list spreads over the inlets from the one it comes into. The text goes
// out as the message its words spell (numbers as numbers), or with symout
// as one symbol. A number not yet given is 0, a %s or %c nothing.
//
// The format comes from a patch: it is read here, never handed to the C
// library as a format, and every piece of it is bounded (the number of
// conversions, each width and precision, the text sent).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "numbers.h"

namespace {

constexpr t_host_long most_slots = 64;
constexpr size_t most_format = 4096;  // bytes of format kept
constexpr size_t most_text = 4096;    // bytes of text sent
constexpr int most_width = 256;
constexpr int most_precision = 64;

struct t_piece {
    bool literal;
    uint16_t start;  // literal: its bytes in the literal text
    uint16_t length;
    char conversion;  // 'd', 'f', 's' or 'c'
    bool left;        // flags
    bool zero;
    bool plus;
    bool space;
    int width;
    int precision;  // -1 none
};

struct t_sprintf {
    t_jbox box;
    void* outlet;
    void* proxies[most_slots];
    t_host_long inlet;
    bool symout;
    t_host_long slots;
    t_host_long pieces;
    t_piece piece[2 * most_slots + 1];
    t_atom values[most_slots];  // A_NOTHING until given
    char format[most_format + 1];
    char literal[most_format + 1];  // the format's text between conversions, %% as %
    size_t literal_used;
};

t_class* sprintf_class = nullptr;

// Text that never grows past its bound.
struct t_text {
    char bytes[most_text + 1];
    size_t length = 0;

    void put(const char* s, size_t n) {
        const size_t room = most_text - length;
        const size_t take = n < room ? n : room;
        std::memcpy(bytes + length, s, take);
        length += take;
    }
    void repeat(char c, int n) {
        for (int i = 0; i < n && length < most_text; ++i) {
            bytes[length++] = c;
        }
    }
    // Ends on a whole UTF-8 character.
    const char* finish() {
        size_t end = length;
        if (end == most_text) {
            size_t lead = end;
            while (lead > 0 && (static_cast<unsigned char>(bytes[lead - 1]) & 0xC0) == 0x80) {
                --lead;
            }
            if (lead > 0) {
                const unsigned char c = static_cast<unsigned char>(bytes[lead - 1]);
                const size_t need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
                if (end - (lead - 1) < need) {
                    end = lead - 1;
                }
            }
        }
        bytes[end] = 0;
        length = end;
        return bytes;
    }
};

// Appends a word of the format (a symbol's name, a number's digits).
void sprintf_word(char* format, size_t* used, const t_atom* a) {
    char digits[64];
    const char* s = digits;
    if (atom_gettype(a) == A_SYM) {
        s = atom_getsym(a)->s_name;
    } else if (atom_gettype(a) == A_LONG) {
        std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(atom_getlong(a)));
    } else {
        std::snprintf(digits, sizeof digits, "%g", atom_getfloat(a));
    }
    if (*used > 0 && *used < most_format) {
        format[(*used)++] = ' ';
    }
    const size_t n = std::strlen(s);
    const size_t take = n < most_format - *used ? n : most_format - *used;
    std::memcpy(format + *used, s, take);
    *used += take;
    format[*used] = 0;
}

int sprintf_digits(const char* f, size_t* i, int most) {
    int n = 0;
    while (f[*i] >= '0' && f[*i] <= '9') {
        n = n * 10 + (f[*i] - '0');
        if (n > most) {
            n = most;
        }
        ++*i;
    }
    return n;
}

// Text of the format from `start` to `end` as written; what follows a
// literal piece joins it.
void sprintf_literal(t_sprintf* x, size_t start, size_t end) {
    if (end <= start) {
        return;
    }
    const size_t at = x->literal_used;
    std::memcpy(x->literal + at, x->format + start, end - start);
    x->literal_used += end - start;
    if (x->pieces > 0 && x->piece[x->pieces - 1].literal) {
        t_piece& last = x->piece[x->pieces - 1];
        last.length = static_cast<uint16_t>(last.length + (end - start));
        return;
    }
    t_piece& p = x->piece[x->pieces++];
    p = {};
    p.literal = true;
    p.start = static_cast<uint16_t>(at);
    p.length = static_cast<uint16_t>(end - start);
}

// The format into pieces; what is no conversion it knows stays as written.
void sprintf_parse(t_sprintf* x) {
    const char* f = x->format;
    size_t i = 0;
    size_t text = 0;
    x->pieces = 0;
    x->slots = 0;
    x->literal_used = 0;
    while (f[i]) {
        if (f[i] != '%') {
            ++i;
            continue;
        }
        if (f[i + 1] == '%') {
            // The one % of the two is kept.
            sprintf_literal(x, text, i + 1);
            i += 2;
            text = i;
            continue;
        }
        t_piece p{};
        p.precision = -1;
        size_t j = i + 1;
        for (;; ++j) {
            if (f[j] == '-') {
                p.left = true;
            } else if (f[j] == '0') {
                p.zero = true;
            } else if (f[j] == '+') {
                p.plus = true;
            } else if (f[j] == ' ') {
                p.space = true;
            } else {
                break;
            }
        }
        p.width = sprintf_digits(f, &j, most_width);
        if (f[j] == '.') {
            ++j;
            p.precision = sprintf_digits(f, &j, most_precision);
        }
        while (f[j] == 'l' || f[j] == 'h') {
            ++j;
        }
        const char c = f[j];
        p.conversion = c == 'i' ? 'd' : c;
        if ((p.conversion != 'd' && p.conversion != 'f' && p.conversion != 's' && p.conversion != 'c') ||
            x->slots >= most_slots) {
            i = j;
            continue;
        }
        sprintf_literal(x, text, i);
        x->piece[x->pieces++] = p;
        ++x->slots;
        i = j + 1;
        text = i;
    }
    sprintf_literal(x, text, i);
}

void sprintf_pad(t_text* out, const t_piece& p, const char* body, size_t n, bool number) {
    const int pad = p.width > static_cast<int>(n) ? p.width - static_cast<int>(n) : 0;
    if (p.left) {
        out->put(body, n);
        out->repeat(' ', pad);
    } else if (p.zero && number && pad > 0) {
        // Zeros go after the sign.
        const size_t sign = n > 0 && (body[0] == '-' || body[0] == '+' || body[0] == ' ') ? 1 : 0;
        out->put(body, sign);
        out->repeat('0', pad);
        out->put(body + sign, n - sign);
    } else {
        out->repeat(' ', pad);
        out->put(body, n);
    }
}

void sprintf_utf8(char* s, size_t* n, t_atom_long code) {
    *n = 0;
    if (code <= 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return;
    }
    const auto c = static_cast<uint32_t>(code);
    if (c < 0x80) {
        s[(*n)++] = static_cast<char>(c);
    } else if (c < 0x800) {
        s[(*n)++] = static_cast<char>(0xC0 | (c >> 6));
        s[(*n)++] = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s[(*n)++] = static_cast<char>(0xE0 | (c >> 12));
        s[(*n)++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s[(*n)++] = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s[(*n)++] = static_cast<char>(0xF0 | (c >> 18));
        s[(*n)++] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s[(*n)++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s[(*n)++] = static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The sign a flag asks for in front of a number that has none.
size_t sprintf_sign(const t_piece& p, bool negative, char* s) {
    if (negative) {
        return 0;
    }
    if (p.plus || p.space) {
        s[0] = p.plus ? '+' : ' ';
        return 1;
    }
    return 0;
}

void sprintf_fill(t_text* out, const t_piece& p, const t_atom* v) {
    const t_host_long type = atom_gettype(v);
    // Room for any double in fixed notation at the largest precision.
    char body[512];
    size_t n = 0;
    switch (p.conversion) {
    case 'd': {
        const t_atom_long l = type == A_LONG ? atom_getlong(v) : type == A_FLOAT ? number_as(false, atom_getfloat(v)).l : 0;
        n = sprintf_sign(p, l < 0, body);
        char digits[32];
        const int d = std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(l));
        const size_t len = d > 0 ? static_cast<size_t>(d) : 0;
        // A precision is the least number of digits.
        const size_t minus = l < 0 ? 1 : 0;
        const size_t shown = len - minus;
        std::memcpy(body + n, digits, minus);
        n += minus;
        for (size_t k = shown; p.precision >= 0 && k < static_cast<size_t>(p.precision); ++k) {
            body[n++] = '0';
        }
        std::memcpy(body + n, digits + minus, shown);
        n += shown;
        sprintf_pad(out, p, body, n, p.precision < 0);
        return;
    }
    case 'f': {
        const double f = type == A_LONG || type == A_FLOAT ? atom_getfloat(v) : 0;
        n = sprintf_sign(p, std::signbit(f), body);
        const int prec = p.precision < 0 ? 6 : p.precision;
        // The format is this file's own, with a bounded precision.
        const int d = std::snprintf(body + n, sizeof body - n, "%.*f", prec, f);
        n += d > 0 ? static_cast<size_t>(d) : 0;
        if (n >= sizeof body) {
            n = sizeof body - 1;
        }
        sprintf_pad(out, p, body, n, std::isfinite(f));
        return;
    }
    case 'c': {
        if (type == A_SYM) {
            const char* s = atom_getsym(v)->s_name;
            n = 0;
            if (*s) {
                const unsigned char c = static_cast<unsigned char>(*s);
                n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
                n = std::strlen(s) < n ? std::strlen(s) : n;
                std::memcpy(body, s, n);
            }
        } else if (type == A_LONG || type == A_FLOAT) {
            sprintf_utf8(body, &n, type == A_LONG ? atom_getlong(v) : number_as(false, atom_getfloat(v)).l);
        }
        sprintf_pad(out, p, body, n, false);
        return;
    }
    default: {
        const char* s = body;
        if (type == A_SYM) {
            s = atom_getsym(v)->s_name;
            n = std::strlen(s);
        } else if (type == A_LONG) {
            const int d = std::snprintf(body, sizeof body, "%lld", static_cast<long long>(atom_getlong(v)));
            n = d > 0 ? static_cast<size_t>(d) : 0;
        } else if (type == A_FLOAT) {
            const int d = std::snprintf(body, sizeof body, "%g", atom_getfloat(v));
            n = d > 0 ? static_cast<size_t>(d) : 0;
        }
        if (p.precision >= 0 && n > static_cast<size_t>(p.precision)) {
            // Cut at most to the precision's bytes, on a character's start.
            n = static_cast<size_t>(p.precision);
            while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) {
                --n;
            }
        }
        sprintf_pad(out, p, s, n, false);
        return;
    }
    }
}

// The text, under the lock.
void sprintf_render(const t_sprintf* x, t_text* out) {
    t_host_long slot = 0;
    for (t_host_long i = 0; i < x->pieces; ++i) {
        const t_piece& p = x->piece[i];
        if (p.literal) {
            out->put(x->literal + p.start, p.length);
        } else {
            sprintf_fill(out, p, x->values + slot++);
        }
    }
}

// A word as a number when it reads as one in full.
bool sprintf_number(const char* w, size_t n, t_atom* a) {
    size_t i = w[0] == '-' || w[0] == '+' ? 1 : 0;
    size_t digits = 0;
    bool point = false;
    while (i < n && ((w[i] >= '0' && w[i] <= '9') || (w[i] == '.' && !point))) {
        point = point || w[i] == '.';
        digits += w[i] != '.';
        ++i;
    }
    bool exponent = false;
    if (digits > 0 && i < n && (w[i] == 'e' || w[i] == 'E')) {
        size_t j = i + 1;
        j += j < n && (w[j] == '-' || w[j] == '+');
        const size_t from = j;
        while (j < n && w[j] >= '0' && w[j] <= '9') {
            ++j;
        }
        if (j > from) {
            exponent = true;
            i = j;
        }
    }
    if (digits == 0 || i != n || n >= 64) {
        return false;
    }
    char copy[64];
    std::memcpy(copy, w, n);
    copy[n] = 0;
    if (!point && !exponent) {
        errno = 0;
        const long long l = std::strtoll(copy, nullptr, 10);
        if (errno == 0) {
            atom_setlong(a, static_cast<t_atom_long>(l));
            return true;
        }
    }
    atom_setfloat(a, std::strtod(copy, nullptr));
    return true;
}

void sprintf_out(t_sprintf* x, const char* text, size_t length) {
    t_common_symbols_table* cs = common_symbols_gettable();
    if (x->symout) {
        t_atom a;
        atom_setsym(&a, gensym(text));
        outlet_anything(x->outlet, cs->s_symbol, 1, &a);
        return;
    }
    t_host_long words = 0;
    for (size_t i = 0; i < length; ++i) {
        words += text[i] != ' ' && (i == 0 || text[i - 1] == ' ');
    }
    if (words == 0) {
        return;
    }
    t_flow_row row;
    if (!row.reserve(words)) {
        return;
    }
    char word[most_text + 1];
    for (size_t i = 0; i < length;) {
        while (i < length && text[i] == ' ') {
            ++i;
        }
        const size_t start = i;
        while (i < length && text[i] != ' ') {
            ++i;
        }
        if (i == start) {
            break;
        }
        t_atom a;
        if (!sprintf_number(text + start, i - start, &a)) {
            std::memcpy(word, text + start, i - start);
            word[i - start] = 0;
            atom_setsym(&a, gensym(word));
        }
        row.push(a);
    }
    flow_send_atoms(x->outlet, row.count, row.atoms);
}

void sprintf_message(t_sprintf* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    const t_host_long inlet = proxy_getinlet(&x->box.b_ob);
    t_common_symbols_table* cs = common_symbols_gettable();
    t_flow_row row;
    if (s != cs->s_bang && !flow_elements(&row, s, argc, argv, true, 0)) {
        return;
    }
    t_text out;
    {
        number_guard hold(number_lock());
        for (t_host_long i = 0; i < row.count && inlet + i < x->slots; ++i) {
            x->values[inlet + i] = row.atoms[i];
        }
        if (inlet == 0) {
            sprintf_render(x, &out);
        }
    }
    if (inlet == 0) {
        const char* text = out.finish();
        sprintf_out(x, text, out.length);
    }
}

void* sprintf_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_sprintf* x = stock_box_alloc<t_sprintf>(sprintf_class, 0, argc, argv);
    if (!x) {
        return nullptr;
    }
    const t_host_long args = flow_arg_count(argc, argv);
    t_host_long first = 0;
    x->symout = args > 0 && atom_gettype(argv) == A_SYM && std::strcmp(atom_getsym(argv)->s_name, "symout") == 0;
    first = x->symout ? 1 : 0;
    size_t used = 0;
    x->format[0] = 0;
    for (t_host_long i = first; i < args; ++i) {
        sprintf_word(x->format, &used, argv + i);
    }
    sprintf_parse(x);
    for (t_host_long i = 0; i < most_slots; ++i) {
        x->values[i] = {};
        x->values[i].a_type = A_NOTHING;
    }
    x->outlet = outlet_new(x, nullptr);
    const t_host_long inlets = x->slots > 1 ? x->slots - 1 : 0;
    number_inlets(x, x->proxies, inlets, &x->inlet);
    stock_box_ready(&x->box, argc, argv);
    return x;
}

void sprintf_free(t_sprintf* x) {
    number_inlets_free(x->proxies, x->slots > 1 ? x->slots - 1 : 0);
    jbox_free(&x->box);
}

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c = stock_class_new("sprintf", stock_method(sprintf_new), stock_method(sprintf_free), sizeof(t_sprintf));
    t_flow_entry<t_sprintf, sprintf_message>::add(c);
    stock_class_register(c);
    sprintf_class = c;
}
