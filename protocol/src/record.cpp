/*
 * Puts signatures into words and checks received values against them at run time. FromValues asks
 * SignatureFault first and reads values by index and type only when it reports nothing, so that
 * check is what keeps those reads valid.
 */
#include "protocol/record.h"

namespace protocol {

std::string_view TypeName(netlib::ValueType type) {
    switch (type) {
        case netlib::ValueType::Int32:
            return "int32";
        case netlib::ValueType::Float:
            return "float";
        case netlib::ValueType::Bool:
            return "bool";
        case netlib::ValueType::Text:
            return "text";
        case netlib::ValueType::Vec3:
            return "vec3";
    }
    return "unknown";
}

std::string SignatureText(std::span<const ValueSlot> signature) {
    if (signature.empty()) {
        return "none";
    }
    std::string text;
    for (const ValueSlot& slot : signature) {
        if (!text.empty()) {
            text += ", ";
        }
        const std::string name(TypeName(slot.type));
        text += slot.presence == Presence::Optional ? "[" + name + "]" : name;
    }
    return text;
}

std::optional<std::string> SignatureFault(std::span<const ValueSlot> signature,
                                          const netlib::Values& values) {
    std::size_t required = 0;
    for (const ValueSlot& slot : signature) {
        // The comparison adds 1 or 0.
        required += slot.presence == Presence::Required;
    }
    // Optional slots come last, so a count is enough to tell which are missing: "int32, [text]"
    // takes one or two values.
    if (values.size() < required || values.size() > signature.size()) {
        return std::to_string(values.size()) + " values, expected " + SignatureText(signature);
    }
    // Only the values present are compared; the count check keeps i inside the signature.
    // Positions in the message start at 0.
    for (std::size_t i = 0; i < values.size(); ++i) {
        const netlib::ValueType type = netlib::TypeOf(values[i]);
        if (type != signature[i].type) {
            return "value " + std::to_string(i) + " is " + std::string(TypeName(type)) +
                   ", expected " + std::string(TypeName(signature[i].type));
        }
    }
    return std::nullopt;
}

}  // namespace protocol
