#pragma once
// The device back end: works synchronously on the profile's file.
#include "saves/ISaveSystem.h"

namespace Orrindale::Kestova::Saves {

class OfflineSaves : public ISaveSystem {
public:
    void SaveProfile(std::shared_ptr<Profile> profile, SaveCallback callback) override;
    void ReadProfile(std::shared_ptr<Profile> profile, ReadCallback callback) override;
};

}  // namespace Orrindale::Kestova::Saves
