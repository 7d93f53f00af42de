/*
 * Composes player names and chat lines as rich text. Names are drawn by the hub's SocialManager;
 * without one they are only escaped and lose colour, tag and team. ChatLine escapes the message
 * itself in either case.
 */
#include "name_markup.h"

#include "client/frame/static_components.h"
#include "client/web/social_manager.h"
#include "engine/rich_text.h"

std::string NameMarkup(std::string_view name, std::string_view tag, int colorId,
                       std::string_view team) {
    StaticComponents* hub = StaticComponents::instance.Get();
    const SocialManager* social = hub ? hub->socialManager.Get() : nullptr;
    if (!social) return engine::EscapeRichText(name);
    return social->UserName(name, tag, colorId, NameShadow::None, team);
}

std::string ChatLine(std::string_view name, std::string_view tag, int colorId,
                     std::string_view message) {
    return NameMarkup(name, tag, colorId) + ": " + engine::EscapeRichText(message);
}
