#pragma once
// A place a profile can be saved to and read from: the device or the cloud.
#include <cstdint>
#include <functional>
#include <memory>

#include "saves/Profile.h"

namespace Orrindale::Kestova::Saves {

class ISaveSystem {
public:
    using SaveCallback = std::function<void(bool ok)>;
    // `size`: bytes the back end found (the device always reports 0).
    using ReadCallback = std::function<void(bool ok, std::int32_t size)>;

    virtual ~ISaveSystem() = default;
    virtual void SaveProfile(std::shared_ptr<Profile> profile, SaveCallback callback) = 0;
    virtual void ReadProfile(std::shared_ptr<Profile> profile, ReadCallback callback) = 0;
};

}  // namespace Orrindale::Kestova::Saves
