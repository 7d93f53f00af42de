/*
 * Keeps a running score and sends it to the ranking service for a player who has an account id.
 * BuildGlobalRankingInsert wires the component and its form, Increase adds to the score, and
 * SaveScore fills in the form and posts it. The service's answer is only logged; the caller's
 * callback learns nothing of it.
 */
#include "client/web/global_ranking_insert.h"

#include <spdlog/spdlog.h>

#include "base/utf8.h"
#include "client/frame/static_components.h"
#include "client/records/character.h"
#include "client/records/configuracao_kavo.h"
#include "client/web/php_interpreter.h"
#include "client/web/social_manager.h"
#include "engine/game_object.h"

namespace {

// What the service answers for a score it counted; "null" means it knows no such player.
constexpr const char* kCounted = "ok";
// Caps how much of an unexpected answer, such as a whole error page, reaches the log.
constexpr std::size_t kLoggedAnswerBytes = 80;

void LogAnswer(const std::string& answer) {
    if (answer == kCounted) return;
    if (answer.empty()) {
        spdlog::warn("ranking score: no answer from the web service; the score was not counted");
        return;
    }
    spdlog::warn("ranking score: the web service did not count the score: \"{}\"",
                 base::TruncateToBytes(answer, kLoggedAnswerBytes));
}

}  // namespace

void GlobalRankingInsert::Increase() {
    score.IncreaseValue(factor);
}

// `then` runs at once when there is nothing to send, otherwise in a later frame after the answer,
// whether or not the score was counted.
void GlobalRankingInsert::SaveScore(const GlobalAPI::Character& character,
                                    std::function<void()> then) {
    // Holds `then` by reference, so it may be called only before the move into the request's
    // callback below.
    auto nothingSent = [&then] {
        if (then) then();
    };
    if (score.GetValue() < kMinimumScore) return nothingSent();
    StaticComponents* hub = StaticComponents::instance.Get();
    const SocialManager* social = hub ? hub->socialManager.Get() : nullptr;
    // An offline player has no account id, so the score has no one to be counted for.
    if (!social || !social->UserId()) return nothingSent();
    PHPInterpreter* php = _php.Get();
    if (!php) {
        spdlog::error("ranking score: no request client");
        return nothingSent();
    }
    form.OverrideValue("score", std::to_string(score.GetValue()));
    form.OverrideValue("userId", *social->UserId());
    form.OverrideValue("uniqueId", character.id);
    php->Execute(url, form, [then = std::move(then)](const std::string& answer) {
        LogAnswer(answer);
        if (then) then();
    });
}

GlobalRankingInsert& BuildGlobalRankingInsert(engine::GameObject& object,
                                              const ConfiguracaoKavo& game,
                                              const EasyTool::EasyInt& factor) {
    auto& php = object.AddComponent<PHPInterpreter>();
    auto& insert = object.AddComponent<GlobalRankingInsert>();
    insert._php = engine::HandleOf(php);
    insert.url = game.webAddresses.rankingScore;
    // SaveScore overwrites the first three by name, and OverrideValue changes nothing for a
    // missing field, so the names must match there. gameId is fixed here.
    insert.form.Data = {
        {"score", "0"}, {"userId", ""}, {"uniqueId", ""}, {"gameId", std::to_string(game.Id())}};
    insert.factor.SetValue(factor);
    return insert;
}
