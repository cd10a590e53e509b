#pragma once
// One racer's line in a ranking: name and score in plain decimal.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class Text;
}

class DriftRatingPlayerUI : public engine::Component {
    ENGINE_COMPONENT(DriftRatingPlayerUI)
public:
    engine::Ref<engine::Text> PlayerNameText;
    engine::Ref<engine::Text> ScoreText;
    engine::Ref<engine::RectTransform> Rect;  // its own, taken when it is created

    void Awake() override;
    void UpdateData(const std::string& name, int score);
};
