#pragma once
// Base of every data asset whose fields remote configuration may override. At start-up each
// participating asset first publishes its fields' values as the defaults of their keys, then, once
// the server's values are active, reads every key back into its field. Neither does anything
// unless the asset says so.
#include "engine/core/ScriptableObject.h"

class RemoteConfigDefaults;
class RemoteConfigReader;

class BaseRemoteConfig : public engine::ScriptableObject {
public:
    virtual void AddRemoteDefaults(RemoteConfigDefaults& defaults);
    virtual void ApplyRemoteConfig(RemoteConfigReader& config);
};
