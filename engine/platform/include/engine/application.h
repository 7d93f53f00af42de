// Runs a world's frame loop on the main thread: in an SDL window, or headless with no
// window and no audio device (tests, bots, CI).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "engine/image.h"
#include "engine/world.h"

struct SDL_Texture;

namespace engine {

class SdlInput;

enum class WindowMode { Window, Headless };

struct ApplicationOptions {
    std::string title = "Skyfray";
    WindowMode mode = WindowMode::Window;
    int width = 1280;
    int height = 720;
    int frameLimit = 0;                      // exit after this many frames; 0 = run until quit
    std::optional<float> fixedFrameSeconds;  // every frame lasts exactly this long
};

class Application {
public:
    // A window run without a display throws (std::runtime_error) rather than play unseen.
    Application(World& world, ApplicationOptions options);
    Application(const Application&) = delete;
    ~Application();

    // Runs until the window closes, the world asks to quit, or the frame limit is met.
    // Returns the process exit code: 0, or 1 when a scheduled screenshot was not written
    // (the run stops at once when writing it fails).
    int Run();

    // Called once per frame after the world's frame, before the picture is presented.
    // The renderer modules draw through this.
    void SetPresenter(std::function<void()> present) { present_ = std::move(present); }

    // Called between frames, after the window's own events, to feed more input into the
    // world (an input script).
    void SetInputFeeder(std::function<void()> feed) { feedInput_ = std::move(feed); }

    // Draws a list into the picture being built; presenters call it.
    void Draw(const DrawList& list);
    // Writes the picture of that frame (1 = the first) to a PNG file, with or without a
    // window; the result is logged. Several may be scheduled, for one frame or many.
    void ScheduleScreenshot(std::filesystem::path file, int frame);
    // The picture drawn so far in this frame; empty outside a drawn frame.
    Image CaptureFrame();

private:
    // The window, the accelerated renderer or the software one and its picture; opaque
    // outside the SDL modules.
    struct Video;

    void PumpEvents();
    void PaceFrame(double frameStartSeconds);
    // A cleared picture to draw into; false (logged) when there is nowhere to draw.
    bool BeginPicture();
    // Shows the picture in the window.
    void EndPicture();
    void DrawQuads(const DrawList& list, const DrawCommand& command, SDL_Texture* texture);
    // indices `firstIndex` to `firstIndex + indexCount` of the command.
    void DrawTriangles(const DrawList& list, const DrawCommand& command, SDL_Texture* texture,
                       uint32_t firstIndex, uint32_t indexCount);
    struct Screenshot {
        std::filesystem::path file;
        int frame = 0;
    };
    bool WriteScreenshot(const Screenshot& shot);

    World& world_;
    ApplicationOptions options_;
    std::unique_ptr<Video> video_;
    std::unique_ptr<SdlInput> input_;  // window runs only
    std::function<void()> present_;
    std::function<void()> feedInput_;
    bool minimised_ = false;
    std::vector<Screenshot> screenshots_;
};

// Sets the default logger: stderr, and the file when one is given.
// Level names as spdlog's: trace, debug, info, warn, error, critical, off.
void ConfigureLogging(const std::string& level, const std::string& logFile = {});

}  // namespace engine
