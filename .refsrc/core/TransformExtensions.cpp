/*
 * Replaces one coordinate of a transform's world or local position. Each public setter picks an
 * axis (0 for x, 1 for y, 2 for z) and one of two helper templates, which copy the position,
 * change that component and write the whole vector back.
 */
#include "core/TransformExtensions.h"

namespace Orrindale {

namespace {
template <int Axis>
void SetGlobal(engine::Transform& t, float value) {
    engine::Vector3 p = t.position();
    p[Axis] = value;
    t.SetPosition(p);
}
template <int Axis>
void SetLocal(engine::Transform& t, float value) {
    engine::Vector3 p = t.localPosition();
    p[Axis] = value;
    t.SetLocalPosition(p);
}
}  // namespace

void TransformExtensions::SetGlobalX(engine::Transform& t, float x) {
    SetGlobal<0>(t, x);
}
void TransformExtensions::SetGlobalY(engine::Transform& t, float y) {
    SetGlobal<1>(t, y);
}
void TransformExtensions::SetGlobalZ(engine::Transform& t, float z) {
    SetGlobal<2>(t, z);
}
void TransformExtensions::SetLocalX(engine::Transform& t, float x) {
    SetLocal<0>(t, x);
}
void TransformExtensions::SetLocalY(engine::Transform& t, float y) {
    SetLocal<1>(t, y);
}
void TransformExtensions::SetLocalZ(engine::Transform& t, float z) {
    SetLocal<2>(t, z);
}

}  // namespace Orrindale
