/*
 * Connects a fighter's game object to the match in both directions. Incoming calls are entered in
 * a table by AddFighterProcedures and end in the RPCS component of the object they are dispatched
 * on, after a check that this copy is one the call is meant for. Outgoing calls look up the
 * NetworkView on the same object each time they run and send one message through it; without a
 * view they do nothing.
 */
#include "client/network/network_fighter_view.h"

#include <spdlog/spdlog.h>

#include <functional>

#include "client/network/network_view.h"
#include "engine/game_object.h"
#include "match_procedures.h"
#include "protocol/match_calls.h"

namespace tc = protocol::to_client;
namespace ts = protocol::to_server;

namespace {

// Which copies a procedure means something on.
enum class MeantFor { Any, Owner, OtherPlayers };

// Whether this copy is the owner's is read from _playerInstance when the call arrives, not at
// registration, so one table serves both kinds of copy. A call for the wrong kind is logged and
// dropped before the handler runs; with Any both kinds pass.
template <class Call, class Handler>
void OnFighter(MatchProcedureTable& table, MeantFor meant, Handler handler) {
    table.On<Call>([meant, handler](engine::GameObject& object, const Call& call) {
        RPCS* rpcs = object.GetComponent<RPCS>();
        if (!rpcs) {
            spdlog::warn("'{}' dropped: the fighter's view has no fighter", protocol::NameOf<Call>);
            return;
        }
        const bool owner = rpcs->_playerInstance != nullptr;
        if ((meant == MeantFor::Owner && !owner) || (meant == MeantFor::OtherPlayers && owner)) {
            spdlog::warn(
                "'{}' on fighter '{}' dropped: it is meant for {}", protocol::NameOf<Call>,
                object.Name(),
                meant == MeantFor::Owner ? "the owner's own fighter" : "other players' copies");
            return;
        }
        std::invoke(handler, *rpcs, call);
    });
}

}  // namespace

void AddFighterProcedures(MatchProcedureTable& table) {
    OnFighter<tc::Energy>(table, MeantFor::Owner,
                          [](RPCS& rpcs, const tc::Energy& call) { rpcs.Energy(call.value); });
    OnFighter<tc::OnNetworkSpecial>(table, MeantFor::OtherPlayers,
                                    [](RPCS& rpcs, const tc::OnNetworkSpecial& call) {
                                        rpcs.OnNetworkSpecial(call.techniquePosition);
                                    });
    OnFighter<tc::OnFlipNetwork>(
        table, MeantFor::Any,
        [](RPCS& rpcs, const tc::OnFlipNetwork& call) { rpcs.OnFlipNetwork(call.direction); });
    OnFighter<tc::OnRequestTransformation>(table, MeantFor::Any,
                                           [](RPCS& rpcs, const tc::OnRequestTransformation& call) {
                                               rpcs.OnRequestTransformation(call.next);
                                           });
}

// Null when the object carries no NetworkView, so each caller tests the result. It is looked up
// afresh and must not be kept beyond the call.
NetworkView* NetworkFighterView::View() const {
    return GetGameObject().GetComponent<NetworkView>();
}

bool NetworkFighterView::IsConnected() const {
    NetworkView* view = View();
    // A missing view counts as not connected, so callers need no test of their own.
    return view && view->IsConnected();
}

void NetworkFighterView::SendExternalEnergy(float amount) {
    if (NetworkView* view = View()) view->Send(ts::ExternalEnergy{amount});
}

void NetworkFighterView::SendNetworkSpecial(float energy, int techniquePosition) {
    if (NetworkView* view = View()) view->Send(ts::NetworkSpecial{energy, techniquePosition});
}

void NetworkFighterView::SendFlip(int direction) {
    if (NetworkView* view = View()) view->Send(ts::Flip{direction});
}

void NetworkFighterView::SendUpdateTransformation(bool next) {
    if (NetworkView* view = View()) view->Send(ts::UpdateTransformation{next});
}
