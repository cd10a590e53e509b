/*
 * Looks the interface service up for each question, keeping no pointer.
 */
#include "car/camera/PointerOverUi.h"

#include "engine/core/Engine.h"

bool PointerOverUi::At(engine::Vector2 screenPoint) {
    const PointerOverUi* ui = engine::FindService<PointerOverUi>();
    return ui != nullptr && ui->IsOverUi(screenPoint);
}
