/*
 * Tests the language choice of IdiomaConfig and the playback of SoundManager on real engine
 * objects. The language tests build a Scene in a World that is given a DataFolder's storage; Scene
 * fills the component's lists and runs the first frame, after which a stored choice shows in the
 * label. Two worlds on one DataFolder act as two scenes in a row. The sound test needs no storage
 * and reads the state of a single AudioSource after each call.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "client/ui/idioma_config.h"
#include "client/ui/sound_manager.h"
#include "engine/audio.h"
#include "engine/storage.h"
#include "engine/world.h"

namespace {

class DataFolder {
public:
    // Clears the folder before Storage gets its path, so no language choice from an earlier run is
    // found.
    DataFolder()
        : path_(std::filesystem::temp_directory_path() /
                ("skyfray-client-media-" + std::to_string(::getpid()))),
          storage_((std::filesystem::remove_all(path_), path_)) {}
    ~DataFolder() { std::filesystem::remove_all(path_); }
    engine::Storage& Storage() { return storage_; }

private:
    std::filesystem::path path_;
    engine::Storage storage_;
};

// A scene with one label and its texts in the three languages.
struct Scene {
    // The lists must be full before the frame at the end: with a stored choice of 2, that frame
    // turns "authored" into "Jugar".
    explicit Scene(engine::World& world) {
        engine::GameObject& root = world.CreateObject("Scene");
        label = &world.CreateObject("Label", &root.GetTransform()).AddComponent<engine::Text>();
        label->SetText("authored");
        config = &root.AddComponent<IdiomaConfig>();
        // The texts stand in the order of the language numbers: 0 English, 1 Portuguese, 2
        // Spanish.
        config->traducao.push_back(
            {"play", {engine::HandleOf(*label)}, {"Play", "Jogar", "Jugar"}});
        config->traducaoFeedback.push_back(
            {"kill", {"{0} defeated {1}", "{0} derrotou {1}", "{0} derrotó {1}"}});
        world.Frame(0.02f);
    }
    engine::Text* label;
    IdiomaConfig* config;
};

TEST(IdiomaConfig, WithoutAChoiceLabelsKeepTheirTextsAndEnglishIsUsed) {
    DataFolder data;
    engine::World world;
    world.Provide(data.Storage());
    Scene scene(world);
    EXPECT_EQ(scene.label->GetText(), "authored");
    // Language 0 is reported without a choice, yet the label above was not changed to "Play".
    EXPECT_EQ(scene.config->GetIdioma(), 0);
    EXPECT_EQ(scene.config->GetTranslate(0), "Play");
    EXPECT_EQ(scene.config->GetTranslateFeedback(0), "{0} defeated {1}");
    // The list has one entry, so index 5 is out of range and gives an empty text.
    EXPECT_EQ(scene.config->GetTranslate(5), "");
}

TEST(IdiomaConfig, AChoiceRelabelsAtOnceAndTheNextSceneStartsInIt) {
    DataFolder data;
    {
        engine::World world;
        world.Provide(data.Storage());
        Scene scene(world);
        scene.config->Traduzir(static_cast<int>(2));
        EXPECT_EQ(scene.label->GetText(), "Jugar");
        EXPECT_EQ(data.Storage().Plain().GetInt("Idioma"), 2);
        EXPECT_EQ(scene.config->GetTranslate(0), "Play");  // composed texts wait for the next scene
    }
    // A new world on the same storage: the choice can reach it only through the saved "Idioma"
    // value.
    engine::World world;
    world.Provide(data.Storage());
    Scene next(world);
    EXPECT_EQ(next.label->GetText(), "Jugar");
    EXPECT_EQ(next.config->GetTranslateFeedback(0), "{0} derrotó {1}");
}

TEST(SoundManager, OneSourcePlaysMusicAndEffectsAndMutesBoth) {
    engine::World world;
    engine::GameObject& hub = world.CreateObject("Sound");
    auto& source = hub.AddComponent<engine::AudioSource>();
    auto& sound = hub.AddComponent<SoundManager>();
    sound.audioSourceLoop = engine::HandleOf(source);
    sound.menuSound = std::make_shared<engine::AudioClip>("menu");
    sound.battleSound = std::make_shared<engine::AudioClip>("battle");
    // Eight clips, because the button sound is clip 6 and the ki blast clip 7.
    for (int i = 0; i < 8; ++i) {
        sound.audioClips.push_back(std::make_shared<engine::AudioClip>("fx" + std::to_string(i)));
    }

    sound.SetMenuSound();
    EXPECT_EQ(source.PlayingClip()->Name(), "menu");
    sound.SetBattleSound();
    EXPECT_EQ(source.PlayingClip()->Name(), "battle");
    EXPECT_TRUE(source.IsPlaying());
    sound.PlayButtonSound();
    sound.PlayKiBlastSound();
    sound.PlaySound(3);
    // Past the end of the eight clips, so it plays nothing: four calls leave three one-shots.
    sound.PlaySound(42);
    ASSERT_EQ(source.OneShots().size(), 3u);
    EXPECT_EQ(source.OneShots()[0]->Name(), "fx6");
    EXPECT_EQ(source.OneShots()[1]->Name(), "fx7");
    // Effects play over the music without replacing its clip.
    EXPECT_EQ(source.PlayingClip()->Name(), "battle");

    sound.PlayStopSoundEffects(true);
    EXPECT_TRUE(source.Mute());  // the music goes quiet with the effects
    // Either switch acts on the mute of the one shared source, so turning the music on brings the
    // effects back too.
    sound.PlayStopMusic(false);
    EXPECT_FALSE(source.Mute());
    // The argument works against the name: false sets the listener volume to 0 and true sets it to
    // 1.
    sound.IsMuteSound(false);
    EXPECT_EQ(engine::Audio::ListenerVolume(), 0);
    sound.IsMuteSound(true);
    EXPECT_EQ(engine::Audio::ListenerVolume(), 1);
}

}  // namespace
