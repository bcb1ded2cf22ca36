// A message box's "; name message" reaches every object bound to the name,
// in order of binding, and what reaches no one is told.
#include <gtest/gtest.h>

#include "headless/names_api.h"
#include "stock_fixture.h"

namespace {

using headless::Atom;
using headless::Atoms;

// Tests how a message box delivers to bound names. Each test binds slider boxes to names, bangs a
// message box whose text holds separators, and reads what arrived from the host's log or its
// callbacks. Bindings are made on the objects directly and must be undone before a box goes away;
// the last test breaks that rule on purpose.
const Atom comma = Atom::separator(Atom::Kind::Comma);
const Atom semicolon = Atom::separator(Atom::Kind::Semicolon);

class GlobalNames : public StockTest {
protected:
    headless::Box& message(Atoms text) { return add_box("message", {{"text", std::move(text)}}); }
    std::vector<std::string> said(const headless::Box& box) {
        std::vector<std::string> out;
        for (const auto& r : calls_to(box)) {
            out.push_back(r.method + " " + headless::atoms_text(r.args));
        }
        return out;
    }
};

TEST_F(GlobalNames, EveryBoundObjectGetsEachMessageInOrderOfBinding) {
    headless::Box& first = add_box("slider");
    headless::Box& second = add_box("slider");
    // Spells "; foo 1, set 2; bar 3". A comma starts another message to the same name and a
    // semicolon takes a new name, so foo gets two messages and bar one.
    headless::Box& m = message({semicolon, "foo", 1, comma, "set", 2, semicolon, "bar", 3});
    // Bound in the reverse of the order the boxes were made, so the expected order can only come
    // from binding.
    headless_name_bind(gensym("foo"), second.object());
    headless_name_bind(gensym("foo"), first.object());
    headless_name_bind(gensym("bar"), first.object());
    std::vector<std::string> order;
    host().on_received([&](const headless::Received& r) {
        // The message box's own bang is reported here too and is left out.
        if (r.box != &m) {
            order.push_back(std::string(r.box == &first ? "first " : "second ") + r.method);
        }
    });
    m.send("bang");
    EXPECT_EQ(order, (std::vector<std::string>{"second int", "first int", "second set", "first set", "first int"}));
    EXPECT_EQ(said(first), (std::vector<std::string>{"int 1", "set 2", "int 3"}));
    EXPECT_TRUE(sent_by(m).empty());

    headless_name_unbind(gensym("foo"), second.object());
    headless_name_unbind(gensym("foo"), first.object());
    headless_name_unbind(gensym("bar"), first.object());
    std::vector<std::string> unheard;
    host().on_unheard([&](const headless::Unheard& u) {
        EXPECT_EQ(u.box, &m);
        unheard.push_back(u.detail);
    });
    m.send("bang");
    // One report for each message, not for each name: foo had two messages.
    EXPECT_EQ(unheard, (std::vector<std::string>{"foo", "foo", "bar"}));
}

// The first receiver removes the second while foo's message is still being delivered. The second
// must then get nothing, so the delivery has to notice bindings that change under it.
TEST_F(GlobalNames, AReceiverThatUnbindsAnotherMidMessageSpareIt) {
    headless::Box& first = add_box("slider");
    headless::Box& second = add_box("slider");
    headless::Box& m = message({semicolon, "foo", 1});
    headless_name_bind(gensym("foo"), first.object());
    headless_name_bind(gensym("foo"), second.object());
    host().on_received([&](const headless::Received& r) {
        if (r.box == &first) {
            headless_name_unbind(gensym("foo"), second.object());
        }
    });
    m.send("bang");
    EXPECT_EQ(said(first), (std::vector<std::string>{"int 1"}));
    EXPECT_TRUE(said(second).empty());
    headless_name_unbind(gensym("foo"), first.object());
}

TEST_F(GlobalNames, AnObjectFreedWhileBoundIsLetGoAndTold) {
    // Declared before the delete below, which frees an object that is still bound.
    expect_violation("bound-after-free");
    headless::Box& gone = add_box("slider");
    headless::Box& m = message({semicolon, "foo", 1});
    headless_name_bind(gensym("foo"), gone.object());
    patcher->delete_box(gone);
    int unheard = 0;
    host().on_unheard([&](const headless::Unheard&) { ++unheard; });
    m.send("bang");
    // The one message finds no receiver and is reported once, so the freed object was not called.
    EXPECT_EQ(unheard, 1);
}

}  // namespace
