#pragma once
// How a rolling number writes its value: "#,0" (as StringFormat::Coins). Derived formats may write
// it otherwise.
#include <string>

#include "engine/core/Component.h"

namespace Orrindale::Kestova {

class FormatNumber : public engine::Component {
    ENGINE_COMPONENT(FormatNumber)
public:
    virtual std::string Format(int value) const;
};

}  // namespace Orrindale::Kestova
