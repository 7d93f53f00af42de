/*
 * Rewards the local player for a kill and announces it on a banner. OnDefeatPlayer takes the
 * current entry of defeatConfig, pays its currency, adds experience, shows the banner, plays the
 * sound, updates rank and missions, and then moves on to the next entry. The services come from
 * the static hub, and one that is missing skips its own step without stopping the rest.
 * BuildDefeatEnemyController creates the banner, fills the reward table from the content and
 * registers the controller on the arena's hub.
 */
#include "client/arena/defeat_enemy_controller.h"

#include <set>
#include <string>

#include <spdlog/spdlog.h>

#include "base/check.h"
#include "client/arena/arena_chat.h"
#include "client/arena/arena_components.h"
#include "client/content/content_set.h"
#include "client/economy/coin_manager.h"
#include "client/frame/static_components.h"
#include "client/progression/experience_manager.h"
#include "client/progression/global_mission_manager.h"
#include "client/progression/ranking_character.h"
#include "client/stores/user_data.h"
#include "client/ui/idioma_config.h"
#include "client/ui/sound_manager.h"
#include "client/web/global_ranking_insert.h"
#include "engine/audio_clip.h"
#include "engine/canvas.h"
#include "engine/canvas_group.h"
#include "engine/game_object.h"
#include "engine/sprite_library.h"
#include "engine/text.h"
#include "engine/ui_image.h"
#include "engine/ui_tween.h"
#include "engine/world.h"
#include "hud_place.h"

namespace {

// Above the match HUD and the chat, below the windows.
constexpr int kCanvasOrderAboveHud = 2;

// Collects ids rather than a count, so that CountForMissions can tell a newly finished mission
// from those finished earlier. Entries without a property are passed over.
std::set<int> FinishedMissions(const GlobalMissionManager& missions) {
    std::set<int> finished;
    for (const GlobalMissionProgress& progress : missions.data) {
        if (progress.property && missions.IsFinishedMission(*progress.property)) {
            finished.insert(progress.id);
        }
    }
    return finished;
}

// Counts the kill for the missions; true when it finished one that was not finished before
// (a finished mission waits in the menu, and later kills do not announce it again).
bool CountForMissions(GlobalMissionManager& missions, const Map* map) {
    // Has to be taken before the score goes in. With mission 3 finished before and 3 and 7 after,
    // 7 is new and the result is true; with 3 alone both times it is false.
    const std::set<int> before = FinishedMissions(missions);
    StaticComponents* hub = StaticComponents::instance.Get();
    const UserData* profile = hub ? hub->UserData.Get() : nullptr;
    missions.InsertScore(profile ? profile->SelectedCharacter() : nullptr, map);
    for (int id : FinishedMissions(missions)) {
        if (!before.contains(id)) return true;
    }
    return false;
}

// The banner's text in the player's language; the first one for a language it lacks.
std::string MessageIn(const KillProps& entry, int language) {
    if (entry.killMessage.empty()) return {};
    // A negative language turns into a very large index and so also ends at the first text, as
    // does language 5 in a list of three.
    const std::size_t index = static_cast<std::size_t>(language);
    return index < entry.killMessage.size() ? entry.killMessage[index] : entry.killMessage.front();
}

// The message and the amount share this look and differ only in place, size and, for the amount,
// colour.
engine::Text& BannerText(engine::World& world, const std::string& name, engine::Transform& banner,
                         const HudPlace& place, int fontSize) {
    auto& text = PlaceOnHud(world, name, banner, place).AddComponent<engine::Text>();
    text.fontSize = fontSize;
    text.alignment = engine::TextAnchor::MiddleLeft;
    text.overflow = engine::TextOverflow::Overflow;
    text.fontStyle = engine::FontStyle::Bold;
    return text;
}

}  // namespace

void DefeatEnemyController::OnDefeatPlayer() {
    // The content must supply at least one entry; an empty table stops here rather than at the
    // indexing below.
    CHECK(!defeatConfig.empty());
    const int count = static_cast<int>(defeatConfig.size());
    const int index = defeatCount.Get();
    CHECK(index >= 0 && index < count);
    // A reference into the table, which nothing here changes, so it holds until the end of the
    // method.
    const KillProps& entry = defeatConfig[static_cast<std::size_t>(index)];
    StaticComponents* statics = StaticComponents::instance.Get();
    ArenaComponents* arena = ArenaComponents::instance.Get();

    CoinManager* coins = statics ? statics->coinManager.Get() : nullptr;
    CoinData* coin = coins ? coins->GetData(entry.coinType) : nullptr;
    if (coin) {
        coin->Increase(entry.value);
    } else {
        // The balance stays as it is, but the kill still counts for everything below, and the
        // banner appears without a currency icon.
        spdlog::error("kill reward: no balance of currency {}", EnumName(entry.coinType));
    }
    if (ExperienceManager* experience = statics ? statics->Experience.Get() : nullptr) {
        // The experience is the same for every kill, while currency, amount, text and sound depend
        // on the entry.
        experience->IncreaseExperience(exp);
    }
    ShowBanner(entry, coin);
    if (SoundManager* sound = statics ? statics->soundManager.Get() : nullptr) {
        if (!entry.killSound.empty()) {
            sound->PlaySound(engine::AudioClip::Find(GetWorld(), entry.killSound));
        }
    }

    if (RankingCharacter* ranking = statics ? statics->ranking.Get() : nullptr) {
        ranking->IncreaseRank(Rank::Kill);
    }
    GlobalMissionManager* missions = statics ? statics->Mission.Get() : nullptr;
    // One kill may finish several missions, yet the log gets a single line.
    if (missions && CountForMissions(*missions, map)) {
        if (ArenaChat* chat = arena ? arena->arenaChat.Get() : nullptr) {
            chat->UpdateLog(kMissionComplete);
        }
    }

    // Steps through the table and starts over after the last entry: with five entries, index 3
    // goes to 4 and 4 goes to 0. The index therefore stays within the range checked above.
    defeatCount = index < count - 1 ? index + 1 : 0;

    if (GlobalRankingInsert* online = arena ? arena->rankingInsert.Get() : nullptr) {
        online->Increase();
    }
}

// Icon and texts are rewritten at every kill, whereas the animation starts only when none is
// playing. The coin may be null.
void DefeatEnemyController::ShowBanner(const KillProps& entry, const CoinData* coin) {
    if (engine::UiImage* icon = defeatDiamondImg.Get()) {
        icon->sprite =
            coin ? engine::SpriteLibrary::Of(GetWorld()).Find(coin->Property().icon) : nullptr;
        // Without a picture the icon is switched off, so that no blank image is drawn.
        icon->SetEnabled(icon->sprite != nullptr);
    }
    if (engine::Text* message = defeatMessageTxt.Get()) {
        message->SetText(MessageIn(entry, IdiomaConfig::StoredLanguage(GetWorld())));
    }
    if (engine::Text* value = defeatValueTxt.Get()) {
        value->SetText("+" + std::to_string(entry.value.GetValue()));
    }
    // A kill while the banner shows gives it the new texts; it closes on its first timer.
    if (isPlayingAnimation) return;
    // Set before the fade starts, so the closing callback is the last to write the flag. The
    // callback goes through a handle, since the controller may be gone by then.
    isPlayingAnimation = true;
    FadeIn(showSeconds, {[self = engine::HandleOf(*this)] {
               if (self) self->isPlayingAnimation = false;
           }});
}

// The controller sits on the canvas object and the tween on the panel below it, so the animation
// scales and fades the panel and leaves the canvas as it is.
DefeatEnemyController& BuildDefeatEnemyController(engine::World& world, ArenaComponents& hub,
                                                  engine::GameObject& parent,
                                                  const content::ContentSet& content) {
    const KillBannerLayout& layout = content.hud.killBanner;
    engine::GameObject& root = world.CreateObject("Kill Banner", &parent.GetTransform());
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortingOrder = content.hud.canvasOrder + kCanvasOrderAboveHud;
    canvas.focusNavigation = engine::FocusNavigation::Off;

    engine::GameObject& panel = PlaceOnHud(world, "Banner", root.GetTransform(), layout.place);
    AddHudImage(panel, layout.background);
    auto& group = panel.AddComponent<engine::CanvasGroup>();
    group.alpha = 0;
    auto& tween = panel.AddComponent<engine::UiTween>();
    // Together with the zero alpha this puts the banner in its closed state, so nothing shows
    // before the first kill.
    panel.GetTransform().SetLocalScale(tween.closedScale);

    auto& controller = root.AddComponent<DefeatEnemyController>();
    controller.tween = engine::HandleOf(tween);
    controller.showSeconds = layout.showSeconds;
    engine::UiImage& icon =
        AddHudImage(PlaceOnHud(world, "Currency", panel.GetTransform(), layout.icon), "");
    icon.preserveAspect = true;
    // Off until ShowBanner finds a picture for the currency.
    icon.SetEnabled(false);
    controller.defeatDiamondImg = engine::HandleOf(icon);
    controller.defeatMessageTxt = engine::HandleOf(
        BannerText(world, "Message", panel.GetTransform(), layout.message, layout.fontSize));
    engine::Text& value =
        BannerText(world, "Value", panel.GetTransform(), layout.value, layout.fontSize);
    value.color = {1.0f, 0.86f, 0.3f, 1};
    controller.defeatValueTxt = engine::HandleOf(value);

    controller.exp.SetValue(content.kills.exp);
    // OnDefeatPlayer needs this table filled before the first kill arrives.
    controller.defeatConfig = content.kills.defeatConfig;
    // From here on ArenaRoomEvents can reach the controller.
    hub.defeatEnemyController = engine::HandleOf(controller);
    return controller;
}
