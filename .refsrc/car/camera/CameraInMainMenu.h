#pragma once
// The menu camera of the car framework. Behind the menus it rests at its default pose with the
// background blurred; on the car selection screen it moves to a showroom pose, the blur fades out
// and the player can spin the view about the car by dragging.
#include "core/framework/Singleton.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Types.h"
#include "engine/render/BlurEffect.h"

class CameraInMainMenu : public Singleton<CameraInMainMenu> {
    ENGINE_COMPONENT(CameraInMainMenu)
public:
    engine::Ref<engine::BlurEffect> CameraBlur;
    // Pose for the car selection screen.
    engine::Ref<engine::GameObject> PositionInSelectCarMenu;
    float ChangePositionSpeed = 10.0f;     // metres per second
    float ChangeRotationLerpSpeed = 5.0f;  // share of the remaining turn per second
    float ChangeBlurSpeed = 0.5f;          // blur spread per second
    float RotateSensitivityInMenu = 5.0f;

    // Remembered at creation.
    engine::Vector3 DefaultPosition{0.0f};
    engine::Quaternion DefaultRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float DefaultBlurSpread = 0.0f;

    bool InCarSelectMenu = false;
    float CurrentSpeedRotate = 0.0f;  // degrees per second
    bool ClickInEmptyPlace = false;   // a drag is under way
    engine::Vector2 PrevMousePos{0.0f};

    void SetCarSelectMenu(bool value);
    // The pose move or the blur fade started by SetCarSelectMenu is still under way.
    bool TransitionRunning() const { return move_.running() || blur_.running(); }

protected:
    void AwakeSingleton() override;
    void Update() override;

private:
    engine::Routine MoveTo(engine::Vector3 position, engine::Quaternion rotation);
    engine::Routine FadeBlur(float target);

    engine::RoutineHandle move_, blur_;
};
