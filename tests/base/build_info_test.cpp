/*
 * Checks that the whole version line is the program name, a three-part version and a bracketed
 * commit hash or "unknown".
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "base/build_info.h"

namespace {

TEST(BuildInfoTest, VersionLineIsNameVersionAndCommit) {
    const std::string line = base::VersionLine("skyfray-web");
    EXPECT_TRUE(std::regex_match(
        line, std::regex(R"(skyfray-web \d+\.\d+\.\d+ \(([0-9a-f]{7,}|unknown)\))")))
        << line;
}

}  // namespace
