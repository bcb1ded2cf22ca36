// A long run of a person's input through a layer over each stock target,
// with the layer re-targeted, its target deleted and made again, and the
// layer itself deleted and made again along the way. Whenever the patch is
// back to the boxes it started with, the host holds exactly the memory and
// surfaces it held then: nothing an event, a re-targeting or a deletion
// took stays behind. The sanitizer build checks the heap as well.
#include <gtest/gtest.h>

#include <string>

#include "support/host_fixture.h"

namespace {

using headless::Box;
using headless::Dict;
using headless::Point;
using headless::View;

constexpr int events = 100'000;
// Every so many events one of the structural changes below happens.
constexpr int retarget_every = 700;
constexpr int remake_target_every = 2'300;
constexpr int remake_layer_every = 5'000;

class LeakSoak : public HostTest, public ::testing::WithParamInterface<const char*> {
protected:
    Box* make(const char* class_name, const std::string& varname, double x, Dict saved = {}) {
        saved.push_back({"patching_rect", {x, 0.0, 100.0, 60.0}});
        Box* box = patcher_->new_box(class_name, saved);
        EXPECT_NE(box, nullptr) << class_name;
        if (box) {
            box->set_varname(varname);
        }
        return box;
    }

    void make_layer() {
        // Mode 0: the layer takes the focus, so keys are relayed too.
        layer_ = make("zelvane", "layer", 0, {{"mode", {0}}});
        layer_->set_attr("target", {current_});
    }

    // One of a person's actions; `i` picks which and where. Points alternate
    // between the layer and the second target beside it.
    void act(View& view, int i) {
        const Point p{static_cast<double>(10 + (i * 7) % 80) + (i % 11 == 0 ? 200 : 0),
                      static_cast<double>(5 + (i * 3) % 50)};
        switch (i % 8) {
        case 0:
            view.move(p);
            break;
        case 1:
            view.press(p, headless::mods::left_button);
            break;
        case 2:
        case 3:
            view.drag({p.x + 3, p.y + 1}, headless::mods::left_button);
            break;
        case 4:
            view.release(p);
            break;
        case 5:
            view.wheel(p, 0, i % 2 ? 1.5 : -2);
            break;
        case 6:
            view.key(30 + i % 20, i % 3 == 0 ? headless::mods::shift : 0, 'a' + i % 26);
            break;
        default:
            view.keyup(30 + i % 20, 0, 'a' + i % 26);
            break;
        }
    }

    headless::Patcher* patcher_ = nullptr;
    Box* layer_ = nullptr;
    std::string current_ = "first";
};

TEST_P(LeakSoak, EventsRetargetingAndDeletionsLeaveNothingBehind) {
    const char* target_class = GetParam();
    patcher_ = &new_patcher();
    Box* first = make(target_class, "first", 0);
    Box* second = make(target_class, "second", 200);
    make_layer();
    host().idle();
    host().clear_logs();
    const size_t blocks = host().live_memory_blocks();
    const size_t surfaces = host().live_surfaces();

    size_t relayed = 0;  // calls the targets reported receiving
    size_t reports = 0;  // values the layer sent out
    int checkpoints = 0;
    View& view = *patcher_->view(0);
    for (int i = 1; i <= events; ++i) {
        act(view, i);
        if (i % retarget_every == 0) {
            current_ = current_ == "first" ? "second" : "first";
            layer_->set_attr("target", {current_});
        }
        if (i % remake_target_every == 0) {
            // The one the layer points at goes, and a new one takes its name.
            Box*& doomed = current_ == "first" ? first : second;
            patcher_->delete_box(*doomed);
            doomed = make(target_class, current_, current_ == "first" ? 0 : 200);
        }
        if (i % remake_layer_every == 0) {
            patcher_->delete_box(*layer_);
            make_layer();
        }
        if (i % 1'000 == 0) {
            host().idle();
            for (const auto& r : host().received()) {
                relayed += (r.box == first || r.box == second) ? 1 : 0;
            }
            for (const auto& o : host().outlet_log()) {
                reports += o.box == layer_ ? 1 : 0;
            }
            host().clear_logs();
        }
        if (i % (remake_layer_every * 2) == 0 && current_ == "first") {
            // The same boxes as at the start, though not the same objects.
            ++checkpoints;
            ASSERT_EQ(host().live_memory_blocks(), blocks) << "after " << i << " events";
            ASSERT_EQ(host().live_surfaces(), surfaces) << "after " << i << " events";
        }
    }
    EXPECT_GT(checkpoints, 0);
    // The input reached the targets and the layer reported it: not a soak of nothing.
    EXPECT_GT(relayed, static_cast<size_t>(events / 10));
    EXPECT_GT(reports, static_cast<size_t>(events / 10));
}

INSTANTIATE_TEST_SUITE_P(StockTargets, LeakSoak, ::testing::Values("slider", "recorder", "mtpad"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
