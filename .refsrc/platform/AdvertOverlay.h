#pragma once
// The advertising stand-in's full-screen advert: a dark screen with its title, a countdown in whole
// seconds (rounded up) and a close button ("AdvertOverlay/Close", which a script's press reaches).
// While it is open the engine's frames are suspended (Engine::ShowOverlay) and it counts run time.
//
// An interstitial's close button appears when its countdown ends. A rewarded video's is there
// throughout: closing before the end is a cancel; at the end the reward is earned. The viewer
// decides when it closes: watch (at the end), skip (at the first chance) or manual (the button).
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/ScreenOverlay.h"
#include "platform/AdvertsSettings.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace platform {

class AdvertOverlay : public engine::ScreenOverlay {
public:
    static constexpr const char* kRootName = "AdvertOverlay";
    static constexpr const char* kCloseName = "Close";
    static constexpr int kSortOrder = 32000;  // above every canvas of the game, the drop-downs' too

    AdvertOverlay(std::string title, double countdownSeconds, bool rewarded, AdvertViewer viewer);
    ~AdvertOverlay() override;
    AdvertOverlay(const AdvertOverlay&) = delete;
    AdvertOverlay& operator=(const AdvertOverlay&) = delete;

    // A rewarded video ran to its end (once, before it closes).
    std::function<void()> Earned;
    // The overlay went (once).
    std::function<void()> Closed;

    // Builds the widgets and takes the screen of the current engine. False (nothing built) when
    // there is no engine or another overlay owns the screen.
    bool Open();
    // Gives the screen back; the widgets go with the next ordinary frame.
    void Close();

    void OverlayFrame(float runDeltaTime) override;

    bool IsOpen() const { return open_; }
    bool IsEarned() const { return earned_; }
    double Remaining() const;
    // The countdown as shown: whole seconds rounded up, empty once it has run out.
    std::string CountdownText() const;
    bool CloseShown() const;

private:
    void Build();
    void Refresh();

    std::string title_;
    double countdown_;
    bool rewarded_;
    AdvertViewer viewer_;
    double elapsed_ = 0.0;
    bool open_ = false;
    bool earned_ = false;
    bool closed_ = false;
    engine::Ref<engine::GameObject> root_;
    engine::Ref<engine::Text> countdownText_;
    engine::Ref<engine::GameObject> closeButton_;
};

}  // namespace platform
