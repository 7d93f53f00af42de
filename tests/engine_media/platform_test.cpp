/*
 * Checks two things that lean on the system: text drawn through FontLibrary, and web addresses
 * handed to the desktop by OpenUrl. The font tests compare rendered images with the measured sizes
 * and let worlds begin and end around each other. The address test puts its own xdg-open first on
 * PATH and reads back what that script was given.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/font.h"
#include "engine/open_url.h"
#include "engine/world.h"
#include "media_fixtures.h"

namespace engine {
namespace {

TEST(Font, DrawsWhiteCoverageAndMeasuresIt) {
    World world;
    FontLibrary& fonts = FontLibrary::Of(world);
    ASSERT_TRUE(fonts.Available());
    auto image = fonts.Render("Consent", 20);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->height, fonts.LineHeight(20));
    EXPECT_NEAR(image->width, fonts.Width("Consent", 20), 2);
    int covered = 0;
    for (Color32 p : image->pixels) {
        if (p.a > 128) {
            ++covered;
            EXPECT_EQ(p.r, 255);
        }
    }
    EXPECT_GT(covered, 50);
    EXPECT_GT(fonts.Width("Consent", 40), fonts.Width("Consent", 20));
    // Empty text gives no image rather than one of zero width.
    EXPECT_FALSE(fonts.Render("", 20));
}

// SDL_ttf is started and stopped by each world's fonts; one world ending must not close
// the fonts of another.
TEST(Font, EachWorldKeepsItsFontsOpenUntilItEnds) {
    World kept;
    ASSERT_TRUE(FontLibrary::Of(kept).Available());
    {
        World ended;
        ASSERT_TRUE(FontLibrary::Of(ended).Render("Skyfray", 18));
    }
    auto image = FontLibrary::Of(kept).Render("Skyfray", 18);
    ASSERT_TRUE(image);
    EXPECT_GT(image->width, 0);
    // Clearing the world must leave it able to open its fonts again on the next request.
    kept.Clear();
    EXPECT_TRUE(FontLibrary::Of(kept).Render("Skyfray", 18));
}

// A stand-in xdg-open on PATH that writes each argument it gets on a line of its own.
TEST(OpenUrl, PassesTheAddressAsOneArgumentWithoutAShell) {
    testing::ScratchFolder folder;
    auto log = folder.Path() / "args.txt";
    auto script = folder.Path() / "xdg-open";
    testing::WriteText(
        script, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> '" + log.string() + "'; done\n");
    ::chmod(script.c_str(), 0755);
    // Copied into a string because the setenv below may invalidate the pointer that getenv
    // returned.
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (folder.Path().string() + ":" + oldPath).c_str(), 1);

    // Full of characters a shell would act on. Had one been involved, the address would arrive
    // changed or split over several lines.
    const std::string url = "https://example.com/privacy?a=1&b=$(uname);x|cat'\"`id`";
    EXPECT_TRUE(OpenUrl(url));
    EXPECT_FALSE(OpenUrl("file:///etc/passwd"));
    EXPECT_FALSE(OpenUrl("--help"));
    EXPECT_FALSE(OpenUrl("https://example.com/a b"));

    std::string all;
    // The script may still be running when OpenUrl returns, so its file is polled for up to 200
    // times 10 ms, two seconds. Reading up to a zero byte takes in the whole file, line breaks
    // included.
    for (int i = 0; i < 200 && all.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(log);
        std::getline(in, all, '\0');
    }
    ::setenv("PATH", oldPath.c_str(), 1);
    EXPECT_EQ(all, url + "\n");
}

}  // namespace
}  // namespace engine
