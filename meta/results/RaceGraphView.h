#pragma once
// The results' "Race graph" tab: the race along the road's distance, from the start at the left to
// the route's end at the right. The speed as columns (the fastest of each stretch), each banked
// drift as a bar where it ended (its points) with the multiplier as a step line over them, crashes
// as red marks under the axis and close overtakes as green marks over it. Built from the race's
// recording when the tab first shows after the race; a race that ended at the start shows a note.
#include <string>

#include "core/BaseBehaviour.h"
#include "engine/core/Ref.h"
#include "race/RaceGraph.h"

class RaceGraphRecorder;

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace Orrindale::Kestova {

class RaceGraphView : public BaseBehaviour {
    ENGINE_COMPONENT(RaceGraphView)
public:
    static constexpr int kMaxColumns = 100;

    engine::Ref<RaceGraphRecorder> Source;
    engine::Ref<engine::RectTransform> Plot;  // the drawing area
    engine::Ref<engine::Text> Note;           // shown when there is nothing to plot
    engine::Ref<engine::Text> Scale;          // the top speed and the distance

    void OnEnable() override;
    // Draws `graph` into the plot, replacing what was drawn.
    void Draw(const RaceGraph& graph);
    // What was drawn: how many speed columns, drift bars, step segments and marks.
    struct Counts {
        int Columns = 0, Bars = 0, Steps = 0, Crashes = 0, Overtakes = 0;
    };
    const Counts& Drawn() const { return drawn_; }

private:
    engine::Ref<engine::GameObject> layer_;
    Counts drawn_;
    bool drawnOnce_ = false;
};

}  // namespace Orrindale::Kestova
