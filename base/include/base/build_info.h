// What was built: the project's version and the commit it was built from.
#pragma once

#include <string>
#include <string_view>

namespace base {

std::string_view Version();
// The short commit hash, or "unknown" when the build had no git checkout.
std::string_view Commit();

// "NAME VERSION (COMMIT)": the line every program prints for --version.
std::string VersionLine(std::string_view program);

}  // namespace base
