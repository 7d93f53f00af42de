// libFuzzer entry: loading the authored data folder with one of its files replaced. The first
// byte picks the file (by its position in the folder, name order), the rest is its content.
// Whatever the file says, loading ends with a set or with issues, never a crash.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "client/content/content_loader.h"
#include "scratch_folder.h"

namespace fs = std::filesystem;

namespace {

struct DataFile {
    fs::path name;
    std::string bytes;
};

// A copy of the authored folder in the scratch folder; the loader only reads it, so each input
// rewrites one file and puts it back afterwards.
std::vector<DataFile> CopyDataFolder(const fs::path& into) {
    std::vector<DataFile> files;
    for (const auto& entry : fs::directory_iterator(SKYFRAY_SOURCE_DATA_DIR)) {
        if (entry.path().extension() == ".json") {
            std::ifstream in(entry.path(), std::ios::binary);
            files.push_back(
                {entry.path().filename(), std::string(std::istreambuf_iterator<char>(in),
                                                      std::istreambuf_iterator<char>())});
            fs::copy_file(entry.path(), into / entry.path().filename());
        }
    }
    std::sort(files.begin(), files.end(), [](auto& a, auto& b) { return a.name < b.name; });
    return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path folder = fuzz_support::EmptyScratchFolder();
    static const std::vector<DataFile> files = CopyDataFolder(folder);
    if (size == 0 || files.empty()) {
        return 0;
    }
    const DataFile& replaced = files[data[0] % files.size()];
    fuzz_support::WriteBytes(folder / replaced.name, data + 1, size - 1);
    auto result = content::LoadContent(folder);
    if (result.Ok()) {
        content::Summary(*result.content);
    }
    fuzz_support::WriteBytes(folder / replaced.name,
                             reinterpret_cast<const std::uint8_t*>(replaced.bytes.data()),
                             replaced.bytes.size());
    return 0;
}
