// A fresh headless host per test, with the project's modules and examples on
// its search path. A test fails when the host saw any contract violation
// that the test did not declare it expects.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "headless/host.h"

namespace headless {
// A failing check shows atoms as the host writes them.
inline void PrintTo(const Atom& a, std::ostream* os) {
    *os << a.text();
}
}  // namespace headless

class HostTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    headless::Host& host() { return *host_; }
    const headless::Host& host() const { return *host_; }
    // A patcher with one view (unless options say otherwise).
    headless::Patcher& new_patcher(headless::PatcherOptions options = {});
    // The console lines of one level, texts only, in order.
    std::vector<std::string> console_texts(headless::Level level) const;
    // What a stock box reported receiving, in order.
    std::vector<headless::Received> calls_to(const headless::Box& box) const;
    // Declares that this test provokes a violation of this kind on purpose;
    // teardown then requires that it happened.
    void expect_violation(std::string kind) { expected_violations_.push_back(std::move(kind)); }

private:
    std::unique_ptr<headless::Host> host_;
    std::vector<std::string> expected_violations_;
};
