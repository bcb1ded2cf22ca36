// The host's table of its event messages, from which the stock doubles build
// their handlers, held against the object's own list of event kinds: the
// doubles must take every event the layer relays, in the form the layer
// relays it in, and the host sends no event the layer does not handle.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "headless/event_messages.h"

namespace {

std::string text(const char* s) {
    return s ? s : "";
}

struct ObjectKind {
    std::string name;
    std::string form;
    std::string mt;
};

// Read from the object's list itself; only the columns named here are used.
const ObjectKind object_kinds[] = {
#define EVENT_KIND(KIND, name, symbol, code, form, pass_label, pass_order, out_order, mt, ...) \
    {#name, #form, text(mt)},
#define EVENT_KIND_UNDER(KIND, name, symbol, code, form, under, out_order, mt, ...) {#name, #form, text(mt)},
#include "layer/event_kinds.def"
};

// The object's forms and the host's forms of the same calls.
const std::map<std::string, t_host_event_form> host_form_of = {
    {"pointer", t_host_event_form::mouse},
    {"wheel", t_host_event_form::wheel},
    {"focus", t_host_event_form::view},
    {"key", t_host_event_form::key},
};

TEST(EventMessages, TheHostsTableHasEveryKindTheObjectHandlesInItsForm) {
    std::map<std::string, const t_host_event_message*> host;
    for (const t_host_event_message& m : host_event_messages) {
        EXPECT_TRUE(host.emplace(m.name, &m).second) << "twice in the host's table: " << m.name;
        EXPECT_NE(m.form, t_host_event_form::pointer) << m.name << ": a plain message in the multitouch form";
    }
    std::set<std::string> handled;
    for (const ObjectKind& k : object_kinds) {
        SCOPED_TRACE(k.name);
        handled.insert(k.name);
        auto it = host.find(k.name);
        ASSERT_NE(it, host.end()) << "the object handles a message the host's table lacks";
        ASSERT_TRUE(host_form_of.count(k.form)) << "an object form with no host form: " << k.form;
        EXPECT_EQ(it->second->form, host_form_of.at(k.form));
        EXPECT_EQ(text(it->second->multitouch), k.mt) << "the multitouch message the layer relays in";
    }
    for (const t_host_event_message& m : host_event_messages) {
        EXPECT_TRUE(handled.count(m.name)) << "the host sends an event the object does not handle: " << m.name;
    }
}

}  // namespace
