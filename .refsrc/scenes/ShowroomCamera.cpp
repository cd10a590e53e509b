/*
 * Derives the pose from game time alone on each call, so there is no view counter to keep in step.
 */
#include "scenes/ShowroomCamera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace kestova::scenes {

int ShowroomCamera::ViewAt(float time) const {
    if (Views.empty() || !(Period > 0.0f)) return 0;
    // With three views and a period of 2, 7 s gives step 3, which wraps to view 0.
    const long step = static_cast<long>(std::floor(std::max(time, 0.0f) / Period));
    return static_cast<int>(step % static_cast<long>(Views.size()));
}

void ShowroomCamera::Apply() {
    if (Views.empty()) return;
    const int view = ViewAt(engine::Time::time());
    const View& v = Views[static_cast<size_t>(view)];
    transform().SetPosition(v.Position);
    transform().LookAt(v.Target);
    if (Look) {
        const int wing = view >= FirstWingView ? view - FirstWingView : -1;
        if (wing != Look->WingIndex() && wing < static_cast<int>(Look->Wings().size())) Look->SetWing(wing);
    }
}

}  // namespace kestova::scenes
