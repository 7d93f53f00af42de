/*
 * Keeps the map from network view ids to game objects and drives it from the client's events.
 * Route sorts events by type: a creation runs the creator registered for its template and enters
 * the new object, states and calls look their object up, and a removal erases the entry and
 * destroys the object. An event whose view has no living object here is logged and dropped. The
 * map holds handles and does not own the objects, so a creator has to be registered before the
 * creations it serves are routed, and objects may vanish at other times.
 */
#include "client/network/view_registry.h"

#include <spdlog/spdlog.h>

#include <optional>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "client/fighter/base_player_instance.h"
#include "client/fighter/fighter_assembly.h"
#include "client/network/network_sync.h"
#include "client/network/network_view.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "match_procedures.h"
#include "protocol/names.h"

namespace {

// The kind found here is stored with the view and handed to Dispatch with each later call. A name
// outside this list gives no kind, and OnCreated then drops the view even if a creator was
// registered for that name.
std::optional<protocol::ViewKind> KindOfTemplate(std::string_view name) {
    if (name == protocol::kRoomTemplate) return protocol::ViewKind::RoomObject;
    if (name == protocol::kChatTemplate) return protocol::ViewKind::Chat;
    if (name == protocol::kFighterTemplate) return protocol::ViewKind::Fighter;
    if (name == protocol::kGadgetTemplate) return protocol::ViewKind::Gadget;
    return std::nullopt;
}

struct LiveView {
    protocol::ViewKind kind = protocol::ViewKind::RoomObject;
    // Turns empty when the object is destroyed elsewhere, so an entry can outlast its object until
    // Find or Count clears it.
    engine::Handle<engine::GameObject> object;
};

}  // namespace

// A creator may call this itself while it builds the object; OnCreated does so afterwards only if
// no NetworkView is there yet. Ownership is copied in at this point, and the registry is passed on
// as a weak pointer, so views do not keep it alive.
NetworkView& ViewCreation::Attach(engine::GameObject& object) const {
    auto& attached = object.AddComponent<NetworkView>();
    attached.id = view;
    attached.kind = kind;
    attached.mine = mine;
    attached.registry = registry;
    return attached;
}

struct ViewRegistry::Views {
    std::vector<std::pair<std::string, AnyCreator>> creators;
    std::unordered_map<netlib::ViewId, LiveView> live;
    MatchProcedureTable table;

    // The result points into creators and goes stale when that list grows or is cleared, so a
    // running creator must not do either.
    const AnyCreator* FindCreator(std::string_view name) const {
        for (const auto& [templateName, create] : creators) {
            if (templateName == name) return &create;
        }
        return nullptr;
    }
    // The view's entry while its object lives; one whose object went is dropped.
    LiveView* Find(netlib::ViewId view) {
        auto it = live.find(view);
        if (it == live.end()) return nullptr;
        if (!it->second.object) {
            live.erase(it);
            return nullptr;
        }
        return &it->second;
    }
};

ViewRegistry::ViewRegistry(netlib::NetClient& connection)
    : connection_(connection), views_(std::make_unique<Views>()) {
    AddRoomProcedures(views_->table);
    AddFighterProcedures(views_->table);
    AddChatProcedures(views_->table);
}

// Defined here because the unique pointer needs the complete Views type to destroy it.
ViewRegistry::~ViewRegistry() = default;

// Registering a name again replaces its creator, so a name occurs once in the list and the first
// match is the only one.
void ViewRegistry::AddCreator(std::string_view templateName, AnyCreator create) {
    for (auto& [name, existing] : views_->creators) {
        if (name == templateName) {
            existing = std::move(create);
            return;
        }
    }
    views_->creators.emplace_back(std::string(templateName), std::move(create));
}

void ViewRegistry::ClearCreators() {
    views_->creators.clear();
}

engine::GameObject* ViewRegistry::Find(netlib::ViewId view) const {
    LiveView* entry = views_->Find(view);
    return entry ? entry->object.Get() : nullptr;
}

// Entries of destroyed objects are cleared first so that they are not counted. The method can be
// const because constness does not extend through the pointer to Views.
std::size_t ViewRegistry::Count() const {
    std::erase_if(views_->live, [](const auto& entry) { return !entry.second.object; });
    return views_->live.size();
}

void ViewRegistry::Forget(netlib::ViewId view) {
    views_->live.erase(view);
}

// True means the event was one of these four kinds, even if its handler then dropped it; false
// leaves the event to the caller.
bool ViewRegistry::Route(const netlib::ClientEvent& event) {
    if (const auto* created = std::get_if<netlib::ViewCreatedEvent>(&event)) {
        OnCreated(*created);
    } else if (const auto* removed = std::get_if<netlib::ViewRemovedEvent>(&event)) {
        OnRemoved(removed->view);
    } else if (const auto* state = std::get_if<netlib::StateEvent>(&event)) {
        OnState(*state);
    } else if (const auto* rpc = std::get_if<netlib::RpcEvent>(&event)) {
        OnRpc(*rpc);
    } else {
        return false;
    }
    return true;
}

void ViewRegistry::OnCreated(const netlib::ViewCreatedEvent& created) {
    std::optional<protocol::ViewKind> kind = KindOfTemplate(created.templateName);
    const AnyCreator* create = views_->FindCreator(created.templateName);
    if (!kind || !create) {
        spdlog::warn("view {} of template '{}' dropped: nothing here builds that template",
                     created.view, created.templateName);
        return;
    }
    // Only a living object blocks a second creation: Find drops an entry whose object has gone,
    // and the id can then be used again.
    if (views_->Find(created.view)) {
        spdlog::warn("view {} created twice: the second creation is dropped", created.view);
        return;
    }
    // weak_from_this gives a usable pointer only if a shared_ptr owns this registry; otherwise the
    // views made here could not reach the connection.
    ViewCreation creation{created.view, created.owner, *kind, connection_.Owns(created.view),
                          weak_from_this()};
    CreatorResult result = (*create)(creation, created.initialData);
    if (!result.object) {
        // A creator that returns no object and no refusal has chosen to build nothing, which needs
        // no warning.
        if (!result.refusal.empty()) {
            spdlog::warn("view {} of template '{}' dropped: initial data {}", created.view,
                         created.templateName, result.refusal);
        }
        return;
    }
    if (!result.object->GetComponent<NetworkView>()) creation.Attach(*result.object);
    // Entered only after the creator has returned, so Find does not know the view while its object
    // is being built.
    views_->live[created.view] = {*kind, result.object->GetHandle()};
}

void ViewRegistry::OnRemoved(netlib::ViewId view) {
    LiveView* entry = views_->Find(view);
    if (!entry) {
        spdlog::debug("removal of view {}, which has no object here", view);
        return;
    }
    // The object is taken out first because the erase ends the life of entry. The erase in turn
    // precedes the destruction, so the Forget that comes from NetworkView::OnDestroy finds nothing
    // left to remove.
    engine::GameObject& object = *entry->object.Get();
    views_->live.erase(view);
    if (BasePlayerInstance* fighter = object.GetComponent<BasePlayerInstance>()) {
        // Takes a copy off the update list before the fighter is taken apart; the later OnDestroy
        // then does nothing.
        if (auto* sync = object.GetComponent<NetworkSync>()) sync->OnDestroyed();
        DestroyFighter(*fighter);
    } else {
        object.GetWorld().Destroy(object);
    }
}

void ViewRegistry::OnState(const netlib::StateEvent& state) {
    LiveView* entry = views_->Find(state.view);
    // States travel unreliably: one may still come for a view that was just removed.
    if (!entry) {
        spdlog::debug("state for view {}, which has no object here: dropped", state.view);
        return;
    }
    // Get cannot be null here, since Find has just dropped any entry with an empty handle.
    auto* sync = entry->object.Get()->GetComponent<NetworkSync>();
    if (!sync) {
        spdlog::warn("state for view {} dropped: its object has no state stream", state.view);
        return;
    }
    // This step checks that the values form a record at all; ReadState checks their ranges
    // afterwards.
    auto record = protocol::FromValues<protocol::FighterState>(state.values);
    if (!record) {
        spdlog::warn("state for view {} dropped: {}", state.view, record.Reason());
        return;
    }
    sync->ReadState(record.Value(), state.sendTime);
}

void ViewRegistry::OnRpc(const netlib::RpcEvent& rpc) {
    LiveView* entry = views_->Find(rpc.view);
    if (!entry) {
        spdlog::warn("'{}' on view {} dropped: no object here has that view", rpc.name, rpc.view);
        return;
    }
    // The kind given at creation goes along with the call, and the handlers receive the object
    // itself, on which they look up their own component.
    const protocol::Dispatched result =
        views_->table.Dispatch(entry->kind, rpc, *entry->object.Get());
    if (result.outcome != protocol::DispatchOutcome::Handled) {
        spdlog::warn("'{}' on view {} dropped: {}", rpc.name, rpc.view, result.reason);
    }
}
