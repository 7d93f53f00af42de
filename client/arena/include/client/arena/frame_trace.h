// `--trace FILE`: one JSON line per frame with the scene and the state of every fighter in it,
// for tests, demos and bug reports (fields in docs/trace.md). Nothing runs without it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>

namespace engine {
class World;
}

class FrameTrace {
public:
    // Writes at the end of every frame of the world from now on; a file that cannot be
    // opened is logged and nothing is written.
    FrameTrace(engine::World& world, const std::filesystem::path& file);
    FrameTrace(const FrameTrace&) = delete;
    ~FrameTrace();

    bool IsOpen() const { return out.is_open(); }
    // The line of the frame that has just ended; the arena's new log and chat lines count as
    // written.
    std::string Line();

private:
    void Write();

    engine::World& world;
    std::ofstream out;
    long frame = 0;
    int hook = 0;
    // The arena log and chat lines written so far.
    std::size_t logLinesSeen = 0;
    std::size_t chatLinesSeen = 0;
};
