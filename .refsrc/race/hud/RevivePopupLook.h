#pragma once
// The revive offer's look, dressed onto the race's popup object: over a dimmed screen a panel with
// the big countdown, the pay button (the price by a gold bar), the advert button (a video sign)
// and the decline button, every one a thumb's size, on a canvas of its own above the HUD; and its
// animator, in real time (the race stands paused): "Show" pops the panel in and calls PauseTime
// and StartCountdown, "Revive" calls Revive, ResumeTime and End, "Hide" ResumeTime and End.
class RevivePopup;

class RevivePopupLook {
public:
    static constexpr int kSortOrder = 40;  // over the HUD and the controls, under the pause menu

    // Builds the widgets under the popup's object and wires them, their clicks and the animator
    // into it.
    static void Dress(RevivePopup& popup);
};
