/*
 * Tells a value's type and checks a list against expected types.
 */
#include "netlib/value.h"

namespace netlib {

ValueType TypeOf(const Value& value) {
    // Relies on ValueType numbering the variant's alternatives in order from 1.
    return static_cast<ValueType>(value.index() + 1);
}

bool HasTypes(const Values& values, std::initializer_list<ValueType> types) {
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

}  // namespace netlib
