// The whole art build (descriptions to written atlases, controllers and sounds); the target is
// under 20 s on two cores, so the figure that counts is the two-thread one.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "artgen/art_build.h"
#include "artgen/sound_build.h"

namespace {

void WholeArtBuild(benchmark::State& state) {
    const unsigned threads = static_cast<unsigned>(state.range(0));
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / "skyfray-artgen-bench";
    for (auto _ : state) {
        const auto art = artgen::LoadDescriptions(SKYFRAY_ART_SOURCE);
        if (!art.Ok()) {
            state.SkipWithError(art.Reason().c_str());
            return;
        }
        artgen::WriteArt(artgen::DrawArt(art.Value(), threads), out / "art", threads);
        artgen::WriteSounds(art.Value(), out / "sound");
    }
    std::filesystem::remove_all(out);
}

BENCHMARK(WholeArtBuild)->Arg(1)->Arg(2)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
