/*
 * Lays three images over a canvas: the game's background, a dark shade and the logo.
 */
#include "title_backdrop.h"

#include "client/records/configuracao_kavo.h"
#include "client/ui/ui_builder.h"
#include "engine/game_object.h"
#include "engine/sprite_library.h"
#include "engine/ui_image.h"
#include "engine/world.h"

namespace scenes {
namespace {

// A sprite of the game's art, or the colour alone when the art lacks it.
engine::UiImage& Picture(UiBuilder& b, engine::GameObject& o, const std::string& sprite) {
    auto& image = o.AddComponent<engine::UiImage>();
    // An empty name skips the lookup and leaves the image without a sprite.
    if (!sprite.empty()) image.sprite = engine::SpriteLibrary::Of(b.GetWorld()).Find(sprite);
    return image;
}

}  // namespace

void BuildTitleBackdrop(UiBuilder& b, engine::GameObject& canvas, const ConfiguracaoKavo& game,
                        engine::Vec2 logoCentre, float logoSize) {
    // Creation order is drawing order: the shade darkens the background but not the logo, which is
    // added after it.
    Picture(b, b.Filling("Background", canvas), game.gameBackground);
    b.Filling("Shade", canvas).AddComponent<engine::UiImage>().color = {0, 0, 0, 0.55f};
    engine::UiImage& logo =
        Picture(b, b.Box("Logo", canvas, logoCentre, {logoSize, logoSize}), game.gameLogo);
    // The logo's box is square, so a logo twice as wide as high at size 420 is drawn 420 by 210
    // and not stretched.
    logo.preserveAspect = true;
}

}  // namespace scenes
