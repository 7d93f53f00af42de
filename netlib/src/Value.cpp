/*
 * Turns a value's position in the variant into its type tag, and compares argument lists with
 * expected tags.
 */
#include "netlib/Value.h"

namespace Netlib {

ValueType TypeOf(const Value& value) {
    // The index counts from 0 and the tags from 1: a std::string sits at index 3 and gives 4,
    // Text.
    return static_cast<ValueType>(value.index() + 1);
}

std::string_view ValueTypeName(ValueType type) {
    switch (type) {
        case ValueType::Int32:
            return "int32";
        case ValueType::Float:
            return "float";
        case ValueType::Bool:
            return "bool";
        case ValueType::Text:
            return "text";
        case ValueType::Vec3:
            return "vec3";
    }
    return "unknown";
}

bool HasTypes(const Values& values, std::initializer_list<ValueType> types) {
    // Equal sizes keep values[i++] in range below.
    if (values.size() != types.size()) {
        return false;
    }
    std::size_t i = 0;
    for (ValueType type : types) {
        if (TypeOf(values[i++]) != type) {
            return false;
        }
    }
    return true;
}

}  // namespace Netlib
