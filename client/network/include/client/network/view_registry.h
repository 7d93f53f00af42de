// The objects a game server creates in a room, by their network views: each creation goes to the
// handler registered for its template, the procedures and states of a created view to its
// object, and a removal destroys the object. NetworkClient hands it every event that is not on
// the lobby view.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "netlib/client_event.h"
#include "netlib/net_client.h"
#include "protocol/procedure.h"
#include "protocol/record.h"

namespace engine {
class GameObject;
}
class NetworkView;
class ViewRegistry;

// What a creation handler learns of the view besides its initial data.
struct ViewCreation {
    netlib::ViewId view = 0;
    netlib::PlayerId owner = 0;
    protocol::ViewKind kind = protocol::ViewKind::RoomObject;
    // The view belongs to this connection (the local player's own fighter).
    bool mine = false;
    std::weak_ptr<ViewRegistry> registry;

    // Gives the object its network view, for a handler whose object sends while it is being
    // configured; the registry attaches it after the handler otherwise.
    NetworkView& Attach(engine::GameObject& object) const;
};

// Held in a shared pointer: each created object's view keeps a weak one for its sends.
class ViewRegistry : public std::enable_shared_from_this<ViewRegistry> {
public:
    // Builds the object of a created view, or gives none (logged by the handler) to refuse it.
    template <class Data>
    using Creator = std::function<engine::GameObject*(const ViewCreation&, const Data&)>;

    explicit ViewRegistry(netlib::NetClient& connection);
    ~ViewRegistry();
    ViewRegistry(const ViewRegistry&) = delete;
    ViewRegistry& operator=(const ViewRegistry&) = delete;

    // The handler for the template of `Data` (protocol/object_data.h); it receives the initial
    // data decoded, and initial data that does not decode creates nothing. Replaces the one
    // registered before.
    template <protocol::ValueRecord Data>
    void OnCreate(Creator<Data> create) {
        AddCreator(Data::kTemplate,
                   [create = std::move(create)](const ViewCreation& view,
                                                const netlib::Values& values) -> CreatorResult {
                       auto data = protocol::FromValues<Data>(values);
                       if (!data) return {nullptr, data.Reason()};
                       return {create(view, data.Value()), {}};
                   });
    }
    // The arena's handlers leave with it; views created afterwards are dropped, logged.
    void ClearCreators();

    // A created view's creation, procedure, state or removal; false for other events.
    bool Route(const netlib::ClientEvent& event);

    // The object of a live created view, or null.
    engine::GameObject* Find(netlib::ViewId view) const;
    std::size_t Count() const;
    // Called when a view's object goes (scene change, the removal itself).
    void Forget(netlib::ViewId view);

    netlib::NetClient& Connection() const { return connection_; }
    // Seconds on the network clock: the connection's, unless a replay of recorded traffic
    // (a benchmark) sets its own.
    double Now() const { return clock ? clock() : connection_.Time(); }
    std::function<double()> clock;

private:
    struct CreatorResult {
        engine::GameObject* object = nullptr;
        std::string refusal;
    };
    using AnyCreator = std::function<CreatorResult(const ViewCreation&, const netlib::Values&)>;
    struct Views;

    void AddCreator(std::string_view templateName, AnyCreator create);
    void OnCreated(const netlib::ViewCreatedEvent& created);
    void OnRemoved(netlib::ViewId view);
    void OnState(const netlib::StateEvent& state);
    void OnRpc(const netlib::RpcEvent& rpc);

    netlib::NetClient& connection_;
    std::unique_ptr<Views> views_;
};
