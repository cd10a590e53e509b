#pragma once
// The store-review prompt: a ticket is prepared while the player is about to afford a new track
// category, and launched right after the player unlocks one (OnBuyCategory).
//
// idle → requesting → ticket ready → launching → idle. A failed request stays in place with its
// error until the next start of the game, so no second request is made in that run.
//
// Whether a ticket should be prepared is the career's question, which this layer cannot ask: the
// rule is a hook (SetTicketRule) that answers no until the career installs its own.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/Singleton.h"
#include "core/events/TrackCategoryEvent.h"
#include "engine/core/Ref.h"
#include "platform/IPlayServices.h"

namespace Orrindale::Kestova::Services {

class InAppReview : public Orrindale::Singleton<InAppReview> {
    ENGINE_COMPONENT(InAppReview)
public:
    // A request for a ticket, or the launch of one: in flight until it has an answer.
    struct Flow {
        bool Done = false;
        std::string Error;  // the service's error name; empty without one
    };

    // The game's channel of category unlocks, unless the scene wires another.
    static constexpr const char* kOnBuyCategoryPath = "UI/Menus/OnUnlockCategory";

    engine::Ref<Events::TrackCategoryEvent> OnBuyCategory;
    platform::IPlayServices* Manager = nullptr;  // the current play services, taken at start
    std::optional<platform::ReviewInfo> Info;
    std::shared_ptr<Flow> RequestFlow;
    std::shared_ptr<Flow> OpenFlow;

    // The rule of the current engine (false when none is installed).
    static void SetTicketRule(std::function<bool()> rule);
    static bool TicketWanted();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // One step of preparing a ticket: true while there is something to wait for.
    bool LoadRoutine();
    void ShowPopup();
    void ShowPopup(TrackCategory* category);

    bool ShouldLoadPopup() const;
    bool IsLoadingPopup() const { return RequestFlow != nullptr; }
    bool IsPopupReady() const { return Info.has_value(); }
    bool IsOpeningPopup() const { return OpenFlow != nullptr; }
    bool HasLoadError() const { return RequestFlow != nullptr && !RequestFlow->Error.empty(); }

private:
    struct Rule {
        std::function<bool()> Wanted;
    };
    platform::IPlayServices* TakeManager();
    void StartRequest();
    void StartLaunch();
    static void ReportError(const std::string& operation, const std::string& error);
    bool subscribed_ = false;
};

}  // namespace Orrindale::Kestova::Services
