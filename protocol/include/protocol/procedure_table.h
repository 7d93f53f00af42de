// Routes arriving procedures to handlers by view kind and name. Arguments are decoded before a
// handler runs, so a handler receives a typed call and never a malformed one.
#pragma once

#include <array>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

#include "netlib/wire.h"
#include "protocol/procedure.h"

namespace protocol {

enum class DispatchOutcome {
    Handled,
    // No handler for that name on that kind of view.
    UnknownProcedure,
    // The arguments do not fit the procedure's signature; `reason` says how.
    WrongArguments,
};

struct Dispatched {
    DispatchOutcome outcome = DispatchOutcome::Handled;
    std::string reason;
};

// `Arriving` is the direction of what this side receives: ToServer on the server, ToClient on a
// client. Handlers are called as handler(context..., call).
template <Direction Arriving, class... Context>
class ProcedureTable {
public:
    template <ProcedureCall Call, class Handler>
    void On(Handler handler) {
        On<Call>(std::move(handler), [](Context..., const std::string&) {});
    }
    // `refuse(context..., reason)` runs as well when the arguments do not fit, for procedures
    // whose sender waits for an answer either way.
    template <ProcedureCall Call, class Handler, class Refusal>
    void On(Handler handler, Refusal refuse) {
        static_assert(Call::kProcedure.direction == Arriving,
                      "this side never receives that procedure");
        Add(Call::kProcedure,
            [handler = std::move(handler), refuse = std::move(refuse)](
                const netlib::Values& args, Context... context) -> Dispatched {
                auto call = DecodeCall<Call>(args);
                if (!call) {
                    refuse(context..., call.Reason());
                    return {DispatchOutcome::WrongArguments, call.Reason()};
                }
                handler(context..., call.Value());
                return {};
            });
    }

    Dispatched Dispatch(ViewKind view, const netlib::RpcMessage& rpc, Context... context) const {
        const auto& entries = entries_[static_cast<std::size_t>(view)];
        auto it = entries.find(std::string_view(rpc.name));
        if (it == entries.end()) {
            return {DispatchOutcome::UnknownProcedure,
                    "unknown " + std::string(ViewKindName(view)) + " procedure '" + rpc.name + "'"};
        }
        return it->second(rpc.args, context...);
    }

private:
    using Entry = std::function<Dispatched(const netlib::Values&, Context...)>;
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };

    void Add(const Procedure& procedure, Entry entry) {
        auto& entries = entries_[static_cast<std::size_t>(procedure.view)];
        if (!entries.emplace(std::string(procedure.name), std::move(entry)).second) {
            throw std::logic_error("two handlers for '" + std::string(procedure.name) + "'");
        }
    }

    std::array<std::unordered_map<std::string, Entry, NameHash, std::equal_to<>>, kViewKindCount>
        entries_;
};

}  // namespace protocol
