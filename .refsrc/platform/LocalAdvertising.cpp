/*
 * Plays the advertising service locally. A load draws its fill at once, then waits on the
 * main-thread queue until its run time is reached and hands out an advert or an error. Showing an
 * advert opens an overlay, whose callbacks lead back to the advert's own events. Adverts and
 * queued callbacks can outlive the service, so they test a weak token before they touch it.
 */
#include "platform/LocalAdvertising.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "platform/AdvertOverlay.h"
#include "platform/MainThreadQueue.h"

namespace platform {

namespace {

double RunTime() {
    const engine::Engine* engine = engine::Engine::TryCurrent();
    return engine != nullptr ? engine->clock.runTime : 0.0;
}

}  // namespace

// Holds its owner by plain reference, valid only while `alive_` has not expired. It must be owned
// by a shared_ptr, because Show and Finished call shared_from_this.
class LocalAdvertising::Advert : public FullScreenAdvert, public std::enable_shared_from_this<Advert> {
public:
    Advert(LocalAdvertising& owner, bool rewarded, AdvertRequest request)
        : owner_(owner),
          alive_(owner.alive_),
          rewarded_(rewarded),
          unit_(rewarded ? owner.settings_.rewarded : owner.settings_.interstitial),
          request_(std::move(request)),
          loadedAt_(engine::WallClock::Now()) {}

    bool CanShow() const override { return !shown_ && !destroyed_ && !Expired(); }

    void Show(RewardCallback onReward) override {
        // With the service gone `owner_` dangles, so nothing is raised, not even FailedToShow.
        if (alive_.expired()) return;
        // The first match gives the reason: an advert both destroyed and shown reports that it was
        // destroyed.
        const char* refused = destroyed_        ? "The advert was destroyed."
                              : shown_          ? "The advert was already shown."
                              : Expired()       ? "The advert has expired."
                              : unit_.showFails ? "The advert failed to show."
                                                : nullptr;
        std::shared_ptr<AdvertOverlay> overlay;
        if (refused == nullptr) {
            const std::string title = rewarded_ ? request_.name + " Rewarded Ad" : "Interstitial Ad";
            overlay = std::make_shared<AdvertOverlay>(
                title, rewarded_ ? unit_.videoSeconds : unit_.closeAfterSeconds, rewarded_, owner_.viewer_);
            // Opening is tried only once the advert's own checks pass; a refusal here leaves
            // `shown_` false, so the same advert can be tried again.
            if (!overlay->Open()) refused = "Another advert owns the screen.";
        }
        if (refused != nullptr) {
            // As a device's service does, the failure comes back as an answer, not from inside Show.
            std::weak_ptr<Advert> self = shared_from_this();
            const std::string error = refused;
            // The weak hold means an advert released before the queue drains gets no failure
            // event.
            owner_.queue_.Post([self, error] {
                // A copy: the handler may clear its own slot.
                if (auto advert = self.lock(); advert && advert->FailedToShow) {
                    auto failed = advert->FailedToShow;
                    failed(error);
                }
            });
            return;
        }
        // Set before Opened runs, so a handler that calls Show again is refused.
        shown_ = true;
        overlay_ = overlay;
        // Keeps the advert alive on screen even if the game drops its pointer; the overlay
        // callbacks below capture a bare `this` and rely on it.
        owner_.showing_ = shared_from_this();
        if (rewarded_)
            overlay->Earned = [this, onReward] {
                if (onReward) onReward(request_.rewardType, request_.rewardAmount);
            };
        overlay->Closed = [this] { Finished(); };
        if (auto opened = Opened) opened();
    }

    // Only bars later shows; an overlay already open stays up and still raises its events.
    void Destroy() override { destroyed_ = true; }

    AdvertOverlay* Overlay() const { return overlay_.get(); }

private:
    // The limit itself counts as expired: loaded at 1000 with `expireSeconds` 3600, the advert can
    // be shown at 4599 but not at 4600.
    bool Expired() const {
        return static_cast<double>(engine::WallClock::Now() - loadedAt_) >= unit_.expireSeconds;
    }

    void Finished() {
        // Called from inside the overlay and maybe the last hold on this advert: both are let go
        // from the queue, once nothing of theirs is running.
        std::shared_ptr<Advert> self = shared_from_this();
        // Overlay() answers null from here on.
        std::shared_ptr<AdvertOverlay> overlay = std::move(overlay_);
        if (!alive_.expired()) {
            if (owner_.showing_.get() == this) owner_.showing_.reset();
            owner_.queue_.Post([self, overlay] {});
        }
        // Raised last, after `showing_` is cleared, so the handler already sees the screen as
        // free.
        if (auto closed = Closed) closed();
    }

    LocalAdvertising& owner_;
    std::weak_ptr<bool> alive_;
    bool rewarded_;
    AdvertUnitSettings unit_;
    AdvertRequest request_;
    std::int64_t loadedAt_;
    bool shown_ = false;
    bool destroyed_ = false;
    std::shared_ptr<AdvertOverlay> overlay_;
};

LocalAdvertising::LocalAdvertising(MainThreadQueue& queue, AdvertsSettings settings, unsigned seed,
                                   bool headless)
    : queue_(queue), settings_(settings), viewer_(settings.ViewerFor(headless)), random_(seed) {}

LocalAdvertising::~LocalAdvertising() {
    *alive_ = false;
    // Drops the only strong reference, which expires the weak tokens held by adverts and queued
    // callbacks.
    alive_.reset();
}

AdvertOverlay* LocalAdvertising::Showing() const {
    return showing_ ? showing_->Overlay() : nullptr;
}

void LocalAdvertising::Initialize(std::function<void()> done) {
    // True at once, before `done` has been called from the queue.
    initialized_ = true;
    std::weak_ptr<bool> alive = alive_;
    queue_.Post([alive, done = std::move(done)] {
        if (!alive.expired() && done) done();
    });
}

void LocalAdvertising::SetRequestConfiguration(const AdvertRequestConfiguration& configuration) {
    configuration_ = configuration;
}

void LocalAdvertising::LoadInterstitial(const AdvertRequest& request, LoadCallback done) {
    Load(false, request, std::move(done));
}

void LocalAdvertising::LoadRewarded(const AdvertRequest& request, LoadCallback done) {
    Load(true, request, std::move(done));
}

void LocalAdvertising::Load(bool rewarded, const AdvertRequest& request, LoadCallback done) {
    ++requests_;
    if (rewarded) ++rewardedRequests_;
    // The fill is drawn at request time, so the random sequence follows the order of requests, not
    // of answers. With `fillRate` 30, draws 0 to 29 fill and 30 to 99 do not; 0 never fills and
    // 100 always does.
    const AdvertUnitSettings& unit = rewarded ? settings_.rewarded : settings_.interstitial;
    // A whole percentage: the draw is uniform over 0 … 99 (the generator's range is a multiple of 100
    // away from being exact by less than one in forty million).
    const bool filled = static_cast<int>(random_() % 100u) < unit.fillRate;
    // `request` is captured by value because the caller's may be gone by then; the bare `this` is
    // covered by the token test in PostAt.
    PostAt(RunTime() + unit.loadSeconds, [this, rewarded, request, filled, done = std::move(done)] {
        if (!done) return;
        if (!filled) {
            done(nullptr, "No fill");
            return;
        }
        done(std::make_shared<Advert>(*this, rewarded, request), std::string());
    });
}

// Waits by posting itself again until the time is reached. A load asked for at 10.0 with
// `loadSeconds` 1.5 is due at 11.5: a drain at 11.4 requeues it, one at 11.52 runs it.
void LocalAdvertising::PostAt(double runTime, std::function<void()> callback) {
    std::weak_ptr<bool> alive = alive_;
    queue_.Post([this, alive, runTime, callback = std::move(callback)]() mutable {
        if (alive.expired()) return;
        // The small margin keeps rounding in the sum from costing an extra pass.
        if (RunTime() + 1e-9 >= runTime)
            callback();
        else
            PostAt(runTime, std::move(callback));
    });
}

}  // namespace platform
