#pragma once
// One tile of the track screen: the track's picture, name, multiplier, its three trophies (white
// when held, black when not), the records of the track and the score of the next trophy, and its
// lock state. Not eligible (or with a pending unlock being shown): the trophy lock; eligible but
// locked: the claim offer; unlocked: SELECT. A pending unlock of the track is shown once, by this
// tile: the previous track's trophy flies in (the animator, which runs only then), the unlock is
// taken out of the profile at once, and Claim1 waits for the animation while Claim2 works at once.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class RawImage;
class RectTransform;
class Text;
class Texture2D;
}  // namespace engine

namespace Orrindale::Kestova {

class SelectTrackMenuUI;
class TrackData;

class TrackPanelUI : public engine::Component {
    ENGINE_COMPONENT(TrackPanelUI)
public:
    // The profile's records of the track over every car; all zero when it has none.
    struct TrackRecords {
        int SingleDrift = 0;
        int AllDrifts = 0;
        float RaceTime = 0.0f;  // seconds
        int CloseOvertakes = 0;
        int Distance = 0;
        int TotalCoins = 0;
    };

    TrackData* Track = nullptr;
    engine::Ref<SelectTrackMenuUI> Menu;
    engine::Ref<engine::Button> Select;
    engine::Ref<engine::Button> Claim1;
    engine::Ref<engine::Button> Claim2;
    engine::Ref<engine::GameObject> TrophyLockedOverlay;
    engine::Ref<engine::GameObject> ClaimLockedOverlay;
    engine::Ref<engine::Text> TrafficDensity;
    engine::Ref<engine::Text> CloseOvertakesRecord;
    engine::Ref<engine::Text> TotalDriftRecord;
    engine::Ref<engine::Text> TotalScoreRecord;
    engine::Ref<engine::Text> Multiplier;
    engine::Ref<engine::Text> Name;
    engine::Ref<engine::Text> Previous;
    engine::Ref<engine::Text> NextScore;
    engine::Ref<engine::RawImage> Bronze;
    engine::Ref<engine::RawImage> Silver;
    engine::Ref<engine::RawImage> Gold;
    engine::Ref<engine::RawImage> NextIcon;
    engine::Ref<engine::RawImage> EarnedTrophy;
    engine::Ref<engine::RawImage> AnimatedTrophy;
    engine::Ref<engine::RawImage> Thumbnail;
    engine::Ref<engine::Animator> Animator;
    engine::Ref<engine::RectTransform> ParticlesOrigin;
    // The pictures of the three trophies.
    std::shared_ptr<engine::Texture2D> BronzeSprite;
    std::shared_ptr<engine::Texture2D> SilverSprite;
    std::shared_ptr<engine::Texture2D> GoldSprite;

    bool IsEligeble = false;
    bool IsUnlocked = false;
    bool UnlockAnimationDone = false;

    static TrackRecords Records(const TrackData& track);
    // Whether the profile has a records entry for the track (it was raced at least once).
    static bool HasRecords(const TrackData& track);

    // Binds the tile to `track` and shows it.
    void SetTrack(TrackData* track);
    void Refresh();
    void OnSelect();
    void Claim();
    void SetAnimationTrophy();
    void SetAnimationButton();

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    static const bool kEvents;
    bool playingUnlock_ = false;
};

}  // namespace Orrindale::Kestova
