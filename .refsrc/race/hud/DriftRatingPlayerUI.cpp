/*
 * Writes a racer's name and score into its line, and on waking finds the line's RectTransform
 * unless one is already assigned.
 */
#include "race/hud/DriftRatingPlayerUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

void DriftRatingPlayerUI::Awake() {
    if (!Rect) Rect = gameObject().GetComponent<engine::RectTransform>();
}

void DriftRatingPlayerUI::UpdateData(const std::string& name, int score) {
    if (PlayerNameText) PlayerNameText->text = name;
    if (ScoreText) ScoreText->text = std::to_string(score);
}
