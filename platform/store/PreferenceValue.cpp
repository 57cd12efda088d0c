/*
 * Names a value's type by its variant index, so the cases must follow the order of alternatives in
 * PreferenceValue.
 */
#include "platform/store/PreferenceValue.h"

namespace lapout {

const char* PreferenceTypeName(const PreferenceValue& value) {
    switch (value.index()) {
        case 0:
            return "int";
        case 1:
            return "float";
        default:
            return "string";
    }
}

}  // namespace lapout
