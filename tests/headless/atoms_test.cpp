// Atoms and symbols: the host's conversions and the text it writes.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>

#include "headless/probe.h"

using namespace headless;

namespace {

t_atom make_long(t_atom_long v) { t_atom a; atom_setlong(&a, v); return a; }
t_atom make_float(double v) { t_atom a; atom_setfloat(&a, v); return a; }
t_atom make_sym(const char* s) { t_atom a; atom_setsym(&a, gensym(s)); return a; }
t_atom make_obj(void* o) { t_atom a; atom_setobj(&a, o); return a; }

// Just its address is used, as an object pointer that can be told from null.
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
    // A plain C++ cast of a NaN or of 1e300 to an integer is undefined, so the table fixes the
    // results: 0 for the NaN and the largest t_atom_long for the huge float. The other floats lose
    // their fraction toward zero, 2.9 giving 2 and -2.9 giving -2.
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
        // A NaN is unequal even to itself, so that row needs the second test.
        EXPECT_TRUE(f == c.as_float || (std::isnan(f) && std::isnan(c.as_float)));
        // An atom that is no symbol answers the empty symbol rather than null, and interning lets
        // the pointers be compared.
        EXPECT_EQ(atom_getsym(&c.atom), gensym(c.as_sym));
        EXPECT_EQ(atom_getobj(&c.atom), c.as_obj);
    }
    // A null atom is accepted and reads like an atom of the wrong type.
    EXPECT_EQ(atom_getsym(nullptr), gensym(""));
    EXPECT_EQ(atom_getlong(nullptr), 0);
}

class AtomText : public HostTest {};

TEST_F(AtomText, AllocatesWhenAskedAndFillsABufferOtherwise) {
    // The 3 is a float and must keep its point in the text, as "3.", or it would read back as an
    // integer.
    std::vector<t_atom> atoms = {make_long(1), make_float(2.5), make_sym("foo"), make_float(3), make_float(-0.125)};
    t_host_long size = 0;
    char* text = nullptr;
    // A size of 0 with a null pointer asks for a new block, which the caller must free with
    // sysmem_freeptr.
    ASSERT_EQ(atom_gettext((t_host_long)atoms.size(), atoms.data(), &size, &text, 0), MAX_ERR_NONE);
    EXPECT_STREQ(text, "1 2.5 foo 3. -0.125");
    // The size counts the terminator: 19 characters here, so 20.
    EXPECT_EQ(size, (t_host_long)std::strlen(text) + 1);
    EXPECT_EQ(host().live_memory_blocks(), 1u) << "the text is host memory";
    sysmem_freeptr(text);
    EXPECT_EQ(host().live_memory_blocks(), 0u);

    char buf[6];
    char* into = buf;
    // A pointer and size that are already set mean the caller's own buffer is filled. Six bytes
    // hold the five characters of "1 2.5" and the terminator.
    t_host_long bufsize = sizeof buf;
    atom_gettext((t_host_long)atoms.size(), atoms.data(), &bufsize, &into, 0);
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
        {"1,2;x \\, \"", {1, Atom::separator(Atom::Kind::Comma), 2, Atom::separator(Atom::Kind::Semicolon), "x",
                          ",", ""}, "1, 2; x \",\" \"\""},
        {"", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Atoms parsed = parse_atoms(c.text);
        EXPECT_EQ(parsed, c.atoms);
        EXPECT_EQ(atoms_text(parsed), c.written);
        // What is written is read back as the same atoms.
        EXPECT_EQ(parse_atoms(atoms_text(parsed)), c.atoms);
        // Read an atom at a time, the text gives the same atoms, and the
        // text from where each atom ends reads as the atoms after it.
        AtomReader reader(c.text);
        Atoms one_by_one;
        for (Atom a; reader.next(a);) {
            one_by_one.push_back(a);
            const Atoms rest = parse_atoms(std::string_view(c.text).substr(reader.offset()));
            EXPECT_TRUE(std::equal(rest.begin(), rest.end(), c.atoms.begin() + (ptrdiff_t)one_by_one.size(),
                                   c.atoms.end()))
                << "after atom " << one_by_one.size();
            EXPECT_EQ(rest.size(), c.atoms.size() - one_by_one.size());
        }
        EXPECT_EQ(one_by_one, c.atoms);
    }
    EXPECT_EQ(parse_atoms("5")[0].kind, Atom::Kind::Long);
    EXPECT_EQ(parse_atoms("5.")[0].kind, Atom::Kind::Float);
}

TEST(Atoms, StrncpyZeroAlwaysTerminates) {
    char buf[4] = {'x', 'x', 'x', 'x'};
    // A size of 4 leaves room for three characters and the zero. Plain strncpy would copy "abcd"
    // and leave the buffer unterminated.
    strncpy_zero(buf, "abcdef", 4);
    EXPECT_STREQ(buf, "abc");
    strncpy_zero(buf, "z", 4);
    EXPECT_STREQ(buf, "z");
}

class Symbols : public HostTest {};

TEST_F(Symbols, AreInterned) {
    // The second name is put together at run time, so its characters lie at another address. Equal
    // pointers therefore show that symbols are matched by content.
    EXPECT_EQ(gensym("alpha"), gensym(std::string("alp").append("ha").c_str()));
    EXPECT_NE(gensym("alpha"), gensym("beta"));
}

// The table read as raw bytes at the host's offsets, independently of the
// declaration the object compiles.
TEST_F(Symbols, TheCommonTableHoldsEachSymbolAtTheHostsOffset) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(common_symbols_gettable());
    // Copies the pointer out of the raw bytes, which avoids reading them through an unrelated
    // type.
    auto slot = [&](size_t offset) {
        t_symbol* s;
        std::memcpy(&s, bytes + offset, sizeof s);
        return s;
    };
    const std::pair<size_t, const char*> known[] = {
        {7368, ""},          {680, "bang"},          {5336, "int"},         {3344, "float"},
        {6264, "list"},      {328, "anything"},      {9608, "set"},         {3808, "get"},
        {864, "box"},        {7224, "nobox"},        {6736, "mode"},        {6776, "mousedown"},
        {6840, "mouseup"},   {6792, "mousedrag"},    {6800, "mousedragdelta"}, {6808, "mouseenter"},
        {6816, "mouseleave"}, {6824, "mousemove"},   {6848, "mousewheel"},  {6768, "mousedoubleclick"},
        {3392, "focusgained"}, {3400, "focuslost"},  {5880, "key"},         {4248, "getnamedbox"},
        {4264, "getnthview"}, {1048, "bringtofront"}, {11280, "varname"},   {8184, "patching_rect"},
        {3600, "free"},      {536, "attr_modified"}, {4232, "getname"},     {496, "attach"},
        {1280, "char"},      {6376, "long"},         {3352, "float32"},     {3360, "float64"},
        {10384, "symbol"},   {480, "atom"},          {7552, "object"},      {8784, "rect"},
        {9776, "setmethod"}, {4472, "gettype"},      {10328, "style"},      {6136, "label"},
        {9264, "save"},      {1224, "category"},     {7792, "order"},       {1960, "default"},
    };
    std::set<size_t> named;
    for (const auto& [offset, name] : known) {
        EXPECT_EQ(slot(offset), gensym(name)) << "offset " << offset << " (\"" << name << "\")";
        // Remembered so that the sweep below can skip the offsets that do hold a symbol.
        named.insert(offset);
    }
    int32_t version;
    std::memcpy(&version, bytes, sizeof version);
    EXPECT_NE(version, 0) << "the version comes first";
    // Every other slot faults when used: no symbol of any name lies there.
    for (size_t offset = 8; offset < 11640; offset += 8) {
        if (named.count(offset)) {
            continue;
        }
        auto value = reinterpret_cast<uintptr_t>(slot(offset));
        // With 48-bit addressing on x86-64, this range is not canonical, so following such a
        // pointer faults at once instead of reading some unrelated memory.
        EXPECT_TRUE(value >= 0x0000800000000000ull && value < 0xFFFF800000000000ull)
            << "offset " << offset << " holds a usable address";
    }
}

TEST_F(Symbols, TranslationGoesThroughTheTableAndIsRecorded) {
    host().set_translation("Options", "Optionen");
    EXPECT_STREQ(str_tr("Options"), "Optionen");
    EXPECT_STREQ(str_tr("Pass"), "Pass") << "identity without an entry";
    EXPECT_EQ(gensym_tr("Options"), gensym("Optionen"));
    using Request = std::pair<std::string, std::string>;
    // A text without an entry is recorded as well, and gensym_tr appears once under its own name,
    // with no str_tr request beside it.
    EXPECT_EQ(host().translation_requests(),
              (std::vector<Request>{{"str_tr", "Options"}, {"str_tr", "Pass"}, {"gensym_tr", "Options"}}));
}

}  // namespace
