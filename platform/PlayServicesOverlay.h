#pragma once
// A screen of the play-services stand-in over the game: the leaderboards-and-achievements list, or
// the review dialog. A title, columns of text lines side by side (each with a heading) and a row of
// buttons ("<root>/<button>", which a script's press reaches); a button closes it and names the
// choice. A column longer than the screen holds ends in "...". While it is open the engine's
// frames are suspended (Engine::ShowOverlay). Headless nobody is there to press: it closes by
// itself after kHeadlessSeconds of run time, with no choice.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/ScreenOverlay.h"

namespace engine {
class GameObject;
}

namespace platform {

class PlayServicesOverlay : public engine::ScreenOverlay {
public:
    static constexpr int kSortOrder = 32000;  // above every canvas of the game
    static constexpr double kHeadlessSeconds = 1.0;

    struct Column {
        std::string Heading;
        std::vector<std::string> Lines;
    };
    struct Choice {
        std::string Name;   // the button's object name
        std::string Label;  // what it says
    };

    PlayServicesOverlay(std::string rootName, std::string title, std::vector<Column> columns,
                        std::vector<Choice> choices);
    ~PlayServicesOverlay() override;
    PlayServicesOverlay(const PlayServicesOverlay&) = delete;
    PlayServicesOverlay& operator=(const PlayServicesOverlay&) = delete;

    // Once, when it goes: the pressed button's name, or empty when it closed by itself.
    std::function<void(const std::string& choice)> Closed;

    // Builds the widgets and takes the current engine's screen. False (nothing built) with no
    // engine or when another overlay owns the screen.
    bool Open();
    void Close(const std::string& choice = {});
    void OverlayFrame(float runDeltaTime) override;

    bool IsOpen() const { return open_; }
    const std::string& RootName() const { return rootName_; }
    const std::vector<Column>& Columns() const { return columns_; }

private:
    void Build();

    std::string rootName_;
    std::string title_;
    std::vector<Column> columns_;
    std::vector<Choice> choices_;
    bool headless_ = false;
    double elapsed_ = 0.0;
    bool open_ = false;
    bool closed_ = false;
    engine::Ref<engine::GameObject> root_;
};

}  // namespace platform
