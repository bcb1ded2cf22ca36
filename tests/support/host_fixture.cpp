/*
 * Gives each test its own host and, at teardown, compares the violations that host recorded with
 * the kinds the test declared. The comparison runs both ways, so an undeclared violation fails the
 * test and so does a declared one that never came. The log readers return filtered copies.
 */
#include "support/host_fixture.h"

#include <algorithm>

void HostTest::SetUp() {
    headless::HostOptions options;
    options.search_path = {MODULE_DIR, SOURCE_DIR "/examples"};
    host_ = std::make_unique<headless::Host>(options);
}

void HostTest::TearDown() {
    // Closing comes before the comparison, so violations recorded while closing count too.
    host_->close();
    std::vector<std::string> seen;
    for (const auto& v : host_->violations()) {
        seen.push_back(v.kind);
        // Matching is by kind alone: one declaration covers several violations of that kind.
        if (std::find(expected_violations_.begin(), expected_violations_.end(), v.kind) ==
            expected_violations_.end()) {
            ADD_FAILURE() << "host contract violation: " << v.kind << ": " << v.detail;
        }
    }
    for (const auto& kind : expected_violations_) {
        if (std::find(seen.begin(), seen.end(), kind) == seen.end()) {
            ADD_FAILURE() << "expected a violation of kind " << kind << ", none happened";
        }
    }
    host_.reset();
}

headless::Patcher& HostTest::new_patcher(headless::PatcherOptions options) {
    return host_->new_patcher(std::move(options));
}

std::vector<std::string> HostTest::console_texts(headless::Level level) const {
    std::vector<std::string> texts;
    for (const auto& line : host_->console()) {
        if (line.level == level) {
            texts.push_back(line.text);
        }
    }
    return texts;
}

std::vector<headless::Received> HostTest::calls_to(const headless::Box& box) const {
    std::vector<headless::Received> calls;
    for (const auto& r : host_->received()) {
        if (r.box == &box) {
            calls.push_back(r);
        }
    }
    return calls;
}
