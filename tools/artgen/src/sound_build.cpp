/*
 * Renders the described effects and music to WAV files in one folder and writes an index of their
 * names, files and lengths.
 */
#include "artgen/sound_build.h"

#include <stdexcept>

#include "artgen/synth.h"

namespace artgen {

void WriteSounds(const Descriptions& art, const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    const int rate = art.sounds.value("sampleRate", 22050);
    Json index = Json::array();
    // Takes the samples by value because Normalize changes them in place. A failed write throws
    // before the entry is added, and the index is written last, so it lists sounds that WriteWav
    // reported as written.
    auto write = [&](const Json& entry, Samples samples, float peak) {
        const std::string name = Require(entry, "name").get<std::string>();
        Normalize(samples, peak);
        if (!WriteWav(folder / (name + ".wav"), samples, rate)) {
            throw std::runtime_error("cannot write " + (folder / (name + ".wav")).string());
        }
        index.push_back({{"name", name},
                         {"file", name + ".wav"},
                         {"seconds", static_cast<double>(samples.size()) / rate}});
    };
    for (const Json& effect : Require(art.sounds, "effects")) {
        write(effect, RenderEffect(effect, rate), 0.9f);
    }
    for (const Json& music : Require(art.sounds, "music")) {
        write(music, RenderMusic(music, rate), ReadFloat(music, "volume", 0.8f));
    }
    WriteJsonFile(folder / "index.json", Json{{"sounds", index}});
}

}  // namespace artgen
