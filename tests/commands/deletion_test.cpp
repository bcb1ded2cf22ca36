// A command whose call on the target runs code that deletes the layer: the
// layer touches nothing of its record afterwards and posts nothing as a
// sender that no longer exists.
#include "commands/commands_fixture.h"

using headless::Atoms;

namespace {

struct DeletionCase {
    const char* name;
    const char* message;
    Atoms args;
    const char* deleting_call;  // the target's call during which the layer goes
    bool novalue;               // the target refuses the value interface
};

const DeletionCase deletion_cases[] = {
    {"injected press", "send", {"mousedown", 5, 5}, "mousedown", false},
    {"injected wheel", "send", {"mousewheel", 1, 2, 0, 0.5, 1.0}, "mousewheel", false},
    {"injected key", "send", {"keyup", 65, 97}, "keyup", false},
    {"injected focus", "send", {"focuslost"}, "focuslost", false},
    {"any other message", "send", {"bang"}, "bang", false},
    {"setvalue", "setvalue", {3}, "setvalueof", false},
    {"setvalue refused after the deletion", "setvalue", {3}, "setvalueof", true},
    {"addtovalue, while the value is read", "addtovalue", {1}, "getvalueof", false},
    {"addtovalue, while the value is written", "addtovalue", {1}, "setvalueof", false},
    {"targetinfo, while the value is read", "targetinfo", {}, "getvalueof", false},
};

class CommandDeletion : public LayerOverRecorderTest {};

TEST_F(CommandDeletion, TheLayerDeletedByItsTargetStopsThere) {
    const char* deleting = nullptr;
    bool deleted = false;
    size_t console_then = 0;
    // The hook is installed once and reads `target`, `layer` and `patcher` by reference, so it
    // follows the new boxes that lay_out() makes for each row.
    host().on_received([&](const headless::Received& r) {
        // `deleting` is null while a row is set up, so the setvalueof call caused by the preparing
        // setvalue does not delete the layer too early. `deleted` lets the hook fire once per row.
        if (deleting && !deleted && r.box == target && r.method == deleting) {
            deleted = true;
            // Taken before the box goes, so that anything posted from here on is checked below.
            console_then = host().console().size();
            patcher->delete_box(*layer);
        }
    });
    for (const DeletionCase& c : deletion_cases) {
        SCOPED_TRACE(c.name);
        lay_out();
        settle();
        layer->send("setvalue", {1, 2});
        target->set_attr("novalue", {c.novalue ? 1 : 0});
        host().clear_logs();
        // Kept only to compare addresses in the console log; the box is gone by then, so it must
        // not be dereferenced.
        headless::Box* gone = layer;
        deleted = false;
        deleting = c.deleting_call;
        layer->send(c.message, c.args);
        host().idle();
        deleting = nullptr;

        EXPECT_TRUE(deleted);
        const std::vector<std::string> calls = methods_to(*target);
        ASSERT_FALSE(calls.empty());
        // When addtovalue loses its layer during the read, the calls must end at getvalueof; a
        // setvalueof after it would show that the layer carried on.
        EXPECT_EQ(calls.back(), c.deleting_call) << "nothing reaches the target afterwards";
        for (size_t i = console_then; i < host().console().size(); ++i) {
            EXPECT_NE(host().console()[i].box, gone) << host().console()[i].text;
        }
        host().free_patcher(*patcher);
    }
}

}  // namespace
