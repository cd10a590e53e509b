/*
 * Both hooks default to no-ops, so subclasses override either alone.
 */
#include "core/BaseRemoteConfig.h"

void BaseRemoteConfig::AddRemoteDefaults(RemoteConfigDefaults& /*defaults*/) {}

void BaseRemoteConfig::ApplyRemoteConfig(RemoteConfigReader& /*config*/) {}
