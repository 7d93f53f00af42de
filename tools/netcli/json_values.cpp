#include "json_values.h"

#include <cstdint>

namespace NetCli {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

Netlib::Result<Netlib::Value> ValueFromJson(const json& v) {
    if (v.is_boolean()) {
        return Netlib::Value{v.get<bool>()};
    }
    if (v.is_number_integer()) {
        const auto n = v.get<std::int64_t>();
        if (n < INT32_MIN || n > INT32_MAX) {
            return Netlib::Error{"number " + v.dump() + " is outside int32"};
        }
        return Netlib::Value{static_cast<std::int32_t>(n)};
    }
    if (v.is_number_float()) {
        return Netlib::Value{v.get<float>()};
    }
    if (v.is_string()) {
        return Netlib::Value{v.get<std::string>()};
    }
    if (v.is_array() && v.size() == 3 && v[0].is_number() && v[1].is_number() && v[2].is_number()) {
        return Netlib::Value{Netlib::Vec3{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()}};
    }
    return Netlib::Error{"cannot send " + v.dump() + " as a value"};
}

ordered_json ValueToJson(const Netlib::Value& value) {
    return std::visit(
        [](const auto& x) -> ordered_json {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, Netlib::Vec3>) {
                return ordered_json::array({x.x, x.y, x.z});
            } else {
                return x;
            }
        },
        value);
}

}  // namespace

Netlib::Result<Netlib::Values> ValuesFromJson(const json& array) {
    if (!array.is_array()) {
        return Netlib::Error{"values must be a JSON array"};
    }
    Netlib::Values values;
    for (const auto& item : array) {
        auto value = ValueFromJson(item);
        if (!value) {
            return Netlib::Error{value.ErrorMessage()};
        }
        values.push_back(std::move(value).Value());
    }
    return values;
}

ordered_json ValuesToJson(const Netlib::Values& values) {
    ordered_json array = ordered_json::array();
    for (const auto& v : values) {
        array.push_back(ValueToJson(v));
    }
    return array;
}

ordered_json EventToJson(const Netlib::ClientEvent& event) {
    return std::visit(
        [](const auto& e) -> ordered_json {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, Netlib::ConnectedEvent>) {
                return {{"event", "connected"}, {"player", e.player}};
            } else if constexpr (std::is_same_v<T, Netlib::ConnectFailedEvent>) {
                return {{"event", "connectFailed"}, {"kind", static_cast<int>(e.kind)}};
            } else if constexpr (std::is_same_v<T, Netlib::DisconnectedEvent>) {
                return {{"event", "disconnected"}, {"reason", static_cast<int>(e.reason)}};
            } else if constexpr (std::is_same_v<T, Netlib::RpcEvent>) {
                return {{"event", "rpc"},
                        {"view", e.view},
                        {"procedure", e.name},
                        {"args", ValuesToJson(e.args)}};
            } else if constexpr (std::is_same_v<T, Netlib::ViewCreatedEvent>) {
                return {{"event", "created"},
                        {"view", e.view},
                        {"owner", e.owner},
                        {"template", e.templateName},
                        {"data", ValuesToJson(e.initialData)}};
            } else if constexpr (std::is_same_v<T, Netlib::ViewRemovedEvent>) {
                return {{"event", "removed"}, {"view", e.view}};
            } else {
                return {{"event", "state"},
                        {"view", e.view},
                        {"sendTime", e.sendTime},
                        {"values", ValuesToJson(e.values)}};
            }
        },
        event);
}

}  // namespace NetCli
