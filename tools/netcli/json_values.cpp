/*
 * Converts between the network library's typed values and JSON, and turns client events into JSON
 * objects. Incoming JSON is checked item by item and the first one that has no matching type fails
 * the whole list; the way out has no failure result. Events reuse the list conversion for their
 * arguments, initial data and state values.
 */
#include "json_values.h"

#include <cstdint>

namespace netcli {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// The type follows from how the number is written: 3 becomes an int32, while 3.0 and 3e0 become
// floats. Null, objects and arrays other than three numbers end in the error at the bottom.
base::Result<netlib::Value> ValueFromJson(const json& v) {
    if (v.is_boolean()) {
        return netlib::Value{v.get<bool>()};
    }
    if (v.is_number_integer()) {
        // Read as 64 bits first, so that 3000000000 is seen to be out of range instead of being
        // cut down to another number.
        const auto n = v.get<std::int64_t>();
        if (n < INT32_MIN || n > INT32_MAX) {
            return base::Error{"number " + v.dump() + " is outside int32"};
        }
        return netlib::Value{static_cast<std::int32_t>(n)};
    }
    if (v.is_number_float()) {
        // JSON numbers are held as doubles, so a value such as 0.1 is rounded to the nearest
        // float.
        return netlib::Value{v.get<float>()};
    }
    if (v.is_string()) {
        return netlib::Value{v.get<std::string>()};
    }
    // The three parts may be whole numbers or fractions: [1, 2.5, 3] becomes the vector 1.0, 2.5,
    // 3.0.
    if (v.is_array() && v.size() == 3 && v[0].is_number() && v[1].is_number() && v[2].is_number()) {
        return netlib::Value{netlib::Vec3{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()}};
    }
    return base::Error{"cannot send " + v.dump() + " as a value"};
}

ordered_json ValueToJson(const netlib::Value& value) {
    // A vector has no JSON form of its own and becomes an array of three; the other types convert
    // directly. A float 1.0 is written as 1.0 and not 1, so it is read back as a float.
    return std::visit(
        [](const auto& x) -> ordered_json {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, netlib::Vec3>) {
                return ordered_json::array({x.x, x.y, x.z});
            } else {
                return x;
            }
        },
        value);
}

}  // namespace

base::Result<netlib::Values> ValuesFromJson(const json& array) {
    if (!array.is_array()) {
        return base::Error{"values must be a JSON array"};
    }
    netlib::Values values;
    for (const auto& item : array) {
        auto value = ValueFromJson(item);
        if (!value) {
            // Passes on the item's reason and drops the values converted so far, so a caller never
            // gets part of a list.
            return base::Error{value.Reason()};
        }
        values.push_back(std::move(value).Value());
    }
    return values;
}

ordered_json ValuesToJson(const netlib::Values& values) {
    // Made an array explicitly, so an empty list is written as [] and not as null.
    ordered_json array = ordered_json::array();
    for (const auto& v : values) {
        array.push_back(ValueToJson(v));
    }
    return array;
}

ordered_json EventToJson(const netlib::ClientEvent& event) {
    // A braced list of pairs that begin with a string becomes an object, and ordered_json keeps
    // the keys in the order written, with "event" first. Enum reasons are written as their
    // numbers.
    return std::visit(
        [](const auto& e) -> ordered_json {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, netlib::ConnectedEvent>) {
                return {{"event", "connected"}, {"player", e.player}};
            } else if constexpr (std::is_same_v<T, netlib::ConnectFailedEvent>) {
                return {{"event", "connectFailed"}, {"kind", static_cast<int>(e.kind)}};
            } else if constexpr (std::is_same_v<T, netlib::DisconnectedEvent>) {
                return {{"event", "disconnected"}, {"reason", static_cast<int>(e.reason)}};
            } else if constexpr (std::is_same_v<T, netlib::RpcEvent>) {
                return {{"event", "rpc"},
                        {"view", e.view},
                        {"procedure", e.name},
                        {"args", ValuesToJson(e.args)}};
            } else if constexpr (std::is_same_v<T, netlib::ViewCreatedEvent>) {
                return {{"event", "created"},
                        {"view", e.view},
                        {"owner", e.owner},
                        {"template", e.templateName},
                        {"data", ValuesToJson(e.initialData)}};
            } else if constexpr (std::is_same_v<T, netlib::ViewRemovedEvent>) {
                return {{"event", "removed"}, {"view", e.view}};
            } else {
                // Takes whatever the tests above left over, so a new event type needs a branch of
                // its own before this one.
                return {{"event", "state"},
                        {"view", e.view},
                        {"sendTime", e.sendTime},
                        {"values", ValuesToJson(e.values)}};
            }
        },
        event);
}

}  // namespace netcli
