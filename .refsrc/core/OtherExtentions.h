#pragma once
// Text and object helpers: timer texts, showing and hiding a component's object, vector rounding.
#include <string>
#include <string_view>

#include "engine/math/Types.h"

namespace engine {
class Component;
}

namespace Orrindale {

class OtherExtentions {
public:
    // Shows or hides the object that carries the component; nothing for null.
    static void SetActive(engine::Component* component, bool active);

    // "mm:ss:hh" of |seconds|: minutes = trunc(t) / 60, seconds = trunc(t) mod 60, hundredths =
    // trunc((t - 60 minutes - seconds) * 100). 75.5 and -75.5 both give "01:15:50".
    static std::string ToStringTime(float seconds);
    // The same three numbers with thousandths, of the signed value, in a composite format of
    // NumberFormat such as "{0:00}:{1:00}.{2:000}".
    static std::string ToStringTime(float seconds, std::string_view format);

    static engine::Vector3 Round(const engine::Vector3& v, int decimals);
};

}  // namespace Orrindale
