// Runs a world's frame loop on the main thread: in an SDL window, or headless with no
// window and no audio device (tests, bots, CI).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/draw_list.h"
#include "engine/image.h"
#include "engine/world.h"

struct SDL_Texture;

namespace engine {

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
    Application(World& world, ApplicationOptions options);
    Application(const Application&) = delete;
    ~Application();

    // Runs until the window closes, the world asks to quit, or the frame limit is met.
    // Returns the process exit code.
    int Run();

    // Called once per frame after the world's frame, before the picture is presented.
    // The renderer modules draw through this.
    void SetPresenter(std::function<void()> present) { present_ = std::move(present); }

    // Draws a list into the picture being built; presenters call it.
    void Draw(const DrawList& list);
    // Writes the picture of that frame (1 = the first) to a PNG file, with or without a
    // window; the result is logged.
    void ScheduleScreenshot(std::filesystem::path file, int frame);
    // The picture drawn so far in this frame; empty without a renderer.
    Image CaptureFrame();

private:
    // The SDL renderer, window and offscreen surface; opaque outside the SDL modules.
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

    World& world_;
    ApplicationOptions options_;
    std::unique_ptr<Video> video_;
    std::function<void()> present_;
    bool minimised_ = false;
    std::filesystem::path screenshotFile_;
    int screenshotFrame_ = 0;
};

// Sets the default logger: stderr, and the file when one is given.
// Level names as spdlog's: trace, debug, info, warn, error, critical, off.
void ConfigureLogging(const std::string& level, const std::string& logFile = {});

}  // namespace engine
