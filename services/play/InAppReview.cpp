/*
 * Runs two asynchronous flows: RequestFlow fetches a ticket into Info, and OpenFlow spends it.
 * LoadRoutine is called repeatedly to drive the request, while the category event leads to
 * ShowPopup, which launches only if Info is filled and no launch is running. Each flow is a shared
 * object, and an answer changes the component only while it still points to that same flow.
 */
#include "services/play/InAppReview.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "platform/ICrashReporter.h"
#include "platform/StackTrace.h"

namespace Orrindale::Kestova::Services {

void InAppReview::SetTicketRule(std::function<bool()> rule) {
    engine::Engine::Current().Services().Get<Rule>().Wanted = std::move(rule);
}

bool InAppReview::TicketWanted() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (engine == nullptr) return false;
    const Rule& rule = engine->Services().Get<Rule>();
    return rule.Wanted && rule.Wanted();
}

void InAppReview::Awake() {
    Singleton::Awake();
    if (IsDuplicate || OnBuyCategory) return;
    OnBuyCategory = engine::Ref<Events::TrackCategoryEvent>(
        engine::Resources::Load<Events::TrackCategoryEvent>(kOnBuyCategoryPath));
}

void InAppReview::Start() {
    if (IsDuplicate) return;
    TakeManager();
}

platform::IPlayServices* InAppReview::TakeManager() {
    // A null Manager is looked up again on each use, so play services that appear after Start are
    // still found; once found, the pointer is kept.
    if (Manager == nullptr) Manager = platform::IPlayServices::Current();
    return Manager;
}

void InAppReview::OnEnable() {
    if (IsDuplicate || subscribed_ || !OnBuyCategory) return;
    OnBuyCategory->AddListener(this, engine::CallbackOp("ShowPopup"),
                               [this](TrackCategory* c) { ShowPopup(c); });
    subscribed_ = true;
}

void InAppReview::OnDisable() {
    if (!subscribed_) return;
    if (OnBuyCategory) OnBuyCategory->RemoveListener(this, engine::CallbackOp("ShowPopup"));
    subscribed_ = false;
}

bool InAppReview::ShouldLoadPopup() const {
    return RequestFlow == nullptr && !Info && TicketWanted();
}

bool InAppReview::LoadRoutine() {
    // In flight there is neither error nor ticket, so this is true; a failure sets Error and makes
    // it false. After a success RequestFlow is null, and the filled Info makes ShouldLoadPopup
    // return false below.
    if (RequestFlow) return RequestFlow->Error.empty() && !Info;
    if (!ShouldLoadPopup()) return false;
    StartRequest();
    return true;
}

void InAppReview::StartRequest() {
    auto flow = std::make_shared<Flow>();
    // Stored before the service is called, so an answer that arrives during the call already
    // matches RequestFlow and is not dropped.
    RequestFlow = flow;
    platform::IPlayServices* manager = TakeManager();
    if (manager == nullptr) {
        flow->Done = true;
        flow->Error = "NoPlayServices";
        ReportError("load", flow->Error);
        return;
    }
    engine::Ref<InAppReview> self(this);
    manager->RequestReviewFlow([self, flow](const std::string& error, const platform::ReviewInfo& info) {
        flow->Done = true;
        flow->Error = error;
        if (!error.empty()) {
            ReportError("load", error);
            return;
        }
        if (!self || self->RequestFlow != flow) return;
        self->Info = info;
        self->RequestFlow.reset();
    });
}

void InAppReview::ShowPopup() {
    if (!Info || OpenFlow) return;
    StartLaunch();
}

void InAppReview::ShowPopup(TrackCategory*) {
    ShowPopup();
}

void InAppReview::StartLaunch() {
    auto flow = std::make_shared<Flow>();
    OpenFlow = flow;
    // A copy, because finish resets Info and may run before LaunchReviewFlow returns.
    const platform::ReviewInfo info = *Info;
    platform::IPlayServices* manager = TakeManager();
    // A failed launch uses up the ticket just as a successful one does, so LoadRoutine can request
    // another if the rule still wants it. OpenFlow is cleared last because the ticket check
    // compares against it. With the component gone, review is null and only the flow and the error
    // report are handled.
    auto finish = [flow](InAppReview* review, const std::string& error) {
        flow->Done = true;
        flow->Error = error;
        if (review != nullptr && review->OpenFlow == flow) review->Info.reset();
        if (!error.empty()) ReportError("open", error);
        if (review != nullptr && review->OpenFlow == flow) review->OpenFlow.reset();
    };
    if (manager == nullptr) {
        finish(this, "NoPlayServices");
        return;
    }
    engine::Ref<InAppReview> self(this);
    manager->LaunchReviewFlow(info, [self, finish](const std::string& error) { finish(self.get(), error); });
}

void InAppReview::ReportError(const std::string& operation, const std::string& error) {
    const std::string message = fmt::format("Failed to {0} an in-app-review: {1}", operation, error);
    platform::ICrashReporter::Report(message, platform::StackTrace::Capture(1));
    engine::Log::Error(message);
}

}  // namespace Orrindale::Kestova::Services
