// Programs log to stderr; a test's default logger writes to stdout, where a death test does
// not look. Death tests of CHECK run with this fixture.
#pragma once

#include <gtest/gtest.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <memory>

class StderrLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = spdlog::default_logger();
        spdlog::set_default_logger(spdlog::stderr_color_st("stderr-log-test"));
    }
    void TearDown() override {
        spdlog::set_default_logger(previous_);
        spdlog::drop("stderr-log-test");
    }

private:
    std::shared_ptr<spdlog::logger> previous_;
};
