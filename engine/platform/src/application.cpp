/*
 * Opens the window, or none for a headless run, and drives the world's frame loop: pump events,
 * feed extra input, advance the world, draw, write due screenshots, present, sleep. The
 * constructor settles how pictures are made and the rest reads that from the Video: a renderer
 * means SDL draws, a window without one means software drawing into its surface, and neither means
 * drawing into memory. World settings are polled every frame, so a change takes effect at the next
 * one. A picture must go through BeginPicture, the presenter, the screenshots and EndPicture in
 * that order.
 */
#include "engine/application.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "engine/sdl_input.h"
#include "video.h"

namespace engine {
namespace {

// A steady clock, so that a change of the system time can neither stretch nor reverse a frame;
// only differences between two calls mean anything.
double NowSeconds() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

constexpr double kMinimisedFrameSeconds = 0.1;  // idle while nobody can see the window
constexpr float kLongestFrameSeconds = 0.25f;   // a stall is not replayed as one huge step

// Without a display SDL settles on a driver that shows nothing, and a window run would
// play unseen; that is only wanted when someone asks for it by name.
bool ShowsNothingUnasked(const char* driver) {
    if (!driver) return true;
    std::string_view name = driver;
    if (name != "offscreen" && name != "dummy") return false;
    // With SDL_VIDEODRIVER=dummy the dummy driver is accepted; with the variable unset, or naming
    // another driver, it is refused.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return !asked || SDL_strcasecmp(asked, driver) != 0;
}

}  // namespace

Application::Application(World& world, ApplicationOptions options)
    : world_(world), options_(std::move(options)), video_(std::make_unique<Video>()) {
    // Headless runs keep this size; window runs replace it below with the real size in pixels.
    world_.SetScreenSize({static_cast<float>(options_.width), static_cast<float>(options_.height)});
    if (options_.mode == WindowMode::Headless) return;  // drawn in software, into memory
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw std::runtime_error(std::string("cannot open a window (") + SDL_GetError() +
                                 "); run with --headless to play without one");
    }
    if (ShowsNothingUnasked(SDL_GetCurrentVideoDriver())) {
        // The destructor does not run when a constructor throws, so SDL is shut down here.
        SDL_Quit();
        throw std::runtime_error(
            "no display to open a window on; run with --headless to play without one");
    }
    video_->window = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                      SDL_WINDOWPOS_CENTERED, options_.width, options_.height,
                                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!video_->window) {
        throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    }
    // SDL's own name for asking for software drawing.
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    // When software is asked for, the renderer stays null, and that alone sends all later drawing
    // down the software path.
    if (!driver || SDL_strcasecmp(driver, "software") != 0) {
        video_->renderer = SDL_CreateRenderer(video_->window, -1, SDL_RENDERER_ACCELERATED);
    }
    int w = options_.width, h = options_.height;
    if (video_->renderer) {
        video_->textures = std::make_unique<TextureCache>(video_->renderer);
        // On a high-density display the output can hold more pixels than the window was asked for,
        // say 2560x1440 for 1280x720, and the world works in those pixels.
        SDL_GetRendererOutputSize(video_->renderer, &w, &h);
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(video_->renderer, &info) == 0) {
            spdlog::info("drawing with the {} renderer", info.name);
        }
    } else {
        if (driver) {
            spdlog::info("drawing in software");
        } else {
            spdlog::warn("no accelerated renderer ({}); drawing in software", SDL_GetError());
        }
        SDL_GetWindowSizeInPixels(video_->window, &w, &h);
    }
    world_.SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
    input_ = std::make_unique<SdlInput>(world_);
    SDL_StartTextInput();
}

Application::~Application() {
    // Dependants go first: input while SDL is still up, textures before the renderer that made
    // them, the renderer before its window, SDL last.
    input_.reset();
    video_->textures.reset();
    if (video_->renderer) SDL_DestroyRenderer(video_->renderer);
    if (video_->window) SDL_DestroyWindow(video_->window);
    if (options_.mode == WindowMode::Window) SDL_Quit();
}

int Application::Run() {
    double last = NowSeconds();
    // -1 differs from any count of 0 or more, so the first frame sets VSync even when it is off.
    // The window was created windowed, so only a fullscreen setting needs a call.
    int vSyncApplied = -1;
    DisplayMode displayApplied = DisplayMode::Window;
    for (int frame = 0; options_.frameLimit == 0 || frame < options_.frameLimit; ++frame) {
        double start = NowSeconds();
        PumpEvents();
        if (feedInput_) feedInput_();
        // A quit from the events or the feeder stops the run before another step; one raised
        // inside Frame is caught after drawing, so that frame is still shown and its screenshots
        // written.
        if (world_.QuitRequested()) break;
        if (video_->renderer && world_.Settings().vSyncCount != vSyncApplied) {
            vSyncApplied = world_.Settings().vSyncCount;
            SDL_RenderSetVSync(video_->renderer, vSyncApplied > 0 ? 1 : 0);
        }
        if (video_->window && world_.Settings().displayMode != displayApplied) {
            // Noted before the call, so a refused change is logged once and not tried again every
            // frame.
            displayApplied = world_.Settings().displayMode;
            // The desktop's own resolution: no mode switch, the picture is scaled to it.
            Uint32 flags =
                displayApplied == DisplayMode::Fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
            if (SDL_SetWindowFullscreen(video_->window, flags) != 0) {
                spdlog::warn("display mode not changed: {}", SDL_GetError());
            }
        }
        // A fixed step wins over the clock. Otherwise the step is the time between two frame
        // starts, capped: after a stall of 2 s the world advances 0.25 s.
        float dt = options_.fixedFrameSeconds.value_or(
            std::min(static_cast<float>(start - last), kLongestFrameSeconds));
        last = start;
        world_.Frame(dt);
        // Nobody sees a headless picture: it is drawn only for a screenshot.
        const bool screenshot =
            std::any_of(screenshots_.begin(), screenshots_.end(),
                        [&](const Screenshot& s) { return s.frame == frame + 1; });
        // When no picture can be begun, this frame's screenshots stay scheduled and count as
        // missed at the end of the run.
        if ((video_->window || screenshot) && BeginPicture()) {
            if (present_) present_();
            bool lost = false;
            for (const Screenshot& shot : screenshots_) {
                lost = lost || (frame + 1 == shot.frame && !WriteScreenshot(shot));
            }
            std::erase_if(screenshots_, [&](const Screenshot& s) { return s.frame == frame + 1; });
            // Comes after the screenshots, because presenting gives the picture up and nothing
            // could be read back from it.
            EndPicture();
            if (lost) return 1;
            if (video_->textures && frame % 60 == 0) video_->textures->Sweep();
        }
        if (world_.QuitRequested()) break;
        PaceFrame(start);
    }
    // What is left never had its picture drawn. Only the first is named, in the order of
    // scheduling.
    if (!screenshots_.empty()) {
        const Screenshot& missed = screenshots_.front();
        spdlog::error("screenshot {} not written: the run ended before frame {}",
                      missed.file.string(), missed.frame);
        return 1;
    }
    return 0;
}

void Application::PumpEvents() {
    if (!video_->window) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Only events that Feed turns down reach the switch.
        if (input_->Feed(e)) continue;
        switch (e.type) {
            case SDL_QUIT:
                world_.RequestQuit();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) minimised_ = true;
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) minimised_ = false;
                // Also sent when the program itself changes the size, as a switch to fullscreen
                // does. The size is asked for again because the event carries window units, not
                // pixels.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    int w = 0, h = 0;
                    if (video_->renderer) {
                        SDL_GetRendererOutputSize(video_->renderer, &w, &h);
                    } else {
                        SDL_GetWindowSizeInPixels(video_->window, &w, &h);
                    }
                    world_.SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
                }
                break;
            default:
                break;
        }
    }
}

void Application::PaceFrame(double frameStartSeconds) {
    // A headless run with a fixed step goes as fast as it can; with a window it is still paced, so
    // that it can be watched.
    if (options_.fixedFrameSeconds && options_.mode == WindowMode::Headless) return;
    double budget = minimised_ ? kMinimisedFrameSeconds : 0;
    int target = world_.Settings().targetFrameRate;
    if (!minimised_ && target > 0) budget = 1.0 / target;
    // The frame's own work counts against its budget: at 60 frames a second that is about 16.7 ms,
    // so 10 ms of work leaves 6.7 ms of sleep. With no target, or over budget, there is no sleep.
    double remaining = budget - (NowSeconds() - frameStartSeconds);
    if (remaining > 0) std::this_thread::sleep_for(std::chrono::duration<double>(remaining));
}

void ConfigureLogging(const std::string& level, const std::string& logFile) {
    std::vector<spdlog::sink_ptr> sinks;
    sinks.push_back(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    if (!logFile.empty()) {
        try {
            sinks.push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>(logFile));
        } catch (const spdlog::spdlog_ex& e) {
            // Goes to the logger installed before this call, as the new one is not built yet;
            // logging then carries on with stderr alone.
            spdlog::warn("cannot open log file {}: {}", logFile, e.what());
        }
    }
    auto logger = std::make_shared<spdlog::logger>("skyfray", sinks.begin(), sinks.end());
    logger->set_level(spdlog::level::from_str(level));
    // Lines of info and above are written out at once, so they survive a crash.
    logger->flush_on(spdlog::level::info);
    spdlog::set_default_logger(logger);
}

}  // namespace engine
