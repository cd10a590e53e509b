#pragma once
// The revive offer after a crash: a countdown in real time (the race is paused) during which the
// player may watch a rewarded advert or pay gold bars to go on from the last correct point with
// full durability, or decline. One choice per offer: the first one closes it, so a second press or
// an advert's late reward does nothing, and paying needs the gold bars at the moment of paying.
//
// Its animations call the key frames: the show animation PauseTime and StartCountdown, "Revive"
// Revive, ResumeTime and End, "Hide" ResumeTime and End. Without an animator a stand-in calls them
// at once, in that order.
#include <string>

#include "engine/core/AssetReference.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "race/Revive.h"

namespace engine {
class Animator;
class Button;
class Text;
}  // namespace engine
namespace Orrindale::Kestova::Controller {
class GameController;
}
class ReviveAdverts;

class RevivePopup : public engine::Component {
public:
    engine::AssetReference<::Revive> Config;
    engine::Ref<engine::Animator> animator;  // null: the stand-in key frames
    engine::Ref<engine::Button> PayAccept;
    engine::Ref<engine::Button> AdAccept;
    engine::Ref<engine::Button> Reject;
    engine::Ref<engine::Text> Countdown;
    engine::Ref<engine::Text> Price;
    engine::Ref<Orrindale::Kestova::Controller::GameController> controller;
    ReviveAdverts* adverts = nullptr;  // unset: the engine's ReviveAdverts service, if any
    bool rejected = false;
    bool IsRunning = false;
    float RemainingSeconds = 9.0f;
    // Run when a countdown starts (and restarts after a cancelled advert).
    engine::CallbackList<> CountdownStarted;

    // ---- Buttons ----
    void AdvertRevive();
    void BuyRevive();
    void RejectRevive();
    // Whether each button may be pressed now.
    bool CanPay() const;
    bool CanWatch() const;

    // ---- Key frames ----
    void PauseTime();
    void StartCountdown();
    void Revive();
    void ResumeTime();
    void End();

    // ---- The advert's outcome ----
    void AdLoaded();
    void AdClosed();
    void AdCanceled();
    void AdRewarded(const std::string& name, double value);
    void AdFailedToLoad();
    void RefreshInterface();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    ReviveAdverts* Adverts() const;
    const ::Revive* Offer() const;
    void ReviveExpired();
    void Decline(bool expired);
    void TriggerRevive();
    void Play(const char* animation);
    void Log(const char* event, bool withPrice = false) const;
    void ShowCountdown(int seconds);
    // What its first frame does, once: also before it, when the offer is shown and chosen in one go.
    void FirstFrame();

    bool firstFrame_ = false;  // done
    bool open_ = false;        // the offer waits for a choice
    bool watching_ = false;    // the advert is playing
    bool registered_ = false;
};
