#pragma once
// The devices that get test adverts in a development build.
#include <string>
#include <vector>

#include "engine/core/ScriptableObject.h"

namespace Fennmark::Adverts {

class TestingDevices : public engine::ScriptableObject {
    ENGINE_ASSET(TestingDevices)
public:
    std::vector<std::string> ids;

    void FromJson(const nlohmann::json& json) override;
};

}  // namespace Fennmark::Adverts
