/*
 * Keeps one car model in the menu scene in step with the select-car channel. Listening begins in
 * OnEnable, so the selection made by LoadLastCar in Start can already reach ShowCar.
 */
#include "ui/menus/MainMenuCar.h"

#include "car/WorldLoading.h"
#include "car/definition/CarPreset.h"
#include "car/visual/CarVisual.h"
#include "engine/core/GameObject.h"
#include "ui/menus/SelectCar.h"

namespace Orrindale::Kestova {

void MainMenuCar::OnEnable() {
    if (Events::SelectCarGameEvent* channel = OnSelectCar.get())
        channel->AddListener(this, &MainMenuCar::ShowCar);
}

void MainMenuCar::OnDisable() {
    if (Events::SelectCarGameEvent* channel = OnSelectCar.get())
        channel->RemoveListener(this, &MainMenuCar::ShowCar);
}

void MainMenuCar::Start() {
    WorldLoading::Current().Shadows = true;
    if (Cars != nullptr) Cars->LoadLastCar();
}

void MainMenuCar::ShowCar(::CarPreset* car, int, int) {
    if (CarInScene) {
        CarInScene->SetActive(false);  // gone from this frame on; destroyed at its end
        engine::GameObject::Destroy(*CarInScene);
    }
    // Cleared before the early return, so that a null car or missing position leaves no reference
    // to the destroyed model.
    CarInScene = nullptr;
    if (car == nullptr || !CarPosition) return;
    engine::GameObject& model = engine::GameObject::Create("MenuCar");
    // Passing false keeps the local transform, which puts the new model exactly at CarPosition.
    model.transform().SetParent(&CarPosition->transform(), false);
    CarVisual::Build(model, *car);
    CarInScene = &model;
}

}  // namespace Orrindale::Kestova
