// The skyfray program refuses, with a plain message and a non-zero exit, what would
// otherwise run wrong or silently lose something.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/image.h"
#include "read_only_folder.h"
#include "support/run_command.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// The options were accepted, but the run could not do what was asked.
constexpr int kExitFailure = 1;
// Kept apart from 1 so that a refused command line can be told from a run that failed.
constexpr int kExitBadOption = 2;

// Runs the client binary as a child process with its files in a folder of the test's own. SetUp
// makes the folder, Run and Headless build the command and leave the status in exitCode, and
// TearDown deletes the folder. A test has to look at exitCode before it starts the next run, which
// overwrites it.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side apart, and the test name does
        // the same for tests within one process.
        dir = fs::temp_directory_path() /
              ("skyfray-program-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same id may have left behind; a path that does
        // not exist is no error for remove_all.
        fs::remove_all(dir);
        for (const char* sub : {"data", "state", "config"}) {
            fs::create_directories(dir / "xdg" / sub);
        }
    }
    void TearDown() override { fs::remove_all(dir); }

    // The program with folders of its own, never the user's; `prefix` goes before it
    // (environment changes, a wrapper).
    std::string Run(const std::string& arguments, const std::string& prefix = "") {
        const fs::path xdg = dir / "xdg";
        // The prefix stands between env's assignments and the binary. It can therefore add
        // assignments, or name a wrapper such as xvfb-run, which env starts with the rest of the
        // line as its arguments.
        std::string command = "env XDG_DATA_HOME=" + (xdg / "data").string() +
                              " XDG_STATE_HOME=" + (xdg / "state").string() +
                              " XDG_CONFIG_HOME=" + (xdg / "config").string() + " " + prefix + " " +
                              SKYFRAY_CLIENT_BINARY + " " + arguments;
        return testsupport::RunCommand(command, exitCode);
    }
    // The caller's arguments come last, so a case can give an option a second time: "--fixed-dt 0"
    // follows the 0.02 set here and must still be refused. Tests that need another --data-dir call
    // Run instead.
    std::string Headless(const std::string& arguments) {
        return Run("--headless --fixed-dt 0.02 --data-dir " + (dir / "progress").string() + " " +
                   arguments);
    }

    fs::path dir;
    // Status of the latest run, filled in by RunCommand; -1 until the first one.
    int exitCode = -1;
};

TEST_F(ProgramTest, BadNumbersAreRefusedPlainlyBeforeAnythingRuns) {
    struct Case {
        const char* arguments;
        const char* message;
    };
    // 99999999999 is all digits but too large for a 32-bit integer. In 1920x100 the width is in
    // range and the height is under 320. Frame 11 is a valid number by itself and fails because
    // the run ends at frame 10.
    const Case cases[] = {
        {"--frames -1", "--frames: expected a whole number of 0 or more, got \"-1\""},
        {"--frames 1.5", "--frames: expected a whole number of 0 or more, got \"1.5\""},
        {"--frames 99999999999", "expected a whole number of 0 or more"},
        {"--frames ten", "expected a whole number of 0 or more, got \"ten\""},
        {"--screenshot-frame 0", "--screenshot-frame: expected a whole number of 1 or more"},
        {"--fixed-dt 0", "--fixed-dt: expected a number of seconds above 0, got \"0\""},
        {"--size 1920x100", "--size: expected WIDTHxHEIGHT (each from 320 to 7680)"},
        {"--size 1920", "got \"1920\""},
        {"--web 127.0.0.1", "'127.0.0.1' is not HOST:PORT"},
        {"--web 127.0.0.1:0", "'0' is not a port from 1 to 65535"},
        {"--frames 10 --screenshot shot.png --screenshot-frame 11",
         "--screenshot-frame 11 comes after the last frame (--frames 10)"},
    };
    for (const Case& c : cases) {
        std::string out = Headless(c.arguments);
        EXPECT_EQ(exitCode, kExitBadOption) << c.arguments << "\n" << out;
        EXPECT_THAT(out, HasSubstr(c.message)) << c.arguments;
        // This text in the output would mean that the game had started before the options were
        // judged.
        EXPECT_THAT(out, Not(HasSubstr("scene loaded"))) << c.arguments;
        // The limit leaves room for the message but not for a page of usage text.
        EXPECT_LT(out.size(), 200u) << c.arguments << "\n" << out;
    }
}

TEST_F(ProgramTest, TheSizeOptionSetsThePictureSize) {
    const fs::path shot = dir / "large.png";
    std::string out = Headless("--size 1920x1080 --frames 3 --screenshot " + shot.string() +
                               " --screenshot-frame 2");
    ASSERT_EQ(exitCode, 0) << out;
    // The size is taken from the file on disk, so the test sees the picture that was really drawn.
    const auto image = engine::LoadImageFile(shot);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 1920);
    EXPECT_EQ(image->height, 1080);
}

TEST_F(ProgramTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    // The parent folder does not exist, so opening the file fails whatever rights the user has.
    const fs::path shot = dir / "no-such-folder" / "shot.png";
    std::string out =
        Headless("--frames 5 --screenshot " + shot.string() + " --screenshot-frame 2");
    EXPECT_EQ(exitCode, kExitFailure) << out;
    EXPECT_THAT(out, HasSubstr("cannot write image " + shot.string()));
    EXPECT_FALSE(fs::exists(shot));

    // The same run with a folder that exists shows that the path alone made the first one fail.
    const fs::path written = dir / "shot.png";
    out = Headless("--frames 5 --screenshot " + written.string() + " --screenshot-frame 2");
    EXPECT_EQ(exitCode, 0) << out;
    EXPECT_THAT(out, HasSubstr("screenshot written: " + written.string()));
    EXPECT_TRUE(engine::LoadImageFile(written));
}

TEST_F(ProgramTest, WithoutADisplayAWindowRunSaysSoAndPointsAtHeadless) {
    // Headless would add the very option whose absence is tested. The variables are removed so
    // that SDL finds neither an X11 nor a Wayland display, nor a preset driver, on a developer's
    // desktop.
    std::string out =
        Run("--frames 3 --data-dir " + (dir / "progress").string(),
            "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR");
    EXPECT_EQ(exitCode, kExitFailure) << out;
    EXPECT_THAT(out, HasSubstr("no display to open a window on; run with --headless"));
    EXPECT_THAT(out, Not(HasSubstr("scene loaded")));
}

TEST_F(ProgramTest, AHeadlessRunRefusesADataFolderItCannotWrite) {
    fs::create_directories(dir / "read-only");
    // No user, root included, can create a folder below a regular file, so this case needs no
    // special rights.
    std::ofstream(dir / "plain-file") << "not a folder";
    testsupport::ReadOnlyFolder readOnly(dir / "read-only");
    struct Case {
        fs::path folder;
        const char* reason;
    };
    std::vector<Case> cases = {{dir / "plain-file" / "progress", "cannot create it"}};
    // Permission bits do not hold root back, so this case is added only when the folder reports
    // that it took effect. The plain-file case runs either way.
    if (readOnly.Effective()) cases.push_back({dir / "read-only", "cannot write in it"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.string());
        std::string out =
            Run("--headless --frames 3 --fixed-dt 0.02 --data-dir " + c.folder.string());
        EXPECT_EQ(exitCode, kExitFailure) << out;
        EXPECT_THAT(
            out, HasSubstr("Progress cannot be saved in " + c.folder.string() + ": " + c.reason));
        EXPECT_THAT(out, HasSubstr("Choose another folder with --data-dir"));
        // One clear line, not the stores' own complaints one after the other.
        EXPECT_THAT(out, Not(HasSubstr("[error]")));
        EXPECT_THAT(out, Not(HasSubstr("scene loaded")));
    }
}

// The banner lies over the top of every scene in the warning's dark red.
TEST_F(ProgramTest, AWindowRunWithAnUnwritableDataFolderShowsAWarningOnScreen) {
    // Holds an exit status, not a flag: "command -v" gives 0 when the shell finds the program.
    int found = -1;
    testsupport::RunCommand("command -v xvfb-run", found);
    if (found != 0) GTEST_SKIP() << "xvfb-run is not installed";
    std::ofstream(dir / "plain-file") << "not a folder";
    const fs::path shot = dir / "window.png";
    // The -a option makes xvfb-run look for a free display number, so that parallel tests do not
    // clash, and the dummy audio driver spares SDL the need for a sound device.
    std::string out =
        Run("--frames 6 --screenshot " + shot.string() + " --screenshot-frame 5 --data-dir " +
                (dir / "plain-file" / "progress").string(),
            "SDL_AUDIODRIVER=dummy xvfb-run -a");
    // Where the headless run refuses such a folder, the window run carries on and ends with 0,
    // having warned the player.
    ASSERT_EQ(exitCode, 0) << out;
    EXPECT_THAT(out, HasSubstr("Playing on; nothing of this session will be kept"));
    auto picture = engine::LoadImageFile(shot);
    ASSERT_TRUE(picture);
    int red = 0;
    // Row 2 is sampled at every eighth pixel. A picture 1280 wide gives 160 samples, of which more
    // than 144 must be dark red.
    for (int x = 0; x < picture->width; x += 8) {
        engine::Color32 p = picture->At(x, 2);
        if (p.r > 110 && p.g < 40 && p.b < 40) ++red;
    }
    EXPECT_GT(red, picture->width / 8 * 9 / 10) << "the top row is not the banner's";
}

// The display mode kept in prefs.json is applied as the game starts: full screen takes the
// whole desktop, whatever the window's own size.
TEST_F(ProgramTest, AWindowRunShowsTheDisplayModeKeptInThePreferences) {
    int found = -1;
    testsupport::RunCommand("command -v xvfb-run", found);
    if (found != 0) GTEST_SKIP() << "xvfb-run is not installed";
    struct Case {
        const char* mode;
        int width;
        int height;
    };
    // The virtual screen is larger than the window's 1280x720, so the picture's size tells the two
    // modes apart.
    for (Case c : {Case{"Fullscreen", 1600, 900}, Case{"Window", 1280, 720}}) {
        SCOPED_TRACE(c.mode);
        // A data folder for each mode keeps anything the first run saves out of the second.
        const fs::path data = dir / c.mode;
        fs::create_directories(data);
        std::ofstream(data / "prefs.json") << R"({"displayMode": ")" << c.mode << R"("})";
        const fs::path shot = dir / (std::string(c.mode) + ".png");
        // The inner quotes hand the screen setting to xvfb-run as one argument of -s: screen 0,
        // 1600 by 900 pixels, 24-bit colour.
        std::string out = Run("--frames 8 --screenshot " + shot.string() +
                                  " --screenshot-frame 6 --data-dir " + data.string(),
                              "SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1600x900x24'");
        ASSERT_EQ(exitCode, 0) << out;
        auto picture = engine::LoadImageFile(shot);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, c.width);
        EXPECT_EQ(picture->height, c.height);
    }
}

// The picture of a frame is the same whoever draws it: headless, a window drawn in software,
// and (but for a few edge pixels) a window drawn by the accelerated renderer.
TEST_F(ProgramTest, EveryRendererDrawsTheSamePicture) {
    int found = -1;
    testsupport::RunCommand("command -v xvfb-run", found);
    if (found != 0) GTEST_SKIP() << "xvfb-run is not installed";
    struct Way {
        const char* name;
        std::string prefix;
        std::string options;
        // Text the output must contain. Headless has none to look for, and an empty string is
        // found in any output; the plain window accepts whichever renderer the machine offers.
        const char* says;
    };
    const std::string data = " --data-dir " + (dir / "progress").string();
    const Way ways[] = {
        {"headless", "", "--headless" + data, ""},
        {"software", "SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software xvfb-run -a", data,
         "drawing in software"},
        {"window", "SDL_AUDIODRIVER=dummy xvfb-run -a", data, "drawing "},
    };
    std::vector<engine::Image> pictures;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        const fs::path shot = dir / (std::string(way.name) + ".png");
        // The fixed step and the same frame number bring the three runs to the same moment of the
        // game, so that a difference can be put down to the drawing.
        std::string out = Run(way.options + " --fixed-dt 0.02 --frames 12 --screenshot " +
                                  shot.string() + " --screenshot-frame 10",
                              way.prefix);
        ASSERT_EQ(exitCode, 0) << out;
        EXPECT_THAT(out, HasSubstr(way.says));
        auto picture = engine::LoadImageFile(shot);
        ASSERT_TRUE(picture);
        pictures.push_back(std::move(*picture));
    }
    ASSERT_EQ(pictures[0].pixels.size(), pictures[1].pixels.size());
    EXPECT_TRUE(pictures[0].pixels == pictures[1].pixels);
    // The loop reads both pictures with one index, so their sizes have to agree before it starts.
    ASSERT_EQ(pictures[0].pixels.size(), pictures[2].pixels.size());
    size_t alike = 0;
    for (size_t i = 0; i < pictures[0].pixels.size(); ++i) {
        const engine::Color32 a = pictures[0].pixels[i], b = pictures[2].pixels[i];
        // A pixel is alike when red, green and blue each differ by 8 at most; the result adds 1 or
        // 0 to the count.
        alike += std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8;
    }
    // Two pixels in a hundred may differ: at 1280x720, at least 903,168 of the 921,600 must be
    // alike.
    EXPECT_GE(alike, pictures[0].pixels.size() * 98 / 100);
}

}  // namespace
