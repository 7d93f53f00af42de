/*
 * Builds the version line by appending to one string in place.
 */
#include "base/build_info.h"

namespace base {

std::string VersionLine(std::string_view program) {
    std::string line(program);
    line.append(" ").append(Version()).append(" (").append(Commit()).append(")");
    return line;
}

}  // namespace base
