/*
 * Gives the process one temporary folder, wiped and remade on each call, so a target asks for the
 * folder first and writes its files afterwards.
 */
#include "scratch_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace fuzz_support {

const std::filesystem::path& EmptyScratchFolder() {
    // The process id keeps fuzzers running side by side out of each other's folder.
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("skyfray-fuzz-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

void WriteBytes(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) {
        std::abort();
    }
}

}  // namespace fuzz_support
