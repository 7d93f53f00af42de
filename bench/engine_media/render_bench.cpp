// Drawing a match picture in software, as a window without an accelerated renderer draws
// it: 10 fighters of 12 tinted sprite layers and an aura, half of them mirrored, with 40
// energy balls, 10 hit sparks and 2 beams, on 1280x720 pixels. Once with the authored art
// (idle frames of a full outfit), once with large synthetic layers, half transparent in
// narrow stripes, as the earlier figures were measured.
#include <benchmark/benchmark.h>

#include <array>

#include "engine/camera.h"
#include "engine/render_system.h"
#include "engine/software_renderer.h"
#include "engine/sprite_library.h"
#include "engine/sprite_renderer.h"
#include "engine/trail_renderer.h"
#include "engine/world.h"

namespace engine {
namespace {

constexpr int kFighters = 10;
// Sizes MatchArt::layers and the name list in AuthoredArt. Raising it without adding names there
// would leave null pointers at the end of that list, which idle would then turn into strings.
constexpr int kLayers = 12;
constexpr int kBalls = 40;
constexpr int kSparks = 10;
constexpr int kBeams = 2;

// Cuts a rectangle out of a shared texture without copying pixels. At 256 pixels per unit, a 120
// by 180 part is about 0.47 by 0.70 units.
std::shared_ptr<Sprite> Part(const std::shared_ptr<Texture>& texture, int x, int y, int w, int h) {
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = texture;
    sprite->x = x;
    sprite->y = y;
    sprite->width = w;
    sprite->height = h;
    sprite->pixelsPerUnit = 256;
    return sprite;
}

// Half of every layer is transparent, as trimmed fighter parts are about.
std::shared_ptr<Texture> Atlas() {
    Image image(1024, 1024, {200, 180, 160, 255});
    for (int y = 0; y < image.height; ++y) {
        // Bands of 8 rows alternate their start between x = 0 and x = 8, and each clears 8 pixels
        // of every 16, giving a checkerboard of 8 by 8 squares. Row 3 clears 0-7, 16-23 and so on;
        // row 10 clears 8-15, 24-31. The last write lands on x = 1023, so the width must stay a
        // multiple of 16 for At to remain in bounds.
        for (int x = (y / 8) % 2 * 8; x < image.width; x += 16) {
            for (int i = 0; i < 8; ++i) {
                image.At(x + i, y).a = 0;
            }
        }
    }
    return std::make_shared<Texture>(std::move(image));
}

// What BuildMatch needs, whichever source made it. The beam is a whole texture rather than a
// sprite, because TrailRenderer is given a texture.
struct MatchArt {
    std::shared_ptr<Sprite> aura;
    std::array<std::shared_ptr<Sprite>, kLayers> layers;
    std::shared_ptr<Sprite> ball;
    std::shared_ptr<Sprite> spark;
    std::shared_ptr<Texture> beam;
};

// Takes a world it does not use, and returns an optional that is always filled, to fit the
// function pointer DrawInSoftware expects.
std::optional<MatchArt> SyntheticArt(World&) {
    auto texture = Atlas();
    MatchArt art;
    art.aura = Part(texture, 512, 512, 240, 300);
    for (int l = 0; l < kLayers; ++l) {
        // Lays the layers out in a grid of 256 pixel cells, four to a row: layer 6 is cut at x =
        // 512, y = 256.
        art.layers[l] = Part(texture, (l % 4) * 256, (l / 4) * 256, 120, 180);
    }
    art.ball = Part(texture, 768, 768, 72, 72);
    art.spark = Part(texture, 640, 896, 100, 100);
    art.beam = texture;
    return art;
}

// None when the art has not been built.
std::optional<MatchArt> AuthoredArt(World& world) {
    SpriteLibrary& library = SpriteLibrary::Of(world);
    for (const char* atlas : {"fighter", "fighter_1", "techniques", "effects"}) {
        // One atlas that fails to load is enough to give up, and the benchmark is then skipped
        // with an error instead of timing a partial picture.
        if (!library.AddAtlas(std::string(SKYFRAY_ART_DIR) + "/" + atlas + ".atlas.json")) {
            return std::nullopt;
        }
    }
    MatchArt art;
    auto idle = [&](const char* layer) {
        // For "belt_basic" this looks up "outfit/belt_basic/I/0".
        return library.Find(std::string("outfit/") + layer + "/I/0");
    };
    art.aura = idle("aura_basic");
    // Listed from back to front: BuildMatch gives each layer a higher sorting order than the one
    // before, so reordering the names changes what covers what.
    const char* layers[kLayers] = {"hair_spiky_back", "body_human_far",  "cloth_gi_far",
                                   "body_human",      "pants_gi",        "boots_basic",
                                   "cloth_gi",        "belt_basic",      "body_human_face",
                                   "hair_spiky",      "body_human_near", "cloth_gi_near"};
    for (int l = 0; l < kLayers; ++l) {
        art.layers[l] = idle(layers[l]);
    }
    art.ball = library.Find("technique/ball_white/0");
    art.spark = library.Find("effect/hit/0");
    // Made here rather than taken from an atlas: plain white with alpha 200, so the beam still has
    // to be blended.
    art.beam = std::make_shared<Texture>(Image(128, 64, {255, 255, 255, 200}));
    return art;
}

// Fills the world with the whole match once, before timing. It also runs frames to grow the beams,
// so the world has advanced by 0.8 s when it returns.
void BuildMatch(World& world, const MatchArt& art) {
    auto& camera = world.CreateObject("Camera").AddComponent<Camera>();
    camera.orthographicSize = 2.5f;
    int order = 0;
    // Shares one running order across all calls, so the sequence of calls is the drawing order.
    // The first fighter takes 0 for its aura and 1 to 12 for its layers, the second starts at 13,
    // the balls take 130 to 169 and the sparks 170 to 179.
    auto add = [&](GameObject& object, const std::shared_ptr<Sprite>& sprite, Color color,
                   BlendMode blend) {
        auto& r = object.AddComponent<SpriteRenderer>();
        r.SetSprite(sprite);
        r.SetSortingOrder(order++);
        r.SetColor(color);
        r.SetBlend(blend);
    };
    for (int f = 0; f < kFighters; ++f) {
        GameObject& fighter = world.CreateObject("Fighter");
        fighter.GetTransform().SetPosition({-4.0f + 0.9f * static_cast<float>(f), 0, 0});
        // The mirroring is set on the fighter alone; aura and layers are its children and take it
        // from the parent transform.
        if (f % 2) fighter.GetTransform().SetLocalScale({-1, 1, 1});
        // The aura is about twice the figure, drawn behind it.
        add(world.CreateObject("Aura", &fighter.GetTransform()), art.aura, {0.4f, 0.7f, 1, 0.7f},
            BlendMode::Additive);
        for (int l = 0; l < kLayers; ++l) {
            add(world.CreateObject("Layer", &fighter.GetTransform()), art.layers[l],
                {1, 0.8f, 0.6f, 1}, BlendMode::Alpha);
        }
    }
    for (int b = 0; b < kBalls; ++b) {
        GameObject& ball = world.CreateObject("Ball");
        ball.GetTransform().SetPosition(
            {-4.5f + 0.22f * static_cast<float>(b), -1.5f + 0.07f * static_cast<float>(b), 0});
        add(ball, art.ball, {1, 1, 0.3f, 1}, BlendMode::Additive);
    }
    for (int s = 0; s < kSparks; ++s) {
        GameObject& spark = world.CreateObject("Spark");
        // Uses the same spacing as the fighters, so each spark sits over one of them, slightly
        // above its origin.
        spark.GetTransform().SetPosition({-4.0f + 0.9f * static_cast<float>(s), 0.2f, 0});
        add(spark, art.spark, {1, 1, 1, 1}, BlendMode::Alpha);
    }
    for (int b = 0; b < kBeams; ++b) {
        GameObject& beam = world.CreateObject("Beam");
        auto& trail = beam.AddComponent<TrailRenderer>();
        // Far longer than the 0.4 s of frames that each beam's loop runs, so the first points are
        // still there when the last are laid and the beam keeps its full length of 19 * 0.3 = 5.7
        // units.
        trail.time = 10;
        trail.startWidth = 0.3f;
        trail.endWidth = 0.3f;
        trail.texture = art.beam;
        trail.blend = BlendMode::Additive;
        for (int step = 0; step < 20; ++step) {
            beam.GetTransform().SetPosition(
                {-3.0f + 0.3f * static_cast<float>(step), 1.0f - 0.8f * static_cast<float>(b), 0});
            // A frame has to pass after each move, since the trail is built up from where the
            // object is as frames go by; moving it twenty times within one frame would not leave
            // the path.
            world.Frame(0.02f);
        }
    }
}

// Shared body of both benchmarks, which differ only in makeArt. The world exists before the art
// because AuthoredArt loads its atlases into that world's SpriteLibrary.
void DrawInSoftware(benchmark::State& state, std::optional<MatchArt> (*makeArt)(World&)) {
    World world;
    world.SetScreenSize({1280, 720});
    std::optional<MatchArt> art = makeArt(world);
    if (!art) {
        state.SkipWithError("the art is not built");
        // SkipWithError only marks the run and does not leave the function, so this return is what
        // keeps the empty art from being dereferenced below.
        return;
    }
    BuildMatch(world, *art);
    std::vector<uint8_t> pixels(1280 * 720 * 4);
    const PixelTarget target{pixels.data(), 1280, 720, 1280 * 4, PixelOrder::BGRA};
    SoftwareRenderer renderer;
    DrawList list;
    // The world is not stepped here, so every iteration draws the same picture and the time covers
    // only building the list, clearing and drawing.
    for (auto _ : state) {
        list.Clear();
        RenderSystem::Of(world).Build(list, world.ScreenSize());
        renderer.Clear(target, {0, 0, 0, 255});
        renderer.Draw(target, list);
        // Makes the compiler treat the pixels as used, so the drawing cannot be dropped as having
        // no effect.
        benchmark::DoNotOptimize(pixels.data());
    }
}

void BM_DrawAMatchOfAuthoredFightersInSoftware(benchmark::State& state) {
    DrawInSoftware(state, AuthoredArt);
}
BENCHMARK(BM_DrawAMatchOfAuthoredFightersInSoftware)->Unit(benchmark::kMillisecond);

void BM_DrawAMatchOfSyntheticFightersInSoftware(benchmark::State& state) {
    DrawInSoftware(state, SyntheticArt);
}
BENCHMARK(BM_DrawAMatchOfSyntheticFightersInSoftware)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine
