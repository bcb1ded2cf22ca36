// Objects: poisoned records, addresses reused on purpose, the free
// notification, attachment, and every kind of violation the host detects.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

#include "headless/plain.h"
#include "headless/png_writer.h"
#include "support/host_fixture.h"

using namespace headless;

namespace {

// Allocates objects and memory blocks through the host, frees them in chosen orders, and checks
// the bytes, the log of the plain classes and the violations the host recorded. Misuse is mostly
// driven by a table: a row names a kind of violation and a function that causes it, and one
// parameterised test announces the kind before running the function. The announcement matters,
// because the fixture accepts only the violations a test said it expects.
class Objects : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        register_plain_classes();
    }
};

TEST_F(Objects, NewRecordsArePoisonedAndFreedAddressesComeBack) {
    t_plain* x = alloc_plain();
    EXPECT_EQ(x->ob.o_class->c_sym, gensym("plain"));
    // The header is skipped because the allocation has already filled in the class there; the
    // bytes after it still hold the poison.
    const unsigned char* after_header = (const unsigned char*)x + sizeof(t_object);
    for (size_t i = 0; i < sizeof(t_plain) - sizeof(t_object); ++i) {
        ASSERT_EQ(after_header[i], 0xA5) << "byte " << i;
    }
    // A value unlike the poison, so that the check on y can tell fresh poison from leftovers of x.
    x->a = 1;
    void* first = x;
    object_free(x);
    // This must be the next allocation of that size, or the freed address could go to another
    // record.
    t_plain* y = alloc_plain();
    EXPECT_EQ((void*)y, first) << "the same size gets the freed address back";
    EXPECT_EQ(y->a, (t_atom_long)0xA5A5A5A5A5A5A5A5) << "poisoned again, not what the last owner left";
    y->a = 0;
    object_free(y);
}

TEST_F(Objects, TheFreeNotificationComesWhileTheObjectIsWhole) {
    t_plain* target = new_plain("plain", 77);
    t_plain* w1 = new_plain("watcher", 1);
    t_plain* w2 = new_plain("watcher", 2);
    w1->detach_from = &target->ob;  // detaches inside notify
    object_attach_byptr_register(w1, target, gensym("box"));
    object_attach_byptr_register(w1, target, gensym("box"));  // the same pair keeps one attachment
    object_attach_byptr_register(w2, target, gensym("box"));
    object_free(target);
    // The watchers hear in the order they attached, and the 77 they log is read from the target,
    // so its fields are still intact. The destructor follows them. The pair registered twice is
    // heard once, and w1 detaching in the middle does not make w2 miss its turn.
    EXPECT_EQ(plain_log(), (std::vector<std::string>{"watcher 1 free 77", "watcher 2 free 77", "destructor 77"}));
    // Detaching from what is gone, or from what was never attached, does nothing.
    EXPECT_NE(object_detach_byptr(w2, target), MAX_ERR_NONE);
    EXPECT_NE(object_detach_byptr(w2, (void*)0x1234), MAX_ERR_NONE);
    // w2 never detached, but the end of the target ended the attachment too, so freeing w2 now is
    // no violation.
    object_free(w1);
    object_free(w2);
}

TEST_F(Objects, AClientMayDetachAnotherClientInsideNotify) {
    t_plain* target = new_plain("plain", 5);
    t_plain* w1 = new_plain("watcher", 1);
    t_plain* w2 = new_plain("watcher", 2);
    object_attach_byptr_register(w1, target, gensym("box"));
    object_attach_byptr_register(w2, target, gensym("box"));
    // w1's notify detaches w1; w2 must still hear, exactly once.
    w1->detach_from = &target->ob;
    // The attachments change while they are being worked through: w1 takes its own away before w2
    // has been told.
    object_free(target);
    EXPECT_EQ(plain_log(), (std::vector<std::string>{"watcher 1 free 5", "watcher 2 free 5", "destructor 5"}));
    object_free(w1);
    object_free(w2);
}

// Each row provokes one kind of violation; the fixture requires that it, and
// nothing else, was seen.
struct Provocation {
    // Compared with the kind the host reports, and also turned into the name of the test.
    const char* kind;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*provoke)(Host& host);
};

// Makes one surface from a real file and destroys it the given number of times: 0 leaks it, 1
// would be correct use, 2 destroys it once too often. It returns void because the ASSERT macros
// need that; a failed one leaves only this function, not the calling test.
void provoke_surface(Host& host, int destroys) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folder.
    fs::path folder = fs::temp_directory_path() / ("headless_violations_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is looked up.
    std::ofstream(folder / "one.png", std::ios::binary) << png_bytes(1, 1);
    host.add_search_path(folder);
    char name[] = "one.png";
    short vol = 0;
    t_fourcc type = 0;
    ASSERT_EQ(locatefile_extended(name, &vol, &type, nullptr, 0), 0);
    t_jsurface* s = jgraphics_image_surface_create_from_file(name, vol);
    // The folder goes before the check on the surface, so a failed load leaves nothing behind.
    fs::remove_all(folder);
    ASSERT_NE(s, nullptr);
    for (int i = 0; i < destroys; ++i) {
        jgraphics_surface_destroy(s);
    }
}

struct t_refree {
    t_object ob;
};

void refree_free(t_refree* x) {
    object_free(x);  // a second free of the object whose free is running
}

template <typename F>
method as_method(F f) {
    // The cast passes through void (*)(), which GCC's warning about function casts accepts for any
    // signature. Whoever calls the result must still use the function's real signature.
    return reinterpret_cast<method>(reinterpret_cast<void (*)()>(f));
}

// The leak rows just drop what they allocate, so their violation can only be established after the
// function has returned.
const Provocation provocations[] = {
    {"leaked-memory", [](Host&) { sysmem_newptr(16); }},
    {"double-free",
     [](Host&) {
         void* p = sysmem_newptr(8);
         sysmem_freeptr(p);
         sysmem_freeptr(p);
     }},
    {"leaked-object", [](Host&) { new_plain(); }},
    {"freed-object-use",
     [](Host&) {
         t_plain* x = new_plain("watcher");
         // Both look-ups succeed first, so the nulls further down come from the free and not from
         // a missing method.
         ASSERT_NE(object_method_direct_getmethod(&x->ob, gensym("notify")), nullptr) << "found while live";
         ASSERT_EQ(object_method_direct_getobject(&x->ob, gensym("notify")), &x->ob);
         object_free(x);
         EXPECT_EQ(object_method(x, gensym("notify")), nullptr) << "recorded, not made";
         EXPECT_EQ(zgetfn(&x->ob, gensym("notify")), nullptr);
         // The direct look-ups read liveness from the header, lock-free: a
         // freed header sends them the slow way, which sees the freed record.
         EXPECT_EQ(object_method_direct_getmethod(&x->ob, gensym("notify")), nullptr);
         EXPECT_EQ(object_method_direct_getobject(&x->ob, gensym("notify")), nullptr);
     }},
    {"attached-after-free",
     [](Host&) {
         t_plain* target = new_plain();
         t_plain* client = new_plain("watcher");
         object_attach_byptr_register(client, target, gensym("box"));
         // The client goes first and without detaching, which leaves the target with an attachment
         // to a freed object.
         object_free(client);
         object_free(target);
     }},
    {"leaked-surface", [](Host& h) { provoke_surface(h, 0); }},
    {"double-destroy-surface", [](Host& h) { provoke_surface(h, 2); }},
    {"ui-off-main-thread", [](Host& h) { h.on_other_thread([] { jmouse_setposition_global(1, 2); }); }},
    {"idle-off-main-thread", [](Host& h) { h.on_other_thread([&h] { h.idle(); }); }},
    {"free-during-free",
     [](Host&) {
         t_class* c = class_new("refree", nullptr, as_method(refree_free), (long)sizeof(t_refree), nullptr, 0, 0);
         object_free(object_alloc(c));
     }},
    {"record-smaller-than-box-header",
     [](Host&) {
         // Eight bytes short of a box header. jbox_new has to refuse it with an error, and the
         // record is still freed so that no leaked object is reported as well.
         t_class* c = class_new("narrowbox", nullptr, nullptr, (long)sizeof(t_jbox) - 8, nullptr, 0, 0);
         jbox_initclass(c, 0);
         auto* x = (t_jbox*)object_alloc(c);
         EXPECT_NE(jbox_new(x, 0, 0, nullptr), MAX_ERR_NONE) << "no box header is written past the record";
         object_free(x);
     }},
    {"unterminated-forms",
     [](Host& h) {
         t_class* c = class_new("manyforms", nullptr, nullptr, (long)sizeof(t_refree), nullptr, 0, 0);
         // Sixteen forms and no 0: the host cannot know where the list ends.
         EXPECT_NE(class_addmethod(c, as_method(refree_free), "many", A_LONG, A_LONG, A_LONG, A_LONG, A_LONG, A_LONG,
                                   A_LONG, A_LONG, A_LONG, A_LONG, A_LONG, A_LONG, A_LONG, A_LONG, A_LONG, A_LONG),
                   MAX_ERR_NONE);
         // Fifteen forms and the closing 0 are accepted. The 0 is not stored, so the list below
         // has 15 entries, while the refused method is not found at all.
         EXPECT_EQ(class_addmethod(c, as_method(refree_free), "fifteen", A_LONG, A_LONG, A_LONG, A_LONG, A_LONG,
                                   A_LONG, A_LONG, A_LONG, A_LONG, A_LONG, A_LONG, A_LONG, A_LONG, A_LONG, A_LONG, 0),
                   MAX_ERR_NONE);
         const ClassInfo* info = h.class_info("manyforms");
         ASSERT_NE(info, nullptr);
         EXPECT_EQ(info->method("many"), nullptr);
         ASSERT_NE(info->method("fifteen"), nullptr);
         EXPECT_EQ(info->method("fifteen")->form.size(), 15u);
     }},
};

// GoogleTest finds this by argument type and prints the kind when a row fails, instead of the
// bytes of the struct.
void PrintTo(const Provocation& p, std::ostream* os) {
    *os << p.kind;
}

class Violations : public Objects, public ::testing::WithParamInterface<Provocation> {};

TEST_P(Violations, AreDetected) {
    // Must come before the provocation, so that the violation is already expected when it is
    // recorded.
    expect_violation(GetParam().kind);
    GetParam().provoke(host());
}

INSTANTIATE_TEST_SUITE_P(EachKind, Violations, ::testing::ValuesIn(provocations),
                         [](const ::testing::TestParamInfo<Provocation>& row) {
                             std::string name = row.param.kind;
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "double-free" becomes "double_free".
                             for (char& c : name) {
                                 c = c == '-' ? '_' : c;
                             }
                             return name;
                         });

TEST_F(Objects, HostMemoryIsCounted) {
    uint64_t before = host().allocations();
    void* p = sysmem_newptrclear(32);
    EXPECT_EQ(((unsigned char*)p)[31], 0);
    // allocations() counts up and is compared with its earlier value, whereas the count of live
    // blocks falls back to 0 after the free.
    EXPECT_EQ(host().allocations(), before + 1);
    EXPECT_EQ(host().live_memory_blocks(), 1u);
    sysmem_freeptr(p);
    EXPECT_EQ(host().live_memory_blocks(), 0u);
}

// Whatever happens between the two frees, the stale second one is reported
// and the block allocated meanwhile keeps its bytes and stays live.
TEST_F(Objects, AStaleSecondFreeNeverReachesTheNextOwner) {
    struct Case {
        const char* what;
        int churn;  // blocks allocated and given back between the two frees
    };
    const Case cases[] = {
        {"one allocation in between", 0},
        {"a little churn in between", 64},
        {"much churn in between", 3000},
    };
    expect_violation("double-free");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Violations add up over the rows, so each row counts from where it began.
        size_t before = host().violations().size();
        void* first = sysmem_newptr(24);
        sysmem_freeptr(first);
        for (int i = 0; i < c.churn; ++i) {
            sysmem_freeptr(sysmem_newptr(24));
        }
        auto* next = (unsigned char*)sysmem_newptr(24);
        // Unlike an object's record, a freed memory block's address does not come straight back,
        // even with no churn. If it did, the stale free would hit the new owner.
        EXPECT_NE((void*)next, first);
        std::memset(next, 0x3C, 24);
        sysmem_freeptr(first);
        ASSERT_EQ(host().violations().size(), before + 1);
        EXPECT_EQ(host().violations().back().kind, "double-free");
        EXPECT_NE(host().violations().back().detail.find("already given back"), std::string::npos);
        EXPECT_EQ(host().live_memory_blocks(), 1u) << "the next owner's block is still live";
        for (int i = 0; i < 24; ++i) {
            EXPECT_EQ(next[i], 0x3C) << "byte " << i;
        }
        sysmem_freeptr(next);
        EXPECT_EQ(host().violations().size(), before + 1) << "the owner's own free is clean";
        EXPECT_EQ(host().live_memory_blocks(), 0u);
    }
}

}  // namespace
