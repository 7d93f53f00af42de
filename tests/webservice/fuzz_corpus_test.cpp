// Runs the fuzz targets' corpora, and the edits a fuzzer tries first, in the ordinary suite.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_targets.h"

namespace {

namespace fs = std::filesystem;
using Target = std::string (*)(const std::uint8_t*, std::size_t);

// Reads in binary and through stream buffer iterators, so line ends, spaces and zero bytes reach
// the target unchanged.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every prefix, and every byte replaced by one that means something to forms or JSON.
void ExpectEveryEditHolds(Target target, std::string text) {
    // Takes the size alone and reads text by reference, so it sees the edit currently in place.
    auto run = [&](std::size_t size) {
        const auto broken = target(reinterpret_cast<const std::uint8_t*>(text.data()), size);
        EXPECT_EQ(broken, "") << "input: " << text.substr(0, size);
    };
    // Includes size 0 and the full unedited text. A 3-byte file gives 4 prefixes and 3 × 12 edits,
    // 40 runs in all.
    for (std::size_t size = 0; size <= text.size(); ++size) {
        run(size);
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char original = text[i];
        for (const char replacement :
             {'%', '&', '=', '+', '.', '9', '-', '\x80', '\0', '"', '\n', ':'}) {
            text[i] = replacement;
            run(text.size());
        }
        // Put back so that each run differs from the file in a single byte.
        text[i] = original;
    }
}

// The name picks the subdirectory that holds this target's inputs.
void ExpectCorpusHolds(const char* name, Target target) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(SKYFRAY_WEB_CORPUS) / name)) {
        files.push_back(entry.path());
    }
    // Without this check an empty directory would pass without testing anything.
    ASSERT_FALSE(files.empty()) << name;
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        ExpectEveryEditHolds(target, ReadFile(file));
    }
}

TEST(WebFuzzCorpus, FormBodiesKeepEveryFieldCheckSound) {
    ExpectCorpusHolds("form", webservice_fuzz::CheckFormBody);
}

TEST(WebFuzzCorpus, SettingsAreKeptAsWrittenOrRefused) {
    ExpectCorpusHolds("config", webservice_fuzz::CheckConfigText);
}

// The same edits applied to request heads, where the cut-off prefixes stand for a head that has
// only partly arrived.
TEST(WebFuzzCorpus, RequestHeadsEndWhereTheySayOrAreRefused) {
    ExpectCorpusHolds("head", webservice_fuzz::CheckRequestHead);
}

}  // namespace
