/*
 * Draws a finished race as coloured shapes over distance, with heights scaled to the race's own
 * top speed, best drift and highest multiplier. OnEnable draws the recorder's graph once, after
 * the race has ended; Draw can also be called directly and rebuilds everything under a single
 * layer object. Speed columns are made first, then drift bars with the multiplier line, then
 * marks, while the counts returned by Drawn are kept in step with the shapes.
 */
#include "meta/results/RaceGraphView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "race/GameController.h"
#include "race/RaceGraphRecorder.h"
#include "race/hud/HudWidgets.h"
#include "ui/base/StringFormat.h"

namespace Orrindale::Kestova {

namespace {

constexpr engine::Vector2 kCorner{0.0f, 0.0f};
constexpr engine::Color kSpeed{0.35f, 0.62f, 1.0f, 0.55f};
constexpr engine::Color kDrift{1.0f, 0.58f, 0.10f, 1.0f};
constexpr engine::Color kMultiplier{1.0f, 0.90f, 0.25f, 1.0f};
constexpr engine::Color kCrash{0.90f, 0.16f, 0.14f, 1.0f};
constexpr engine::Color kOvertake{0.35f, 0.86f, 0.42f, 1.0f};
constexpr float kHeadroom = 0.9f;  // the tallest thing reaches 90 % of the plot

}  // namespace

void RaceGraphView::OnEnable() {
    // Showing the tab before the race ends leaves drawnOnce_ unset, so a later showing can still
    // draw.
    if (drawnOnce_ || !Source || !GameController::RaceIsEnded()) return;
    Draw(Source->Graph);
}

void RaceGraphView::Draw(const RaceGraph& graph) {
    drawnOnce_ = true;
    drawn_ = {};
    // All shapes hang under this one layer, so destroying it clears the previous drawing.
    if (layer_) engine::GameObject::Destroy(*layer_);
    layer_ = nullptr;
    // Marks alone do not hide the note: only samples and drifts count as something to plot.
    if (Note) Note->gameObject().SetActive(graph.Samples.empty() && graph.Drifts.empty());
    if (!Plot) return;
    const engine::Vector2 size = Plot->Size();
    engine::GameObject& layer = HudWidgets::Empty(Plot->gameObject(), "Drawing", kCorner, {0.0f, 0.0f}, size);
    layer_ = &layer;
    const float height = size.y * kHeadroom;

    // The distance the plot spans: the route, else as far as the race got.
    float length = graph.Length;
    for (const auto& s : graph.Samples) length = std::max(length, s.Distance);
    for (const auto& d : graph.Drifts) length = std::max(length, d.Distance);
    for (const auto& m : graph.Marks) length = std::max(length, m.Distance);
    // Written as a negation so that NaN is caught along with zero; the divisions by length below
    // need a positive value.
    if (!(length > 0.0f)) length = RaceGraph::kSampleSpacing;
    const auto x = [&](float distance) { return std::clamp(distance / length, 0.0f, 1.0f) * size.x; };

    // Speed: the fastest sample of each stretch.
    const int columns =
        std::clamp(static_cast<int>(std::ceil(length / RaceGraph::kSampleSpacing)), 1, kMaxColumns);
    // -1 marks a stretch without samples, to tell it from one where the car stood still at speed
    // 0.
    std::vector<float> fastest(static_cast<std::size_t>(columns), -1.0f);
    float top = 0.0f;
    for (const auto& s : graph.Samples) {
        // With 50 columns over a length of 1000, a sample at 330 gives 16.5 and lands in column
        // 16. One at exactly 1000 gives 50, which the clamp moves into the last column, 49.
        const int c =
            std::clamp(static_cast<int>(s.Distance / length * static_cast<float>(columns)), 0, columns - 1);
        fastest[static_cast<std::size_t>(c)] = std::max(fastest[static_cast<std::size_t>(c)], s.Speed);
        top = std::max(top, s.Speed);
    }
    const float width = size.x / static_cast<float>(columns);
    for (int c = 0; c < columns; ++c) {
        const float speed = fastest[static_cast<std::size_t>(c)];
        if (speed < 0.0f || top <= 0.0f) continue;
        // The minimum of 2 keeps a very slow stretch visible. The fastest column gets the full
        // height, and one at half that speed gets half.
        const float h = std::max(2.0f, speed / top * height);
        // One unit is left as a gap between columns: 100 columns on a plot 500 wide are 5 apart
        // and 4 wide.
        HudWidgets::Shape(layer, "Speed", kCorner, {static_cast<float>(c) * width, 0.0f},
                          {std::max(1.0f, width - 1.0f), h}, engine::Image::Shape::Box, kSpeed);
        ++drawn_.Columns;
    }

    // Drifts: a bar each where it ended, the multiplier as a step line.
    // The multiplier's scale starts at 4, so that a race at 1x does not draw its line at the top.
    int most = 0, highest = 4;
    for (const auto& d : graph.Drifts) {
        most = std::max(most, d.Points);
        highest = std::max(highest, d.Multiplier);
    }
    // A negative lastY means there is no earlier drift to draw the line from. The line expects
    // drifts in order of distance.
    float lastX = 0.0f, lastY = -1.0f;
    for (const auto& d : graph.Drifts) {
        const float at = x(d.Distance);
        const float h = most > 0
                            ? std::max(3.0f, static_cast<float>(d.Points) / static_cast<float>(most) * height)
                            : 3.0f;
        HudWidgets::Shape(layer, "Drift", kCorner, {at - 3.0f, 0.0f}, {6.0f, h}, engine::Image::Shape::Box,
                          kDrift);
        ++drawn_.Bars;
        // With a highest multiplier of 4 or less, 1x sits at a quarter of the height; if the race
        // reached 8x, it sits at an eighth.
        const float y = static_cast<float>(d.Multiplier) / static_cast<float>(highest) * height;
        if (lastY >= 0.0f) {
            // The old level runs flat up to this drift, then a riser joins it to the new one. The
            // riser starts at the lower level, so it works for a falling multiplier as well: from
            // 180 to 90 it starts at 90 and is 90 tall.
            HudWidgets::Shape(layer, "Multiplier", kCorner, {lastX, lastY - 1.5f},
                              {std::max(1.0f, at - lastX), 3.0f}, engine::Image::Shape::Box, kMultiplier);
            HudWidgets::Shape(layer, "Multiplier", kCorner, {at - 1.5f, std::min(lastY, y)},
                              {3.0f, std::max(1.0f, std::fabs(y - lastY))}, engine::Image::Shape::Box,
                              kMultiplier);
            drawn_.Steps += 2;
        }
        lastX = at;
        lastY = y;
    }
    // Carries the last level to the right edge. Three drifts therefore make 2 + 2 + 1 = 5 step
    // segments, and a single drift makes 1.
    if (lastY >= 0.0f) {
        HudWidgets::Shape(layer, "Multiplier", kCorner, {lastX, lastY - 1.5f},
                          {std::max(1.0f, size.x - lastX), 3.0f}, engine::Image::Shape::Box, kMultiplier);
        ++drawn_.Steps;
    }

    // Crashes under the axis, close overtakes over the plot.
    for (const auto& m : graph.Marks) {
        const bool crash = m.Kind == RaceGraph::MarkKind::Crash;
        // Marks are 12 across and centred on their distance. A crash spans -16 to -4, leaving 4
        // below the axis; an overtake starts 4 above the plot.
        HudWidgets::Shape(layer, crash ? "Crash" : "Close Overtake", kCorner,
                          {x(m.Distance) - 6.0f, crash ? -16.0f : size.y + 4.0f}, {12.0f, 12.0f},
                          crash ? engine::Image::Shape::Box : engine::Image::Shape::Circle,
                          crash ? kCrash : kOvertake);
        ++(crash ? drawn_.Crashes : drawn_.Overtakes);
    }
    if (Scale)
        Scale->text = "TOP " + StringFormat::Score(static_cast<int>(std::lround(top))) + " KM/H / " +
                      StringFormat::Score(static_cast<int>(std::lround(length))) + " M";
}

}  // namespace Orrindale::Kestova
