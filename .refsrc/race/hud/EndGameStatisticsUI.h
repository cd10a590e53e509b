#pragma once
// Base of every results screen: the HUD calls Init at the race's start, and the screen then waits
// for the race's end on its own.
#include "core/BaseBehaviour.h"

class EndGameStatisticsUI : public Orrindale::BaseBehaviour {
public:
    virtual void Init() {}
};
