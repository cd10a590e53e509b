#pragma once
// How a car looks: the generated body, its rear lights, the four wheel models and the wing, as
// children of the car's root object, with the handles the car's other components need and the
// operations visual tuning uses (paint, wing, wheels).
//
//   CarVisual& look = CarVisual::Build(carRoot, preset);
//   controller.BaseView = look.BaseView;        // visibility of the body
//   controller.RearLights = look.RearLights;    // "_Glow" on its own material instance
//   wheel[i].WheelView = look.WheelViews[i];    // FL, FR, RL, RR; posed from the wheel colliders
//
// A wheel view is an empty object at the wheel's centre; its model is a child of it (turned half
// a turn on the left), so whoever poses the view from the suspension never fights the model's
// own orientation. Paint goes through property blocks: the shared materials stay untouched and
// the object can be a template that is instantiated many times.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "car/builder/CarLook.h"
#include "car/definition/CarColorPreset.h"
#include "car/definition/CarTemplateData.h"
#include "car/definition/WingPreset.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

class CarPreset;

class CarVisual : public engine::Component {
    ENGINE_COMPONENT(CarVisual)
public:
    enum WheelIndex { FrontLeft = 0, FrontRight = 1, RearLeft = 2, RearRight = 3 };

    engine::Ref<engine::MeshRenderer> BaseView;  // the body
    engine::Ref<engine::MeshRenderer> RearLights;
    // Renderers whose first slot takes the paint: the body, and the wing while it is painted.
    std::vector<engine::Ref<engine::MeshRenderer>> SetColorMeshes;
    std::vector<engine::Ref<engine::GameObject>> WheelViews;    // FL, FR, RL, RR
    std::vector<engine::Ref<engine::MeshFilter>> WheelsMeshes;  // the wheel models, same order
    engine::Ref<engine::MeshRenderer> WingRenderer;
    engine::Ref<engine::MeshFilter> WingFilter;
    // The wing's renderer while the fitted wing is painted (in the details colour), else null.
    engine::Ref<engine::MeshRenderer> WingColor;

    // Builds the look under `carRoot` (once per car) and adds this component to it. The preset's
    // first paint of each list is applied, its first wheel style fitted, no wing.
    static CarVisual& Build(engine::GameObject& carRoot, const CarPreset& preset);
    // The same from the template data alone; with no wheel styles the five-spoke wheel is used.
    static CarVisual& Build(engine::GameObject& carRoot, const CarTemplateData& car,
                            std::vector<std::string> wheelStyles = {},
                            std::vector<std::shared_ptr<WingPreset>> wings = {});
    // The car builder's look builder: Build, handed out as the builder's CarLook.
    static CarLook BuildLook(engine::GameObject& carRoot, const CarPreset& preset);
    CarLook Look() const;

    // Body colour only; the other colours stay.
    void SetPaint(const CarColorPreset& body);
    // Body, details, windows and, when given, decals. Without decals the stripes take the body
    // colour and vanish into it.
    void SetColors(const CarColorPreset& body, const CarColorPreset& details, const CarColorPreset& windows,
                   const CarColorPreset* decals = nullptr);
    const CarColorPreset& BodyColor() const { return body_; }

    // -1 takes the wing off; an index past the car's wings is refused (false, warning logged).
    bool SetWing(int index);
    // A wing of any list, or none.
    void SetWing(const WingPreset* wing);
    int WingIndex() const { return wingIndex_; }

    bool SetWheels(int index);
    void SetWheels(std::string_view style);
    const std::string& WheelStyle() const { return wheelStyle_; }

    // The body's box in the car's frame (the controller's BaseBounds).
    engine::Bounds BodyBounds() const;
    const CarBodyShape& Shape() const { return shape_; }
    const std::vector<std::shared_ptr<WingPreset>>& Wings() const { return wings_; }

private:
    void ApplyPaint();
    void PaintRenderer(engine::MeshRenderer& renderer) const;

    CarBodyShape shape_;
    std::vector<std::string> wheelStyles_;
    std::vector<std::shared_ptr<WingPreset>> wings_;
    CarColorPreset body_;
    CarColorPreset details_{engine::Color{0.07f, 0.07f, 0.07f, 1.0f}, 0.5f};
    CarColorPreset windows_{engine::Color{0.10f, 0.13f, 0.16f, 1.0f}, 0.9f};
    std::optional<CarColorPreset> decals_;
    int wingIndex_ = -1;
    std::string wheelStyle_;
};
