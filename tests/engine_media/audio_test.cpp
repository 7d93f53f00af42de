/*
 * Checks audio playback state, clip lookup and device shutdown using short silent WAV files
 * generated on the spot. Sources keep their playing, mute and one-shot state even with no device
 * open, while the tests that need a device ask for SDL's dummy driver and are skipped if it cannot
 * open. The device, the listener volume and the resource roots are shared by all tests in the
 * process, so each test puts back what it changed. Clips have to be released before the device
 * closes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "engine/audio.h"
#include "engine/audio_clip.h"
#include "engine/audio_source.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "media_fixtures.h"
#include "stderr_log.h"

namespace engine {
namespace {

// A mono 16-bit WAV of silence lasting the given seconds.
void WriteWav(const std::filesystem::path& file, float seconds) {
    const uint32_t rate = 22050;
    // For 0.1 s this gives 2205 samples, and so 4410 bytes of data.
    const uint32_t samples = static_cast<uint32_t>(seconds * rate);
    const uint32_t bytes = samples * 2;
    std::ofstream out(file, std::ios::binary);
    // Both helpers copy the value's bytes as they lie in memory, which matches WAV's little-endian
    // fields only on a little-endian host.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36. With 4410 data bytes it is 4446.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    // Format 1 is uncompressed PCM; the second 1 is the channel count.
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    std::string silence(bytes, '\0');
    out.write(silence.data(), bytes);
}

TEST(AudioSource, KeepsItsStateWithoutADevice) {
    testing::ScratchFolder folder;
    WriteWav(folder.Path() / "menu.wav", 0.1f);
    WriteWav(folder.Path() / "jump.wav", 0.1f);
    ASSERT_FALSE(Audio::DeviceOpen());
    World world;
    auto& source = world.CreateObject("Sound").AddComponent<AudioSource>();
    source.clip = AudioClip::Load(folder.Path() / "menu.wav");
    ASSERT_TRUE(source.clip);
    EXPECT_EQ(AudioClip::Load(folder.Path() / "missing.wav"), nullptr);

    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.PlayingClip()->Name(), "menu");
    source.PlayOneShot(AudioClip::Load(folder.Path() / "jump.wav"));
    ASSERT_EQ(source.OneShots().size(), 1u);
    EXPECT_EQ(source.OneShots()[0]->Name(), "jump");
    EXPECT_TRUE(source.IsPlaying());  // the effect plays over the music
    source.SetMute(true);
    EXPECT_TRUE(source.Mute());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());

    // The volume is capped at 1, so asking for 3 yields 1. It ends at 1 again for the tests that
    // follow.
    Audio::SetListenerVolume(3);
    EXPECT_EQ(Audio::ListenerVolume(), 1);
    Audio::SetListenerVolume(0);
    EXPECT_EQ(Audio::ListenerVolume(), 0);
    Audio::SetListenerVolume(1);
}

TEST(AudioClip, FindFollowsTheResourceRoots) {
    testing::ScratchFolder first;
    testing::ScratchFolder second;
    // An output stream does not create missing folders, so these must exist before the WAV files
    // are written.
    std::filesystem::create_directories(first.Path() / "sound");
    std::filesystem::create_directories(second.Path() / "sound");
    WriteWav(second.Path() / "sound" / "hit.wav", 0.1f);
    WriteWav(first.Path() / "sound" / "menu.wav", 0.1f);
    WriteWav(second.Path() / "sound" / "menu.wav", 0.2f);

    World world;
    Resources::SetRoots({first.Path()});
    EXPECT_EQ(AudioClip::Find(world, "hit"), nullptr);
    const auto firstMenu = AudioClip::Find(world, "menu");
    ASSERT_TRUE(firstMenu);
    EXPECT_EQ(AudioClip::Find(world, "menu"), firstMenu);  // read once per file

    // A miss is not remembered, and the same name under other roots is the other file.
    Resources::SetRoots({second.Path()});
    EXPECT_TRUE(AudioClip::Find(world, "hit"));
    const auto secondMenu = AudioClip::Find(world, "menu");
    ASSERT_TRUE(secondMenu);
    EXPECT_NE(secondMenu, firstMenu);
    Resources::SetRoots({});
}

TEST(AudioSource, PlaysOnTheDummyDevice) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // SDL picks its driver while opening, so the environment variable has to be set before this
    // call.
    if (!Audio::Open(AudioOutput::Device)) GTEST_SKIP() << "no dummy audio driver";
    testing::ScratchFolder folder;
    WriteWav(folder.Path() / "loop.wav", 0.05f);
    {
        // The inner scope ends the world, and with it the source and its clip, before the device
        // is closed.
        World world;
        auto& source = world.CreateObject("Sound").AddComponent<AudioSource>();
        source.clip = AudioClip::Load(folder.Path() / "loop.wav");
        ASSERT_TRUE(source.clip && source.clip->Chunk());
        source.Play();
        EXPECT_TRUE(source.IsPlaying());
        source.SetMute(true);
        EXPECT_TRUE(source.IsPlaying());
        world.Destroy(source.GetGameObject());
        world.Frame(0.02f);
    }
    Audio::Close();
    EXPECT_FALSE(Audio::DeviceOpen());
}

// The mixer may close only once the clips decoded for it are gone; a world's cache keeps
// them until the world is cleared or destroyed.
using AudioClipDeathTest = StderrLogTest;

TEST_F(AudioClipDeathTest, TheDeviceClosesOnlyAfterTheWorldsThatKeepClips) {
    // In this style the child process starts the test binary afresh instead of only forking, which
    // matters once an open audio device may have threads running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!Audio::Open(AudioOutput::Device)) GTEST_SKIP() << "no dummy audio driver";
    testing::ScratchFolder folder;
    std::filesystem::create_directories(folder.Path() / "sound");
    WriteWav(folder.Path() / "sound" / "menu.wav", 0.05f);
    Resources::SetRoots({folder.Path()});
    World world;
    // No local variable holds the clip, so the world's cache is what keeps its chunk alive.
    ASSERT_TRUE(AudioClip::Find(world, "menu") && AudioClip::Find(world, "menu")->Chunk());
    // The death happens in a child process. Here the device stays open, so the same call can
    // succeed once the world is cleared.
    EXPECT_DEATH(Audio::Close(), "LiveChunks");
    world.Clear();
    Audio::Close();
    EXPECT_FALSE(Audio::DeviceOpen());
    Resources::SetRoots({});
}

}  // namespace
}  // namespace engine
