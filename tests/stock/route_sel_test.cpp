/*
 * Checks how route and sel choose an outlet for an incoming message. Each case builds a box from
 * its text, sends one message written as text and compares what came out of all outlets at once.
 * Both boxes have an outlet for each key and a last one for what matches none; on a match, route
 * passes on the rest of the message while sel sends only a bang.
 */
#include "stock/flow_fixture.h"

namespace {

using Outs = std::vector<std::vector<std::string>>;

// `arrived` holds one inner list per outlet in the order of the keys, so its length fixes the
// number of outlets too.
struct Case {
    const char* name;
    const char* object;
    const char* message;
    Outs arrived;
};

// What is left after the key gets a fitting selector: 1 2 becomes list 1 2, 7 becomes int 7, x y
// keeps x as its selector, and nothing becomes a bang.
const Case route_cases[] = {
    {"a message by its selector, without it", "route a b", "a 1 2", {{"list 1 2"}, {}, {}}},
    {"the second key", "route a b", "b x y", {{}, {"x y"}, {}}},
    {"one number left is an int", "route a b", "b 7", {{}, {"int 7"}, {}}},
    {"nothing left is a bang", "route a b", "a", {{"bang"}, {}, {}}},
    {"no match goes out whole", "route a b", "c 1", {{}, {}, {"c 1"}}},
    {"a list by its first number", "route 1 2", "2 5 6", {{}, {"list 5 6"}, {}}},
    {"an int that matches is a bang", "route 1 2", "1", {{"bang"}, {}, {}}},
    {"a float matches a number key of the same value", "route 1 2", "2.", {{}, {"bang"}, {}}},
    {"an int that does not match goes on as an int", "route 1 2", "3", {{}, {}, {"int 3"}}},
    {"a symbol key never matches a number", "route a", "1 2", {{}, {"list 1 2"}}},
    {"a number key never matches a symbol", "route 1", "one", {{}, {"one"}}},
    {"bang is matched by its name", "route bang", "bang", {{"bang"}, {}}},
    {"a symbol message by its symbol", "route foo", "symbol foo", {{"bang"}, {}}},
    {"the first matching key wins", "route a a", "a 1", {{"int 1"}, {}, {}}},
    {"without keys everything goes out of the one outlet", "route", "a 1", {{"a 1"}}},
};

TEST_F(FlowTest, RouteSendsAMatchWithoutItsFirstElement) {
    for (const Case& c : route_cases) {
        SCOPED_TRACE(c.name);
        headless::Box& box = make(c.object);
        send_text(box, c.message);
        EXPECT_EQ(arrived(), c.arrived);
        EXPECT_TRUE(host().console().empty());
    }
}

// Only a single element can match, so a 1 passes by the key a here although route would take it.
// Numbers compare by value: 2. matches 2, but 1.5 does not match 1.
const Case sel_cases[] = {
    {"a symbol that matches bangs its outlet", "sel a b", "b", {{}, {"bang"}, {}}},
    {"a number that matches", "sel 1 2", "1", {{"bang"}, {}, {}}},
    {"a float of the same value matches", "sel 1 2", "2.", {{}, {"bang"}, {}}},
    {"no match goes out as it came", "sel 1 2", "3", {{}, {}, {"int 3"}}},
    {"a float that does not match stays a float", "sel 1", "1.5", {{}, {"float 1.5"}}},
    {"a symbol that does not match", "sel a", "b", {{}, {"b"}}},
    {"a message with arguments is not a match", "sel a", "a 1", {{}, {"a 1"}}},
    {"a list is not a match", "sel 1", "1 2", {{}, {"list 1 2"}}},
    {"a symbol message by its symbol", "sel foo", "symbol foo", {{"bang"}, {}}},
    {"a bang by its name", "sel bang", "bang", {{"bang"}, {}}},
};

TEST_F(FlowTest, SelBangsTheOutletOfAMatch) {
    for (const Case& c : sel_cases) {
        SCOPED_TRACE(c.name);
        headless::Box& box = make(c.object);
        send_text(box, c.message);
        EXPECT_EQ(arrived(), c.arrived);
    }
}

}  // namespace
