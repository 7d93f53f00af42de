/*
 * Recolours an image by swapping listed colours. The original's pixels are copied into a working
 * array, each old and new pair is applied to that array, and the result is written to the
 * recoloured texture. Awake fetches both textures and runs the lists set on the component; later
 * calls to colorReplace start again from the original texture's pixels.
 */
#include "client/appearance/color_replacer.h"

#include <spdlog/spdlog.h>

namespace {

// Both bounds are exclusive: with source 100 and tolerance 10, channels 91 to 109 match and 90 and
// 110 do not. A tolerance of 0 matches nothing, not even the same value.
bool Near(int source, int channel, int tolerance) {
    return source - tolerance < channel && channel < source + tolerance;
}

}  // namespace

void colorReplacer::Awake() {
    originalTexture2D = originalSprite ? originalSprite->texture : nullptr;
    recoloredTexture2D = recoloredSprite ? recoloredSprite->texture : nullptr;
    colorReplace(aryOldColors, aryNewColors);
}

bool colorReplacer::colorReplace(const std::vector<engine::Color32>& oldColors,
                                 const std::vector<engine::Color32>& newColors) {
    if (!originalTexture2D || !recoloredTexture2D) {
        spdlog::error("colorReplacer: texture null");
        return false;
    }
    const engine::Image& source = originalTexture2D->Pixels();
    const int width = source.width, height = source.height;
    aryPixels.resize(source.pixels.size());
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            // The rows are flipped: in an image 4 high, array row 0 comes from image row 3. The
            // final write flips them back.
            aryPixels[column + row * width] = source.At(column, height - 1 - row);
        }
    }
    if (newColors.size() != oldColors.size()) {
        spdlog::error(
            "aryOldColors and aryNewColors should be of equal length (parameter: "
            "aryOldColors and aryNewColors)");
        return false;
    }
    engine::Image& target = recoloredTexture2D->EditPixels();
    // Only the pixel counts must agree. A 4 by 2 original fits a 2 by 4 target, with the rows
    // wrapped anew: array entry 5 then lands in row 2, column 1, before the flip.
    if (target.width * target.height != width * height) {
        spdlog::error("colorReplacer: the recoloured texture has {} pixels, the original {}",
                      target.width * target.height, width * height);
        return false;
    }
    // Pairs apply one after the other over the whole image, so a pixel changed by one pair
    // is compared with the later ones in its new colour.
    for (size_t i = 0; i < oldColors.size(); ++i) {
        const engine::Color32 from = oldColors[i], to = newColors[i];
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                engine::Color32& p = aryPixels[column + row * width];
                if (Near(from.r, p.r, tolerance) && Near(from.g, p.g, tolerance) &&
                    Near(from.b, p.b, tolerance)) {
                    // Alpha is neither compared nor changed, so soft edges keep their
                    // transparency.
                    p.r = to.r;
                    p.g = to.g;
                    p.b = to.b;
                }
            }
        }
    }
    // The whole array goes into the recoloured texture, laid out row by row as it is.
    for (int i = 0; i < width * height; ++i) {
        int row = i / target.width, column = i % target.width;
        target.At(column, target.height - 1 - row) = aryPixels[static_cast<size_t>(i)];
    }
    recoloredTexture2D->Apply();
    return true;
}
