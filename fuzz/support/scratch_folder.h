// A folder of the fuzz process's own under the system's temporary folder (scripts/fuzz points
// TMPDIR at a scratch folder it removes), emptied for every input, for targets that read files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace fuzz_support {

// The folder, empty.
const std::filesystem::path& EmptyScratchFolder();
void WriteBytes(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size);

}  // namespace fuzz_support
