// Dispatch: typed messages by argument form, instance methods before class
// methods in every look-up, and what a message nobody takes does.
#include "headless/probe.h"

using namespace headless;

namespace {

class Dispatch : public ProbeTest {};

TEST_F(Dispatch, TypedMessagesReachMethodsByTheirForm) {
    // A class with an anything method, next to the plain probe behind p, so the same unknown
    // selector can be tried with and without a catch-all.
    register_probe({.name = "any", .anything = true});
    Box* p = place("p", {0, 0, 10, 10});
    Box* a = place("a", {0, 0, 10, 10}, "any");
    // A case expects either log lines or one exact console error: error is nullptr when nothing
    // may be posted, and log is empty when the message must not reach a method.
    struct Case {
        const char* name;
        Box* box;
        const char* selector;
        Atoms args;
        std::vector<std::string> log;
        const char* error;
    };
    const Case cases[] = {
        {"no arguments", p, "bang", {}, {"p bang"}, nullptr},
        {"a long", p, "int", {7}, {"p int 7"}, nullptr},
        {"a float into a long method truncates", p, "int", {7.9}, {"p int 7"}, nullptr},
        {"a long into a float method", p, "float", {3}, {"p float 3"}, nullptr},
        {"long and float", p, "pair", {3, 2.5}, {"p pair 3 2.5"}, nullptr},
        {"floats and integers in their own registers", p, "mixed", {1.5, "s", 2.5, 4},
         {"p mixed 1.5 s 2.5 4"}, nullptr},
        {"missing typed arguments are zero", p, "pair", {}, {"p pair 0 0"}, nullptr},
        {"defaults", p, "defs", {}, {"p defs 0 0 []"}, nullptr},
        {"defaults given", p, "defs", {1, 2.0, "x"}, {"p defs 1 2 [x]"}, nullptr},
        {"gimme gets selector and atoms", p, "gimme", {1, "b"}, {"p gimme gimme 1 b"}, nullptr},
        {"a symbol where a number is due", p, "int", {"seven"}, {},
         "\"int\": argument 1 is a symbol where a number is due; message not sent"},
        {"a symbol in a later number's place", p, "pair", {3, "x"}, {},
         "\"pair\": argument 2 is a symbol where a number is due; message not sent"},
        {"a number where a symbol is due", p, "mixed", {1.5, 2, 2.5, 4}, {},
         "\"mixed\": argument 2 is an integer where a symbol is due; message not sent"},
        {"a symbol where a default number is due", p, "defs", {"x"}, {},
         "\"defs\": argument 1 is a symbol where a number is due; message not sent"},
        {"never a method only the host calls", p, "secret", {}, {}, "doesn't understand \"secret\""},
        {"an unknown selector", p, "nosuch", {1}, {}, "doesn't understand \"nosuch\""},
        {"an unknown selector goes to anything", a, "nosuch", {1}, {"a anything nosuch 1"}, nullptr},
        {"A_CANT goes to anything too", a, "secret", {}, {"a anything secret"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the errors of earlier cases would still be in the console and the count of
        // one would fail.
        host().clear_logs();
        c.box->send(c.selector, c.args);
        EXPECT_EQ(take_log(), c.log);
        auto errors = console_texts(Level::error);
        if (c.error) {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0], c.error);
            EXPECT_EQ(host().console().back().sender, c.box->class_name());
            EXPECT_EQ(host().console().back().box, c.box);
        } else {
            EXPECT_TRUE(errors.empty());
        }
    }
    std::vector<t_atom> one = host_atoms({5});
    // Called straight from code, a typed message reports through its return value: an unknown
    // selector and a symbol in a number's place both give an error code, and in the second case
    // the method does not run.
    EXPECT_EQ(object_method_typed(p->object(), gensym("int"), 1, one.data(), nullptr), MAX_ERR_NONE);
    EXPECT_NE(object_method_typed(p->object(), gensym("nosuch"), 0, nullptr, nullptr), MAX_ERR_NONE);
    // Drops the line left by the good call with 5, so that the check for an empty log speaks only
    // of the call with "five".
    take_log();
    std::vector<t_atom> word = host_atoms({"five"});
    EXPECT_NE(object_method_typed(p->object(), gensym("int"), 1, word.data(), nullptr), MAX_ERR_NONE);
    EXPECT_TRUE(take_log().empty());
}

// Its line carries no box name, unlike the class method's "b bang", so the log tells which of the
// two ran.
void instance_bang(t_probe*) {
    probe_log().push_back("instance bang");
}

void instance_mousedown(t_probe*, t_object*, t_pt, int32_t) {
    probe_log().push_back("instance mousedown");
}

// Turns a function of any signature into the SDK's method type. Going through void (*)() keeps
// GCC's cast-function-type warning quiet; the result must only be called with the arguments the
// real function takes.
template <typename F>
method as_method(F f) {
    return reinterpret_cast<method>(reinterpret_cast<void (*)()>(f));
}

TEST_F(Dispatch, InstanceMethodsComeFirstInEveryLookUp) {
    Box* b = place("b", {0, 0, 10, 10});
    t_object* x = b->object();
    t_symbol* bang = gensym("bang");
    // Kept to show later that deleting the instance method brings this very pointer back.
    method class_bang = zgetfn(x, bang);
    ASSERT_NE(class_bang, nullptr);

    object_addmethod(x, as_method(instance_bang), "bang", 0);
    object_addmethod(x, as_method(instance_mousedown), "mousedown", A_CANT, 0);
    object_addmethod(x, as_method(instance_mousedown), "mousedown", A_CANT, 0);  // twice: replaced
    EXPECT_EQ(zgetfn(x, bang), as_method(instance_bang));
    EXPECT_EQ(object_method_direct_getmethod(x, bang), as_method(instance_bang));
    EXPECT_EQ(object_method_direct_getobject(x, bang), x) << "a box's record is its object";
    object_method(x, bang);
    b->send("bang");
    // The press lies inside the box. There is no instance method for the focus message, so the
    // class's own logs "b focusgained", and then the instance mousedown runs in place of the
    // class's.
    view().press({5, 5});
    EXPECT_EQ(take_log(), (std::vector<std::string>{"instance bang", "instance bang", "b focusgained",
                                                    "instance mousedown"}));

    EXPECT_EQ(object_deletemethod(x, bang), MAX_ERR_NONE);
    EXPECT_NE(object_deletemethod(x, gensym("nosuch")), MAX_ERR_NONE) << "harmless";
    EXPECT_EQ(zgetfn(x, bang), class_bang);
    EXPECT_EQ(zgetfn(x, gensym("mousedown")), as_method(instance_mousedown)) << "the other instance method stays";
    b->send("bang");
    EXPECT_EQ(take_log(), std::vector<std::string>{"b bang"});
}

TEST_F(Dispatch, ObjectMethodPassesPointersAndReturnsTheAnswer) {
    Box* b = place("b", {0, 0, 10, 10});
    // The casts give both numbers the full t_atom_long width that the untyped call passes on. The
    // answer comes back in the void pointer and is read as an integer: 40 and 2 give 42.
    void* answer = object_method(b->object(), gensym("answer"), (t_atom_long)40, (t_atom_long)2);
    EXPECT_EQ((t_ptr_int)answer, 42);
    EXPECT_EQ(object_method(b->object(), gensym("nosuch"), 1), nullptr);
    object_method(b->object(), gensym("secret"));  // the host's own call reaches A_CANT
    EXPECT_EQ(take_log(), (std::vector<std::string>{"b answer", "b secret"}));
    EXPECT_TRUE(host().console().empty()) << "nothing posted for a missing method";
}

TEST_F(Dispatch, SettingAnAttributeByMessageNotifiesItsClients) {
    Box* target = place("t", {0, 0, 10, 10});
    Box* watcher = place("w", {20, 0, 10, 10});
    // From here on the watcher is told of changes to the target. The four changes below each take
    // another route, by message, by attribute, by name and by rectangle, and each must give
    // exactly one notification, in the order made.
    object_attach_byptr_register(watcher->object(), target->object(), gensym("box"));
    target->send("l", {3});
    target->set_attr("c", {1});
    target->set_varname("renamed");
    target->set_rect({1, 2, 3, 4});
    EXPECT_EQ(take_log(), (std::vector<std::string>{"w notify attr_modified l", "w notify attr_modified c",
                                                    "w notify attr_modified varname",
                                                    "w notify attr_modified patching_rect"}));
    object_detach_byptr(watcher->object(), target->object());
}

}  // namespace
