#pragma once
// The player car's remaining durability as a fraction of its maximum, raised on every change (a
// charged hit, a revive). The race controller owns it; engine smoke and the HUD listen.
#include "engine/core/CallbackList.h"

class HealthEvent : public engine::CallbackList<float> {};
