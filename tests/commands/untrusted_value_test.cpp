// Targets whose value interface answers nonsense: a count of 0 with an
// array, a negative count, a count with no array. The layer treats each as
// "not supported", frees whatever array came back, and never writes a
// negative count back.
#include <string>
#include <vector>

#include "commands/commands_fixture.h"
#include "host/host.h"

namespace {

// The box header comes first, so a pointer to the record also serves as a pointer to its t_jbox.
// The odd classes share this record and differ in their getvalueof alone.
struct t_odd {
    t_jbox box;
};

// The counts setvalueof was handed, over every odd target.
std::vector<t_host_long>& set_counts() {
    // The list is built at the first call and outlives a single test, so SetUp and the test body
    // empty it before they count.
    static std::vector<t_host_long> counts;
    return counts;
}

// Hands back n atoms of host memory holding 7, 8 and so on, so n = 2 gives 7 and 8. Ownership
// passes to whoever called getvalueof, and the test counts the blocks to see it freed.
t_atom* new_array(t_host_long n) {
    auto* av = (t_atom*)sysmem_newptr(n * (t_host_long)sizeof(t_atom));
    for (t_host_long i = 0; i < n; ++i) {
        atom_setlong(av + i, 7 + i);
    }
    return av;
}

// The count says there is nothing, yet two atoms were allocated. A caller that frees the array
// just when the count is positive would leak them.
t_max_err get_zero_with_array(t_odd*, t_host_long* ac, t_atom** av) {
    *av = new_array(2);
    *ac = 0;
    return MAX_ERR_NONE;
}

t_max_err get_negative_with_array(t_odd*, t_host_long* ac, t_atom** av) {
    *av = new_array(2);
    *ac = -3;
    return MAX_ERR_NONE;
}

t_max_err get_negative_bare(t_odd*, t_host_long* ac, t_atom** av) {
    *av = nullptr;
    *ac = -1;
    return MAX_ERR_NONE;
}

// The opposite lie: a count of 2 with a null array, so trusting the count would mean reading
// through null.
t_max_err get_count_bare(t_odd*, t_host_long* ac, t_atom** av) {
    *av = nullptr;
    *ac = 2;
    return MAX_ERR_NONE;
}

t_max_err get_one(t_odd*, t_host_long* ac, t_atom** av) {
    *av = new_array(1);
    *ac = 1;
    return MAX_ERR_NONE;
}

// Keeps the count and ignores the atoms, because the test asks whether a write happened and with
// what length, not what it held.
t_max_err odd_setvalueof(t_odd*, t_host_long ac, t_atom*) {
    set_counts().push_back(ac);
    return MAX_ERR_NONE;
}

// The step through void (*)() is the form GCC's function-cast warning accepts. The signature is
// lost here, so the type list given at registration has to match the real function.
template <typename F>
method as_method(F f) {
    return reinterpret_cast<method>(reinterpret_cast<void (*)()>(f));
}

struct OddClass {
    t_symbol* name;
    t_class* cls;
};

std::vector<OddClass>& odd_classes() {
    static std::vector<OddClass> classes;
    return classes;
}

void* odd_new(t_symbol* s, t_host_long argc, t_atom* argv) {
    t_dictionary* d = object_dictionaryarg(argc, argv);
    t_class* cls = nullptr;
    for (const OddClass& c : odd_classes()) {
        if (c.name == s) {
            cls = c.cls;
        }
    }
    if (!d || !cls) {
        return nullptr;
    }
    auto* x = (t_odd*)object_alloc(cls);
    jbox_new(&x->box, 0, argc, argv);
    x->box.b_firstin = &x->box.b_ob;
    jbox_ready(&x->box);
    attr_dictionary_process(x, d);
    return x;
}

void odd_free(t_odd* x) {
    jbox_free(&x->box);
}

void register_odd(const char* name, method getvalueof) {
    t_class* c = class_new(name, as_method(odd_new), as_method(odd_free), (t_host_long)sizeof(t_odd), nullptr, A_GIMME, 0);
    c->c_flags |= CLASS_FLAG_NEWDICTIONARY;
    jbox_initclass(c, 0);
    class_addmethod(c, getvalueof, "getvalueof", A_CANT, 0);
    class_addmethod(c, as_method(odd_setvalueof), "setvalueof", A_CANT, 0);
    class_register(gensym("box"), c);
    // odd_new looks here for its class, so a class missing from this list could not be
    // instantiated.
    odd_classes().push_back({gensym(name), c});
}

class UntrustedValueTest : public CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        odd_classes().clear();
        set_counts().clear();
        register_odd("odd_zero_with_array", as_method(get_zero_with_array));
        register_odd("odd_negative_with_array", as_method(get_negative_with_array));
        register_odd("odd_negative_bare", as_method(get_negative_bare));
        register_odd("odd_count_bare", as_method(get_count_bare));
        register_odd("odd_one", as_method(get_one));
    }
};

using Lines = std::vector<std::string>;

struct OddCase {
    const char* name;
    const char* target_class;
    Lines addtovalue_errors;
    std::vector<t_host_long> written_back;  // the counts addtovalue hands setvalueof
    const char* value_line;          // targetinfo's value: null for the error
};

const char* const get_failed = "the target object does not support getting its value";

const OddCase odd_cases[] = {
    {"a count of 0 with an array", "odd_zero_with_array", {get_failed}, {}, nullptr},
    {"a negative count with an array", "odd_negative_with_array", {get_failed}, {}, nullptr},
    {"a negative count and no array", "odd_negative_bare", {get_failed}, {}, nullptr},
    {"a count and no array", "odd_count_bare", {get_failed}, {}, nullptr},
    {"one element, as a sound target answers", "odd_one", {}, {1}, "getvalue: 7"},
};

TEST_F(UntrustedValueTest, NonsenseMeansNotSupported) {
    for (const OddCase& c : odd_cases) {
        SCOPED_TRACE(c.name);
        headless::Patcher& p = new_patcher();
        add_box(p, c.target_class, "odd");
        headless::Box& layer = add_layer(p, "odd");
        settle();
        // Emptied after settling, so the list holds just what addtovalue causes. The block count
        // is likewise taken once the boxes exist, which keeps their own memory out of the
        // comparison.
        set_counts().clear();
        const size_t blocks = host().live_memory_blocks();

        // Two arguments meet one element in the "odd_one" case, and the count written back is
        // still 1.
        layer.send("addtovalue", {5, 5});
        EXPECT_EQ(errors(), c.addtovalue_errors);
        EXPECT_EQ(set_counts(), c.written_back);
        EXPECT_EQ(host().live_memory_blocks(), blocks) << "the array handed back is freed";
        host().clear_logs();

        layer.send("targetinfo");
        Lines posts_wanted = {"Target Info:",   "varname: odd",     std::string("maxclass: ") + c.target_class,
                              "multitouch: NO", "default drag: NO", "delta drag: NO"};
        // A refused value adds no line to the posts; it shows up as an error instead, checked
        // below.
        if (c.value_line) {
            posts_wanted.push_back(c.value_line);
        }
        EXPECT_EQ(posts(), posts_wanted);
        EXPECT_EQ(errors(), c.value_line ? Lines{} : Lines{"getvalue: not supported"});
        EXPECT_EQ(host().live_memory_blocks(), blocks) << "the array and the text are freed";
        EXPECT_TRUE(console_from(layer));
        host().clear_logs();
        host().free_patcher(p);
    }
}

}  // namespace
