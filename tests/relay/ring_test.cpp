// Two layers that target each other: each event goes once round the ring
// and stops where it began.
#include <algorithm>

#include "relay/relay_fixture.h"

namespace relay_test {
namespace {

class Ring : public RelayTest {
protected:
    std::vector<long> codes_of(const Box* box) {
        std::vector<long> codes;
        for (const auto& o : host().outlet_log()) {
            if (o.box == box && o.outlet == 0) {
                codes.push_back((long)o.value.l);
            }
        }
        return codes;
    }
};

struct RingCase {
    const char* name;
    std::vector<long> codes;  // each reported once by both layers
    void (*act)(View&);
};

// In this order: the first press gives the front layer the focus the keys need.
const RingCase ring_cases[] = {
    {"press and focus", {1, 8}, [](View& v) { v.press({10, 20}); }},
    {"drag", {2}, [](View& v) { v.drag({13, 18}); }},
    {"release", {0}, [](View& v) { v.release({13, 18}); }},
    {"key", {11}, [](View& v) { v.key(65, 0, 97); }},
    {"keyup", {12}, [](View& v) { v.keyup(65, 0, 97); }},
    {"enter", {3}, [](View& v) { v.move({30, 30}); }},
    {"move", {5}, [](View& v) { v.move({31, 30}); }},
    {"double click", {7}, [](View& v) { v.doubleclick({31, 30}); }},
    {"wheel", {6}, [](View& v) { v.wheel({31, 30}, 0, 1); }},
    {"leave", {4}, [](View& v) { v.move({150, 150}); }},
    {"press again", {1}, [](View& v) { v.press({10, 20}); }},
};

TEST_F(Ring, EveryEventGoesRoundOnce) {
    patcher_ = &new_patcher();
    Box* back = add_box("zelvane", "back", {{"mode", {0}}});
    Box* front = add_box("zelvane", "front", {{"mode", {0}}});
    back->set_attr("target", {"front"});
    front->set_attr("target", {"back"});
    settle();

    for (const auto& c : ring_cases) {
        SCOPED_TRACE(c.name);
        c.act(view());
        host().idle();
        const auto codes = codes_of(front);
        for (long code : c.codes) {
            EXPECT_EQ(std::count(codes.begin(), codes.end(), code), 1) << "code " << code;
        }
        // The layer behind heard what the front one relayed to it, and its
        // relay back was dropped, so nothing came round a second time.
        EXPECT_EQ(codes_of(back), codes);
        host().clear_logs();
    }
}

}  // namespace
}  // namespace relay_test
