/*
 * Creates each shared car material on the first call of its accessor and returns a reference to
 * that same pointer from then on. The plain ones come straight from Make, while the two lamp
 * materials add emission inside an initialiser. A change made through a returned pointer shows on
 * whatever is drawn with that material.
 */
#include "car/visual/CarMaterials.h"

namespace {

std::shared_ptr<engine::Material> Make(const char* shader, const char* name, const engine::Color& color,
                                       float smoothness) {
    auto m = engine::Material::Create(shader, name);
    m->SetMainColor(color);
    m->SetFloat("_Smoothness", smoothness);
    return m;
}

}  // namespace

const std::shared_ptr<engine::Material>& CarMaterials::Paint() {
    // White is neutral here: CarVisual sends the real colours in a property block, which also
    // replaces this smoothness with that of the body colour.
    static const auto m = Make("CarPaint", "Car Paint", engine::Color::White(), 0.6f);
    return m;
}

const std::shared_ptr<engine::Material>& CarMaterials::Glass() {
    static const auto m = Make("Lit", "Car Glass", {0.10f, 0.13f, 0.16f, 1.0f}, 0.9f);
    return m;
}

const std::shared_ptr<engine::Material>& CarMaterials::Trim() {
    static const auto m = Make("Lit", "Car Trim", engine::Color::White(), 0.3f);
    return m;
}

const std::shared_ptr<engine::Material>& CarMaterials::Headlights() {
    // The lambda runs once, as part of initialising the static, so no caller can receive the
    // material before its emission is set.
    static const auto m = [] {
        auto l = Make("Lit", "Car Headlights", {0.85f, 0.87f, 0.9f, 1.0f}, 0.9f);
        l->SetColor("_EmissionColor", {0.55f, 0.55f, 0.5f, 1.0f});
        return l;
    }();
    return m;
}

const std::shared_ptr<engine::Material>& CarMaterials::RearLights() {
    static const auto m = [] {
        auto l = Make("Lit", "Car Rear Lights", {0.5f, 0.04f, 0.04f, 1.0f}, 0.8f);
        l->SetColor("_EmissionColor", {0.6f, 0.03f, 0.02f, 1.0f});
        l->SetFloat("_Glow", 1.0f);
        return l;
    }();
    return m;
}

const std::shared_ptr<engine::Material>& CarMaterials::Tyre() {
    static const auto m = Make("Lit", "Car Tyre", engine::Color::White(), 0.15f);
    return m;
}

const std::shared_ptr<engine::Material>& CarMaterials::Rim() {
    static const auto m = Make("Lit", "Car Rim", engine::Color::White(), 0.75f);
    return m;
}

const std::shared_ptr<engine::Material>& CarMaterials::Carbon() {
    static const auto m = Make("Lit", "Car Carbon", {0.07f, 0.07f, 0.08f, 1.0f}, 0.7f);
    return m;
}
