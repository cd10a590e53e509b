/*
 * Keeps a list of timed world-space points and turns it into a ribbon mesh. LateUpdate drops old
 * points, adds new ones and refreshes the bounds; PrepareDraw then either builds the vertices and
 * triangles or only sizes the index list. Points stay ordered from oldest to newest, which expiry,
 * the ribbon's direction and the distance test against the last point all depend on.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Mesh.h"

namespace engine {

TrailRenderer::TrailRenderer() : mesh_(std::make_shared<Mesh>("Trail")) {
    castShadows = false;
}

// A copy takes the settings, not the points, and draws its own mesh.
TrailRenderer::TrailRenderer(const TrailRenderer& o)
    : Renderer(o),
      time(o.time),
      minVertexDistance(o.minVertexDistance),
      widthMultiplier(o.widthMultiplier),
      widthCurve(o.widthCurve),
      colorGradient(o.colorGradient),
      emitting(o.emitting),
      alignment(o.alignment),
      flatNormal(o.flatNormal),
      mesh_(std::make_shared<Mesh>("Trail")) {}

TrailRenderer::~TrailRenderer() = default;

void TrailRenderer::Clear() {
    points_.clear();
    mesh_->Clear();
    UpdateBounds();
}

void TrailRenderer::AddPosition(const Vector3& position) {
    points_.push_back({position, Time::time()});
}

// With a time of 5, a point born 2 seconds ago gives 0.4. A time of zero or less returns 1 before
// the division.
float TrailRenderer::NormalizedAge(int index) const {
    if (time <= 0.0f) return 1.0f;
    float age = Time::time() - points_.at(static_cast<size_t>(index)).birthTime;
    return std::clamp(age / time, 0.0f, 1.0f);
}

void TrailRenderer::Expire(float now) {
    // Points are oldest first, so the expired ones are a prefix.
    auto alive = std::find_if(points_.begin(), points_.end(),
                              [&](const Point& p) { return now - p.birthTime < time; });
    // A point exactly `time` seconds old goes too, and a time of zero or less empties the list.
    points_.erase(points_.begin(), alive);
}

void TrailRenderer::LateUpdate() {
    float now = Time::time();
    // Expiring first means the distance test below only sees a living point; once a standing
    // object's last point has gone, it gets a fresh one.
    Expire(now);
    if (emitting) {
        Vector3 here = transform().position();
        if (points_.empty() || glm::distance(points_.back().position, here) >= minVertexDistance)
            points_.push_back({here, now});
    }
    UpdateBounds();
}

void TrailRenderer::UpdateBounds() {
    Vector3 head = transform().position();
    if (points_.empty()) {
        // With no points the bounds shrink to a zero-sized box at the object.
        mesh_->SetBounds(Bounds(head, Vector3(0.0f)));
        return;
    }
    Vector3 lo = points_.front().position, hi = lo;
    for (const Point& p : points_) {
        lo = glm::min(lo, p.position);
        hi = glm::max(hi, p.position);
    }
    // The ribbon reaches to the object only while emitting, so otherwise the head must not stretch
    // the box.
    if (emitting) {
        lo = glm::min(lo, head);
        hi = glm::max(hi, head);
    }
    float half = 0.0f;
    // The margin is half the widest key: keys of 0.5 and 2 with a multiplier of 3 give 2 × 3 × 0.5
    // = 3 metres on each side.
    for (const Keyframe& k : widthCurve.Keys()) half = std::max(half, std::abs(k.value));
    if (widthCurve.Keys().empty()) half = 0.0f;
    half *= std::abs(widthMultiplier) * 0.5f;
    Bounds b;
    b.SetMinMax(lo - Vector3(half), hi + Vector3(half));
    mesh_->SetBounds(b);
}

const Mesh* TrailRenderer::renderMesh() const {
    return mesh_.get();
}

void TrailRenderer::PrepareDraw(const CameraView* camera, bool buildGeometry) {
    // The object may have moved since LateUpdate, and the head moves with it.
    UpdateBounds();
    if (buildGeometry) {
        BuildRibbon(camera, Time::time());
        return;
    }
    // Headless only the triangle count is kept, for the null renderer's culling and counts.
    size_t n = points_.size();
    // The head counts under the same condition as in BuildRibbon, so both paths give the same
    // triangle count.
    if (emitting && n > 0 && glm::distance(points_.back().position, transform().position()) > 1e-4f) ++n;
    // Each pair of neighbouring points makes two triangles: 4 points give 3 × 6 = 18 indices.
    // Their values are all zero because only the count matters here.
    indices_.assign(n >= 2 ? (n - 1) * 6 : 0, 0u);
    mesh_->AssignTriangles(indices_);
}

void TrailRenderer::BuildRibbon(const CameraView* camera, float now) {
    line_.clear();
    ages_.clear();
    for (const Point& p : points_) {
        line_.push_back(p.position);
        ages_.push_back(time > 0.0f ? std::clamp((now - p.birthTime) / time, 0.0f, 1.0f) : 1.0f);
    }
    Vector3 head = transform().position();
    // A head lying on the last point would add a segment without length, so it is left out.
    if (emitting && !line_.empty() && glm::distance(line_.back(), head) > 1e-4f) {
        line_.push_back(head);
        ages_.push_back(0.0f);
    }
    const size_t n = line_.size();
    if (n < 2) {
        // Fewer than two points make no ribbon; the bounds are put back after Clear so that those
        // from UpdateBounds stay in force.
        Bounds keep = mesh_->bounds();
        mesh_->Clear();
        mesh_->SetBounds(keep);
        return;
    }

    auto& v = mesh_->MutableVertices();
    auto& nrm = mesh_->MutableNormals();
    auto& uv = mesh_->MutableUVs();
    auto& col = mesh_->MutableColors();
    v.resize(n * 2);
    nrm.resize(n * 2);
    uv.resize(n * 2);
    col.resize(n * 2);
    facing_.resize(n);
    Vector3 lastSide(1.0f, 0.0f, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        // The direction runs from the previous point to the next one, which smooths corners; at
        // either end the point itself stands in for the missing neighbour.
        Vector3 tangent = line_[std::min(i + 1, n - 1)] - line_[i > 0 ? i - 1 : 0];
        Vector3 face = flatNormal;
        if (alignment == TrailAlignment::View) {
            face = camera ? camera->position - line_[i] : -kVectorForward;
            if (camera && glm::dot(face, face) < 1e-8f) face = -camera->forward();
        }
        // A zero flatNormal, for one, would otherwise be normalised into NaN.
        if (glm::dot(face, face) < 1e-8f) face = kVectorUp;
        face = glm::normalize(face);
        Vector3 side = glm::cross(face, tangent);
        if (glm::dot(side, side) > 1e-12f)
            lastSide = glm::normalize(side);  // a standing point keeps its neighbour's direction
        float half = WidthAt(ages_[i]) * 0.5f;
        Color c = colorGradient.Evaluate(ages_[i]);
        // The texture runs from 0 at the oldest point to 1 at the newest by index, not by length:
        // 5 points give 0, 0.25, 0.5, 0.75 and 1.
        float u = static_cast<float>(i) / static_cast<float>(n - 1);
        v[i * 2] = line_[i] - lastSide * half;
        v[i * 2 + 1] = line_[i] + lastSide * half;
        nrm[i * 2] = nrm[i * 2 + 1] = face;
        uv[i * 2] = Vector2(u, 0.0f);
        uv[i * 2 + 1] = Vector2(u, 1.0f);
        col[i * 2] = col[i * 2 + 1] = c;
        facing_[i] = face;
    }
    indices_.clear();
    for (size_t i = 0; i + 1 < n; ++i) {
        // Point i owns vertices 2i and 2i + 1, so segment 1 joins 2 and 3 to 4 and 5.
        uint32_t l0 = static_cast<uint32_t>(i * 2), r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
        // Front faces wind clockwise; pick the order that shows the ribbon's face to the viewer.
        Vector3 normal = glm::cross(v[l1] - v[l0], v[r1] - v[l0]);
        if (glm::dot(normal, facing_[i]) >= 0.0f)
            indices_.insert(indices_.end(), {l0, l1, r1, l0, r1, r0});
        else
            indices_.insert(indices_.end(), {l0, r1, l1, l0, r0, r1});
    }
    mesh_->AssignTriangles(indices_);
}

std::shared_ptr<Material> TrailRenderer::CreateDefaultMaterial(BlendMode blend) {
    auto m = Material::Create("Particles", "Default-Trail");
    m->blendMode = blend;
    m->cullMode = CullMode::Off;
    return m;
}

}  // namespace engine
