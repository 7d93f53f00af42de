/*
 * Describes sprites as pixel rectangles within a texture, made from a whole texture or from a JSON
 * atlas description. LoadAtlas checks the description, loads the image beside it, then checks each
 * entry against the image's size. A bad entry rejects the whole atlas, so callers get all the
 * sprites or nothing.
 */
#include "engine/sprite.h"

#include <spdlog/spdlog.h>

#include <fstream>
#include <nlohmann/json.hpp>

namespace engine {

// Divides the pixel rectangle by the texture's size: x 64 and width 32 in a 256-pixel-wide texture
// give 0.25 and 0.125. Without a texture the divisor is 1, so pixel values pass through unchanged.
Rect Sprite::UvRect() const {
    float w = static_cast<float>(texture ? texture->Width() : 1);
    float h = static_cast<float>(texture ? texture->Height() : 1);
    return {static_cast<float>(x) / w, static_cast<float>(y) / h, static_cast<float>(width) / w,
            static_cast<float>(height) / h};
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit,
                                            std::string name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    // The texture must not be null, and its size has to be read before the pointer is moved away
    // below.
    sprite->width = texture->Width();
    sprite->height = texture->Height();
    sprite->pixelsPerUnit = pixelsPerUnit;
    sprite->texture = std::move(texture);
    return sprite;
}

std::optional<std::vector<std::shared_ptr<Sprite>>> LoadAtlas(
    const std::filesystem::path& descriptionFile) {
    const std::string where = descriptionFile.string();
    std::ifstream in(descriptionFile);
    if (!in) {
        spdlog::error("atlas {}: cannot open", where);
        return std::nullopt;
    }
    // With exceptions turned off, a syntax error gives a discarded value, which the next check
    // turns away.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("image") ||
        !doc["image"].is_string() || !doc.contains("sprites") || !doc["sprites"].is_array()) {
        spdlog::error("atlas {}: not an atlas description", where);
        return std::nullopt;
    }
    std::filesystem::path imageName = doc["image"].get<std::string>();
    // A bare name such as "a.png" equals its own filename(); "sub/a.png" and "../a.png" do not and
    // are refused.
    if (imageName.is_absolute() || imageName.filename() != imageName) {
        spdlog::error("atlas {}: the image must lie beside the description", where);
        return std::nullopt;
    }
    auto image = LoadImageFile(descriptionFile.parent_path() / imageName);
    if (!image) return std::nullopt;
    float ppu = doc.value("pixelsPerUnit", 100.0f);
    if (!(ppu > 0)) {
        spdlog::error("atlas {}: pixelsPerUnit must be positive", where);
        return std::nullopt;
    }
    auto texture = std::make_shared<Texture>(std::move(*image));
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (const auto& s : doc["sprites"]) {
        auto sprite = std::make_shared<Sprite>();
        // at() throws when a field is missing and get() when its type is wrong; only the pivot may
        // be left out, and then it is the centre.
        try {
            sprite->name = s.at("name").get<std::string>();
            sprite->x = s.at("x").get<int>();
            sprite->y = s.at("y").get<int>();
            sprite->width = s.at("w").get<int>();
            sprite->height = s.at("h").get<int>();
            sprite->pivotX = s.value("pivotX", 0.5f);
            sprite->pivotY = s.value("pivotY", 0.5f);
        } catch (const nlohmann::json::exception& e) {
            spdlog::error("atlas {}: bad sprite entry: {}", where, e.what());
            return std::nullopt;
        }
        // A sprite may end exactly on the edge: x 224 plus width 32 fits a 256-pixel-wide texture.
        if (sprite->x < 0 || sprite->y < 0 || sprite->width <= 0 || sprite->height <= 0 ||
            sprite->x + sprite->width > texture->Width() ||
            sprite->y + sprite->height > texture->Height()) {
            spdlog::error("atlas {}: sprite \"{}\" lies outside the image", where, sprite->name);
            return std::nullopt;
        }
        sprite->pixelsPerUnit = ppu;
        sprite->texture = texture;
        sprites.push_back(std::move(sprite));
    }
    return sprites;
}

}  // namespace engine
