// The arena's score for the online rankings: every kill of the local player adds `factor`,
// and leaving the room sends the sum for the character played ("Ranking score"), for a
// player with an online account only. The score is not reset by sending: it belongs to the
// arena and starts again with the next one.
#pragma once

#include <functional>
#include <string>

#include "client/frame/easy_int.h"
#include "client/web/php_form.h"
#include "engine/component.h"
#include "engine/handle.h"

namespace engine {
class GameObject;
}
namespace GlobalAPI {
class Character;
}
class ConfiguracaoKavo;
class PHPInterpreter;

class GlobalRankingInsert : public engine::Component {
public:
    static constexpr int kMinimumScore = 2;

    void Increase();
    // Sends "score", "userId", "uniqueId" (the character's id) and "gameId" when the score is
    // at least 2 and the hub's player has an online account; anything else sends nothing. An
    // answer other than the service's "ok" is logged. `then` runs once the service has
    // answered (or the transfer failed), at once when nothing is sent: a caller that leaves
    // the arena waits for it, since the request ends with the arena.
    void SaveScore(const GlobalAPI::Character& character, std::function<void()> then = {});

    engine::Handle<PHPInterpreter> _php;
    PHPForm form;
    std::string url;
    EasyTool::EasyInt score;
    EasyTool::EasyInt factor{1};
};

// On `object`, with its own interpreter there, the game's score address and id, and the score
// per kill.
GlobalRankingInsert& BuildGlobalRankingInsert(engine::GameObject& object,
                                              const ConfiguracaoKavo& game,
                                              const EasyTool::EasyInt& factor);
