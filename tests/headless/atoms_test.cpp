// Atoms and symbols: the host's conversions and the text it writes.
#include <cmath>
#include <cstring>
#include <limits>

#include "headless/probe.h"

using namespace headless;

namespace {

t_atom make_long(t_atom_long v) { t_atom a; atom_setlong(&a, v); return a; }
t_atom make_float(double v) { t_atom a; atom_setfloat(&a, v); return a; }
t_atom make_sym(const char* s) { t_atom a; atom_setsym(&a, gensym(s)); return a; }
t_atom make_obj(void* o) { t_atom a; atom_setobj(&a, o); return a; }

int some_object;

TEST(Atoms, ConvertAsTheHostDoes) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        t_atom atom;
        t_atom_long as_long;
        double as_float;
        const char* as_sym;
        void* as_obj;
    };
    const Case cases[] = {
        {"a long is itself", make_long(-7), -7, -7.0, "", nullptr},
        {"a float truncates toward zero", make_float(2.9), 2, 2.9, "", nullptr},
        {"a negative float truncates toward zero", make_float(-2.9), -2, -2.9, "", nullptr},
        {"a NaN reads as 0", make_float(nan), 0, nan, "", nullptr},
        {"a huge float saturates", make_float(1e300), std::numeric_limits<t_atom_long>::max(), 1e300, "", nullptr},
        {"a symbol is no number", make_sym("foo"), 0, 0.0, "foo", nullptr},
        {"an object is no number and no symbol", make_obj(&some_object), 0, 0.0, "", &some_object},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(atom_getlong(&c.atom), c.as_long);
        double f = atom_getfloat(&c.atom);
        EXPECT_TRUE(f == c.as_float || (std::isnan(f) && std::isnan(c.as_float)));
        EXPECT_EQ(atom_getsym(&c.atom), gensym(c.as_sym));
        EXPECT_EQ(atom_getobj(&c.atom), c.as_obj);
    }
    EXPECT_EQ(atom_getsym(nullptr), gensym(""));
    EXPECT_EQ(atom_getlong(nullptr), 0);
}

class AtomText : public HostTest {};

TEST_F(AtomText, AllocatesWhenAskedAndFillsABufferOtherwise) {
    std::vector<t_atom> atoms = {make_long(1), make_float(2.5), make_sym("foo"), make_float(3), make_float(-0.125)};
    long size = 0;
    char* text = nullptr;
    ASSERT_EQ(atom_gettext((long)atoms.size(), atoms.data(), &size, &text, 0), MAX_ERR_NONE);
    EXPECT_STREQ(text, "1 2.5 foo 3. -0.125");
    EXPECT_EQ(size, (long)std::strlen(text) + 1);
    EXPECT_EQ(host().live_memory_blocks(), 1u) << "the text is host memory";
    sysmem_freeptr(text);
    EXPECT_EQ(host().live_memory_blocks(), 0u);

    char buf[6];
    char* into = buf;
    long bufsize = sizeof buf;
    atom_gettext((long)atoms.size(), atoms.data(), &bufsize, &into, 0);
    EXPECT_STREQ(buf, "1 2.5") << "truncated to the buffer";
}

TEST(Atoms, ParseAndWriteMessages) {
    struct Case {
        const char* text;
        Atoms atoms;
        const char* written;
    };
    const Case cases[] = {
        {"5 -3 2.5 foo", {5, -3, 2.5, "foo"}, "5 -3 2.5 foo"},
        {"1. .5 1e3", {1.0, 0.5, 1000.0}, "1. 0.5 1000."},
        {"\"two words\" x", {"two words", "x"}, "\"two words\" x"},
        {"\"5\" \"1.5\" 5", {"5", "1.5", 5}, "\"5\" \"1.5\" 5"},
        {"\"say \\\"hi\\\"\" a\\\\b", {"say \"hi\"", "a\\b"}, "\"say \\\"hi\\\"\" \"a\\\\b\""},
        {"\"\"", {""}, "\"\""},
        {"  spaced   out  ", {"spaced", "out"}, "spaced out"},
        {"-", {"-"}, "-"},
        {"", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Atoms parsed = parse_atoms(c.text);
        EXPECT_EQ(parsed, c.atoms);
        EXPECT_EQ(atoms_text(parsed), c.written);
        // What is written is read back as the same atoms.
        EXPECT_EQ(parse_atoms(atoms_text(parsed)), c.atoms);
    }
    EXPECT_EQ(parse_atoms("5")[0].kind, Atom::Kind::Long);
    EXPECT_EQ(parse_atoms("5.")[0].kind, Atom::Kind::Float);
}

TEST(Atoms, StrncpyZeroAlwaysTerminates) {
    char buf[4] = {'x', 'x', 'x', 'x'};
    strncpy_zero(buf, "abcdef", 4);
    EXPECT_STREQ(buf, "abc");
    strncpy_zero(buf, "z", 4);
    EXPECT_STREQ(buf, "z");
}

class Symbols : public HostTest {};

TEST_F(Symbols, AreInternedAndTheCommonTableNamesThem) {
    EXPECT_EQ(gensym("alpha"), gensym(std::string("alp").append("ha").c_str()));
    EXPECT_NE(gensym("alpha"), gensym("beta"));
    t_common_symbols_table* c = common_symbols_gettable();
    struct Entry {
        t_symbol* sym;
        const char* name;
    };
    const Entry entries[] = {
        {c->s_nothing, ""},        {c->s_bang, "bang"},           {c->s_mode, "mode"},
        {c->s_mousedown, "mousedown"}, {c->s_mousedragdelta, "mousedragdelta"}, {c->s_key, "key"},
        {c->s_getnamedbox, "getnamedbox"}, {c->s_getview, "getview"}, {c->s_bringtofront, "bringtofront"},
        {c->s_varname, "varname"}, {c->s_free, "free"},           {c->s_attr_modified, "attr_modified"},
        {c->s_getname, "getname"}, {c->s_setmethod, "setmethod"}, {c->s_gettype, "gettype"},
        {c->s_default, "default"}, {c->s_float32, "float32"},     {c->s_box, "box"},
    };
    for (const Entry& e : entries) {
        EXPECT_EQ(e.sym, gensym(e.name)) << e.name;
    }
}

TEST_F(Symbols, TranslationGoesThroughTheTableAndIsRecorded) {
    host().set_translation("Options", "Optionen");
    EXPECT_STREQ(str_tr("Options"), "Optionen");
    EXPECT_STREQ(str_tr("Pass"), "Pass") << "identity without an entry";
    EXPECT_EQ(gensym_tr("Options"), gensym("Optionen"));
    using Request = std::pair<std::string, std::string>;
    EXPECT_EQ(host().translation_requests(),
              (std::vector<Request>{{"str_tr", "Options"}, {"str_tr", "Pass"}, {"gensym_tr", "Options"}}));
}

}  // namespace
