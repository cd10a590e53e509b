#pragma once
// A full-screen menu window. The window controller opens and closes windows through Open and
// Close; how a window shows and hides is the derived class's. BeforeClose lets a window refuse
// being closed by the back key (true: it may close).
#include <functional>

#include "core/BaseBehaviour.h"

namespace Orrindale::Kestova {

class Window : public BaseBehaviour {
public:
    // Called when the window's object is enabled or disabled, when set.
    std::function<void()> OnEnableAction;
    std::function<void()> OnDisableAction;

    void OnEnable() override;
    void OnDisable() override;
    void Awake() override;

    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual bool BeforeClose() { return true; }
};

}  // namespace Orrindale::Kestova
