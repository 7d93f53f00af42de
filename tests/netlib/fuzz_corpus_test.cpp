// Runs the fuzz targets' corpora, and simple mutations of every input, in the ordinary suite.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz_targets.h"
#include "netlib/wire.h"

namespace {

namespace fs = std::filesystem;

// Binary mode and stream-buffer iterators keep every byte, whitespace included. A file that cannot
// be opened gives an empty vector, not an error.
std::vector<std::uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every prefix and, for every byte, three replacements: the inputs a fuzzer tries first.
void RunWithMutations(void (*target)(const std::uint8_t*, std::size_t),
                      std::vector<std::uint8_t> bytes) {
    // Runs from the empty input up to and including the full one, so 3 bytes give 4 calls. For an
    // empty file the target gets size 0, possibly with a null pointer.
    for (std::size_t size = 0; size <= bytes.size(); ++size) {
        target(bytes.data(), size);
    }
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::uint8_t original = bytes[i];
        // A byte of 0x41 becomes 0xBE, 0x00, 0x80 and 0x42 in turn; 0xFF plus one wraps to 0.
        for (std::uint8_t replacement : {std::uint8_t(original ^ 0xFF), std::uint8_t(0),
                                         std::uint8_t(0x80), std::uint8_t(original + 1)}) {
            bytes[i] = replacement;
            target(bytes.data(), bytes.size());
        }
        // Restored before moving on, so each mutated input differs from the file in at most one
        // byte.
        bytes[i] = original;
    }
}

// Throws if the directory does not exist. The order of the files is unspecified, so callers must
// not rely on it.
std::vector<fs::path> Corpus(const char* name) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(NETLIB_CORPUS_DIR) / name)) {
        files.push_back(entry.path());
    }
    return files;
}

TEST(FuzzCorpus, DecoderSurvivesTheCorpusAndItsMutations) {
    const auto files = Corpus("decoder");
    // Without this an empty directory would pass with nothing run.
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        // No result is checked: the test passes when the target returns from every input.
        RunWithMutations(netlib_fuzz::DecodeAnything, ReadFile(file));
    }
}

TEST(FuzzCorpus, SeedsDecodeAsTheirNamesSay) {
    struct Case {
        const char* file;
        netlib::Direction direction;
        bool accepted;
    };
    // Acceptance depends on the direction too, so each seed is decoded as the side that would
    // receive it.
    const std::vector<Case> cases = {
        {"login", netlib::Direction::ToServer, true},
        {"create_room", netlib::Direction::ToServer, true},
        {"state", netlib::Direction::ToServer, true},
        {"two_messages", netlib::Direction::ToServer, true},
        {"welcome_create", netlib::Direction::ToClient, true},
        {"bad_utf8", netlib::Direction::ToServer, false},
        {"bad_tag", netlib::Direction::ToServer, false},
    };
    for (const auto& c : cases) {
        const auto bytes = ReadFile(fs::path(NETLIB_CORPUS_DIR) / "decoder" / c.file);
        EXPECT_EQ(netlib::DecodePacket(bytes, c.direction).Ok(), c.accepted) << c.file;
    }
}

// Same scheme as the decoder test, with the guard's own corpus and target.
TEST(FuzzCorpus, GuardSurvivesTheCorpusAndItsMutations) {
    const auto files = Corpus("guard");
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        RunWithMutations(netlib_fuzz::GuardAnything, ReadFile(file));
    }
}

}  // namespace
