// libFuzzer entry: loading the authored data folder with one of its files replaced. The first
// byte picks the file (by its position in the folder, name order), the rest is its content.
// Whatever the file says, loading ends with a set or with issues, never a crash.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/content/content_loader.h"
#include "scratch_folder.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> DataFiles() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(SKYFRAY_SOURCE_DATA_DIR)) {
        if (entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<fs::path> files = DataFiles();
    if (size == 0 || files.empty()) {
        return 0;
    }
    const auto& folder = fuzz_support::EmptyScratchFolder();
    for (const auto& file : files) {
        fs::copy_file(file, folder / file.filename());
    }
    const fs::path& replaced = files[data[0] % files.size()];
    fuzz_support::WriteBytes(folder / replaced.filename(), data + 1, size - 1);
    auto result = content::LoadContent(folder);
    if (result.Ok()) {
        content::Summary(*result.content);
    }
    return 0;
}
