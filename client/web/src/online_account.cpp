/*
 * Proves the player's account to the web service. Authenticate loads or draws the id, posts it
 * with the game's number and judges the reply; Answered then settles the state and reports.
 * pending_ allows one request at a time, and id_ stays in memory, so the store is read only while
 * it is empty.
 */
#include "client/web/online_account.h"

#include <spdlog/spdlog.h>

#include "client/web/php_records.h"
#include "engine/http_routine.h"
#include "engine/secret.h"
#include "engine/storage.h"
#include "engine/world.h"

void OnlineAccount::Activate() {
    activated_ = true;
    spdlog::debug("online account: activated");
}

void OnlineAccount::Authenticate(std::function<void(AccountAnswer)> done) {
    // Stored before the pending test, so the answer already on its way goes to the newest caller
    // and the earlier callback is dropped.
    done_ = std::move(done);
    if (pending_) return;
    if (id_.empty()) {
        auto& store = GetWorld().Service<engine::Storage>().Encrypted();
        id_ = store.GetString(kAccountKey);
        if (id_.empty()) {
            id_ = engine::DrawSecretHex(kIdBytes);
            // Written to the store before the request is sent, so the service is not shown an id
            // that was never stored.
            store.SetString(kAccountKey, id_);
            if (activated_) spdlog::debug("online account: a new account was drawn");
        }
    }
    pending_ = true;
    // IsAuthenticated is false during a repeated check too, until the new answer arrives.
    authenticated_ = false;
    engine::HttpRequest request;
    request.method = engine::HttpMethod::Post;
    request.url = url;
    request.form = {{"accountId", id_}, {"gameId", std::to_string(gameId)}};
    engine::SendWithRoutine(
        *this, std::move(request), [this](const engine::HttpResponse& response) {
            // Only status 200 has its body read; another status, even 204, fails like a broken
            // connection.
            if (response.outcome != engine::HttpOutcome::Answered || response.status != 200) {
                spdlog::warn("online account: the web service did not answer ({})",
                             response.outcome == engine::HttpOutcome::Answered
                                 ? "status " + std::to_string(response.status)
                                 : response.error);
                Answered(AccountAnswer::Failed);
                return;
            }
            const auto message = DecodePHPData(response.body);
            // A reply without a type decodes to 0, which is not Sucess (2), and so counts as a
            // refusal.
            if (!message.Ok() || message->type != PHPMessageType::Sucess) {
                spdlog::warn("online account: the web service refused the account");
                Answered(AccountAnswer::Failed);
                return;
            }
            Answered(AccountAnswer::Authenticated);
        });
}

void OnlineAccount::Answered(AccountAnswer answer) {
    pending_ = false;
    authenticated_ = answer == AccountAnswer::Authenticated;
    if (activated_) spdlog::debug("online account: authenticated {}", authenticated_);
    // The callback is taken out of done_, and pending_ cleared, before it runs, so it may itself
    // call Authenticate with a new callback.
    if (auto done = std::exchange(done_, nullptr)) done(answer);
}
