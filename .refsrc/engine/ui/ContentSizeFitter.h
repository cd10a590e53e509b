#pragma once
// Sizes its object to what the layout group on it needs (LayoutGroup::PreferredSize), on the
// axes asked for, before that group lays out; the object's anchors on such an axis should not
// stretch. A scroll view's content usually carries one.
#include "engine/core/Component.h"

namespace engine {

class ContentSizeFitter : public Component {
    ENGINE_COMPONENT(ContentSizeFitter)
public:
    enum class FitMode { Unconstrained, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::PreferredSize;

    void Fit() const;
};

}  // namespace engine
