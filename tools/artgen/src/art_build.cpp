/*
 * Loads the art descriptions, draws them into an in-memory ArtSet and writes that set to disk.
 * LoadDescriptions must succeed first, because drawing reads its skeleton, states and outfit.
 * DrawArt then gathers sprites into atlas groups and collects controllers alongside them, and
 * WriteArt packs the groups and lists the results in index.json. Parallel jobs write only to slots
 * picked by index, and the slots are merged on the calling thread, so output order does not depend
 * on thread timing.
 */
#include "artgen/art_build.h"

#include "artgen/fighter_art.h"
#include "artgen/parallel.h"

namespace artgen {

// Stops at the first failure and returns it. The skeleton must be read before the poses and the
// outfit, since both readers take it as an argument.
base::Result<Descriptions> LoadDescriptions(const std::filesystem::path& folder) {
    std::error_code error;
    // The error_code overload reports a filesystem failure as false instead of throwing, so it
    // ends in the same Error as a missing folder.
    if (!std::filesystem::is_directory(folder, error)) {
        return base::Error{"cannot open the art folder " + folder.string()};
    }
    Descriptions art;
    base::Result<Json> palette = base::ReadJsonFile(folder / "palette.json");
    if (!palette.Ok()) {
        return palette.Failure();
    }
    const auto colours = ReadDescription("palette", [&] {
        // Colours are resolved against the palette while it is being filled, so an entry can name
        // only one already added. nlohmann::json iterates keys in sorted order, not file order:
        // "blue" is added before "sky".
        for (const auto& [name, value] : Require(palette.Value(), "colors").items()) {
            art.palette.Add(name, ReadColor(value, art.palette));
        }
    });
    if (!colours.Ok()) {
        return colours.Failure();
    }
    base::Result<Json> skeleton = base::ReadJsonFile(folder / "skeleton.json");
    if (!skeleton.Ok()) {
        return skeleton.Failure();
    }
    base::Result<Skeleton> bones = Skeleton::FromJson(skeleton.Value());
    if (!bones.Ok()) {
        return bones.Failure();
    }
    art.skeleton = std::move(bones).Value();
    base::Result<Json> poses = base::ReadJsonFile(folder / "poses.json");
    if (!poses.Ok()) {
        return poses.Failure();
    }
    base::Result<std::vector<FighterState>> states = ReadFighterStates(poses.Value(), art.skeleton);
    if (!states.Ok()) {
        return states.Failure();
    }
    art.states = std::move(states).Value();
    base::Result<Json> outfit = base::ReadJsonFile(folder / "outfit.json");
    if (!outfit.Ok()) {
        return outfit.Failure();
    }
    base::Result<Outfit> styles = ReadOutfit(outfit.Value(), art.skeleton);
    if (!styles.Ok()) {
        return styles.Failure();
    }
    art.outfit = std::move(styles).Value();
    // These six stay as raw JSON at this point; only reading the file can fail here, not the
    // meaning of its entries.
    for (auto [file, target] : {std::pair{"techniques.json", &art.techniques},
                                {"effects.json", &art.effects},
                                {"maps.json", &art.maps},
                                {"ui.json", &art.ui},
                                {"sheet.json", &art.sheet},
                                {"sounds.json", &art.sounds}}) {
        base::Result<Json> json = base::ReadJsonFile(folder / file);
        if (!json.Ok()) {
            return json.Failure();
        }
        *target = std::move(json).Value();
    }
    return art;
}

namespace {

// Appends one controller per drawn layer to the set and returns the sprites. Only the drawing is
// parallel: the shared vectors are filled afterwards, in layer order, because push_back from
// several threads would race.
AtlasGroup DrawFighterGroup(const Descriptions& art, ArtSet& set, unsigned threads) {
    const auto& layers = art.outfit.layers;
    std::vector<std::vector<Sprite>> frames(layers.size());
    ParallelFor(layers.size(), threads,
                [&](size_t i) { frames[i] = DrawLayerFrames(art, layers[i]); });
    AtlasGroup group{"fighter", 256, {}};
    for (size_t i = 0; i < layers.size(); ++i) {
        set.controllers.push_back(LayerController(art, layers[i]));
        for (Sprite& sprite : frames[i]) {
            group.sprites.push_back(std::move(sprite));
        }
    }
    return group;
}

AtlasGroup DrawIconGroup(const Descriptions& art, unsigned threads) {
    const size_t styles = art.outfit.styles.size();
    const size_t layers = art.outfit.layers.size();
    std::vector<std::vector<Sprite>> parts(styles + layers);
    // One index range covers both kinds of job, styles first and then layers. With 3 styles and 5
    // layers there are 8 jobs, and i = 4 draws the previews of layer 1.
    ParallelFor(parts.size(), threads, [&](size_t i) {
        parts[i] = i < styles ? DrawOutfitIcons(art, i)
                              : DrawOutfitPreviews(art, art.outfit.layers[i - styles]);
    });
    AtlasGroup group{"icons", 256, {}};
    for (auto& list : parts) {
        for (Sprite& sprite : list) {
            group.sprites.push_back(std::move(sprite));
        }
    }
    return group;
}

}  // namespace

ArtSet DrawArt(const Descriptions& art, unsigned threads) {
    ArtSet set;
    set.atlases.push_back(DrawFighterGroup(art, set, threads));
    set.atlases.push_back(DrawIconGroup(art, threads));
    DrawTechniqueArt(art, set);
    DrawEffectArt(art, set);
    DrawMapArt(art, set);
    DrawUiArt(art, set);
    return set;
}

// A count of zero or less adds no sprites and returns an empty list. The names returned are the
// ones stored in the group, so a controller can refer to its frames by them.
std::vector<std::string> DrawClipFrames(AtlasGroup& group, const std::string& name, int frames,
                                        int size, Vec2 pivot,
                                        const std::function<void(cairo_t*, int frame)>& paint) {
    std::vector<std::string> names;
    for (int f = 0; f < frames; ++f) {
        Image image(size, size);
        {
            // The inner scope releases the cairo context before the image is moved into the
            // sprite.
            Painter painter(image);
            paint(*painter, f);
        }
        names.push_back(name + "/" + std::to_string(f));
        group.sprites.push_back(WholeSprite(names.back(), std::move(image), pivot));
    }
    return names;
}

void WriteArt(const ArtSet& set, const std::filesystem::path& folder, unsigned threads) {
    std::filesystem::create_directories(folder);
    std::vector<std::vector<std::string>> written(set.atlases.size());
    // Each job writes a different group, so group names must differ or their files would collide.
    // A failed job rethrows here, before index.json is written.
    ParallelFor(set.atlases.size(), threads,
                [&](size_t i) { written[i] = WriteAtlasGroup(set.atlases[i], folder); });
    Json controllers = Json::array();
    for (const Controller& controller : set.controllers) {
        WriteController(controller, folder);
        controllers.push_back(controller.name);
    }
    Json atlases = Json::array();
    for (const auto& files : written) {
        for (const std::string& file : files) {
            atlases.push_back(file);
        }
    }
    WriteJsonFile(folder / "index.json", Json{{"atlases", atlases}, {"controllers", controllers}});
}

}  // namespace artgen
