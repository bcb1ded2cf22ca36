// A chain of layers, each targeting the one behind it, the last a slider:
// an event nests one relay per layer. Up to the bound it reaches the
// slider; past it the layer where the chain is cut says so once and the
// event ends there, before the stack can run out.
#include <algorithm>

#include "relay/relay_fixture.h"

namespace relay_test {
namespace {

constexpr size_t bound = 512;

class Chain : public RelayTest {
protected:
    // `layers` layers over the slider "s": "l0" targets it, each next one
    // the one before; the last is in front and gets the pointer.
    void build_chain(size_t layers) {
        patcher_ = &new_patcher();
        target_ = add_box("slider", "s");
        for (size_t i = 0; i < layers; ++i) {
            Box* layer = add_layer(1, i == 0 ? "s" : "l" + std::to_string(i - 1));
            layer->set_varname("l" + std::to_string(i));
        }
        settle();
    }
    std::vector<std::string> errors() const { return console_texts(headless::Level::error); }
};

struct ChainCase {
    const char* name;
    const char* method;  // the slider's handler that the event reaches
    void (*act)(View&);
};

const ChainCase chain_cases[] = {
    {"press", "mousedown", [](View& v) { v.press({10, 20}); }},
    {"drag", "mousedrag", [](View& v) { v.drag({12, 20}); }},
    {"release", "mouseup", [](View& v) { v.release({12, 20}); }},
    {"wheel", "mousewheel", [](View& v) { v.wheel({31, 30}, 0, 1); }},
};

size_t calls_named(const std::vector<std::string>& calls, const std::string& method) {
    return std::count_if(calls.begin(), calls.end(),
                         [&](const std::string& c) { return c.rfind(method + " ", 0) == 0; });
}

TEST_F(Chain, JustUnderTheBoundEveryEventReachesTheSlider) {
    build_chain(bound);
    for (const auto& c : chain_cases) {
        SCOPED_TRACE(c.name);
        c.act(view());
        host().idle();
        EXPECT_EQ(calls_named(calls(), c.method), 1u) << joined(calls());
        EXPECT_EQ(errors(), std::vector<std::string>{});
        host().clear_logs();
    }
}

TEST_F(Chain, PastTheBoundTheCutLayerSaysSoOnceAndNothingReachesTheSlider) {
    build_chain(bound + 1);
    const std::string refused = "layer l0: relay to s not made: more than 512 relays nested through layers";
    for (const auto& c : chain_cases) {
        SCOPED_TRACE(c.name);
        c.act(view());
        host().idle();
        EXPECT_EQ(calls_named(calls(), c.method), 0u) << joined(calls());
        EXPECT_EQ(errors(), std::vector<std::string>{refused});
        host().clear_logs();
    }
}

// Far past the bound, where an unbounded chain overflowed the stack.
TEST_F(Chain, AChainOfThousandsEndsWithOneError) {
    build_chain(4000);
    view().press({10, 20});
    view().release({10, 20});
    host().idle();
    EXPECT_EQ(calls(), std::vector<std::string>{});
    EXPECT_EQ(errors(), std::vector<std::string>(2, "layer l3487: relay to l3486 not made: more than 512 relays "
                                                     "nested through layers"));
}

}  // namespace
}  // namespace relay_test
