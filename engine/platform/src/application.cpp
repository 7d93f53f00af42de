#include "engine/application.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <thread>

#include "key_map.h"
#include "video.h"

namespace engine {
namespace {

double NowSeconds() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

constexpr double kMinimisedFrameSeconds = 0.1;  // idle while nobody can see the window
constexpr float kLongestFrameSeconds = 0.25f;   // a stall is not replayed as one huge step

}  // namespace

Application::Application(World& world, ApplicationOptions options)
    : world_(world), options_(std::move(options)), video_(std::make_unique<Video>()) {
    world_.SetScreenSize({static_cast<float>(options_.width), static_cast<float>(options_.height)});
    if (options_.mode == WindowMode::Headless) return;  // drawn in software, into memory
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw std::runtime_error(std::string("cannot open a window (try --headless): ") +
                                 SDL_GetError());
    }
    video_->window = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                      SDL_WINDOWPOS_CENTERED, options_.width, options_.height,
                                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!video_->window) {
        throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    }
    // SDL's own name for asking for software drawing.
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (!driver || SDL_strcasecmp(driver, "software") != 0)
        video_->renderer = SDL_CreateRenderer(video_->window, -1, SDL_RENDERER_ACCELERATED);
    int w = options_.width, h = options_.height;
    if (video_->renderer) {
        video_->textures = std::make_unique<TextureCache>(video_->renderer);
        SDL_GetRendererOutputSize(video_->renderer, &w, &h);
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(video_->renderer, &info) == 0)
            spdlog::info("drawing with the {} renderer", info.name);
    } else {
        if (driver) {
            spdlog::info("drawing in software");
        } else {
            spdlog::warn("no accelerated renderer ({}); drawing in software", SDL_GetError());
        }
        SDL_GetWindowSizeInPixels(video_->window, &w, &h);
    }
    world_.SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
    SDL_StartTextInput();
}

Application::~Application() {
    video_->textures.reset();
    if (video_->renderer) SDL_DestroyRenderer(video_->renderer);
    if (video_->window) SDL_DestroyWindow(video_->window);
    if (options_.mode == WindowMode::Window) SDL_Quit();
}

int Application::Run() {
    double last = NowSeconds();
    int vSyncApplied = -1;
    for (int frame = 0; options_.frameLimit == 0 || frame < options_.frameLimit; ++frame) {
        double start = NowSeconds();
        PumpEvents();
        if (world_.QuitRequested()) break;
        if (video_->renderer && world_.Settings().vSyncCount != vSyncApplied) {
            vSyncApplied = world_.Settings().vSyncCount;
            SDL_RenderSetVSync(video_->renderer, vSyncApplied > 0 ? 1 : 0);
        }
        float dt = options_.fixedFrameSeconds.value_or(
            std::min(static_cast<float>(start - last), kLongestFrameSeconds));
        last = start;
        world_.Frame(dt);
        // Nobody sees a headless picture: it is drawn only for a screenshot.
        const bool screenshot = frame + 1 == screenshotFrame_;
        if ((video_->window || screenshot) && BeginPicture()) {
            if (present_) present_();
            if (screenshot) {
                bool ok = SavePng(CaptureFrame(), screenshotFile_);
                if (ok) spdlog::info("screenshot written: {}", screenshotFile_.string());
            }
            EndPicture();
            if (video_->textures && frame % 60 == 0) video_->textures->Sweep();
        }
        if (world_.QuitRequested()) break;
        PaceFrame(start);
    }
    return 0;
}

void Application::PumpEvents() {
    if (!video_->window) return;
    Input& input = world_.GetInput();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                world_.RequestQuit();
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (!e.key.repeat)
                    input.SetKey(KeyFromScancode(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
                break;
            case SDL_TEXTINPUT:
                input.AppendText(e.text.text);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) {
                    input.SetPointer(
                        0, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)},
                        (e.motion.state & SDL_BUTTON_LMASK) != 0);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                    input.SetPointer(
                        0, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)},
                        e.type == SDL_MOUSEBUTTONDOWN);
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                Vec2 size = world_.ScreenSize();
                Vec2 p{e.tfinger.x * size.x, e.tfinger.y * size.y};
                int id = 1 + static_cast<int>(e.tfinger.fingerId % 1000);
                if (e.type == SDL_FINGERUP) {
                    input.SetPointer(id, p, false);
                    input.ReleasePointer(id);
                } else {
                    input.SetPointer(id, p, true);
                }
                break;
            }
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) minimised_ = true;
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) minimised_ = false;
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
    if (options_.fixedFrameSeconds && options_.mode == WindowMode::Headless) return;
    double budget = minimised_ ? kMinimisedFrameSeconds : 0;
    int target = world_.Settings().targetFrameRate;
    if (!minimised_ && target > 0) budget = 1.0 / target;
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
            spdlog::warn("cannot open log file {}: {}", logFile, e.what());
        }
    }
    auto logger = std::make_shared<spdlog::logger>("skyfray", sinks.begin(), sinks.end());
    logger->set_level(spdlog::level::from_str(level));
    logger->flush_on(spdlog::level::info);
    spdlog::set_default_logger(logger);
}

}  // namespace engine
