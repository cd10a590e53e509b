#pragma once
// Shared by the render tests: a real window (the suite runs under xvfb-run), and a small scene
// of draw items. Without a display the tests fail, unless KESTOVA_NO_DISPLAY_OK=1 says that a
// machine without one is expected.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/GeometryUtility.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Screenshot.h"
#include "engine/window/Window.h"

namespace engine::testing_support {

class RenderTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 360;

    void SetUp() override {
        std::string why;
        WindowOptions options;
        options.title = "Kestova render test";
        options.width = kWidth;
        options.height = kHeight;
        options.vsync = false;
        options.resizable = false;
        window_ = Window::Create(options, &why);
        if (!window_) {
            const char* ok = std::getenv("KESTOVA_NO_DISPLAY_OK");
            if (ok && std::string(ok) == "1") GTEST_SKIP() << "no display: " << why;
            FAIL() << "render tests need a display (run them under xvfb-run; set KESTOVA_NO_DISPLAY_OK=1 to "
                      "skip them on purpose): "
                   << why;
        }
        // Let the window manager (if any) settle the size before reading pixels back.
        RawInput input;
        window_->PollEvents(input);
        renderer_ = std::make_unique<GlRenderer>();
    }

    void TearDown() override {
        renderer_.reset();
        window_.reset();
    }

    Vector2Int Size() const { return window_->DrawableSize(); }

    CameraView LookingAt(const Vector3& eye, const Vector3& target) const {
        CameraView cam;
        cam.position = eye;
        cam.rotation = LookRotationTowards(eye, target);
        cam.pixelSize = Size();
        cam.fieldOfView = 60.0f;
        cam.nearClipPlane = 0.3f;
        cam.farClipPlane = 500.0f;
        return cam;
    }

    Image Capture() const { return Screenshot::Capture(Size()); }

    std::unique_ptr<Window> window_;
    std::unique_ptr<GlRenderer> renderer_;
};

// Owns meshes, materials and blocks so that the draw items' spans stay valid.
struct TestScene {
    struct Object {
        std::shared_ptr<Mesh> mesh;
        std::vector<std::shared_ptr<Material>> materials;
        MaterialPropertyBlock block;
        std::vector<MaterialPropertyBlock> slotBlocks;
        Matrix4x4 world{1.0f};
        bool castShadows = true;
    };
    std::vector<std::unique_ptr<Object>> objects;
    std::vector<DrawItem> items;

    Object& Add(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, const Vector3& position) {
        auto o = std::make_unique<Object>();
        o->mesh = std::move(mesh);
        o->materials.push_back(std::move(material));
        o->world = glm::translate(Matrix4x4(1.0f), position);
        objects.push_back(std::move(o));
        return *objects.back();
    }

    std::span<const DrawItem> Items() {
        items.clear();
        for (const auto& o : objects) {
            DrawItem d;
            d.mesh = o->mesh.get();
            d.materials = o->materials;
            d.propertyBlock = o->block.isEmpty() ? nullptr : &o->block;
            d.slotPropertyBlocks = o->slotBlocks;
            d.localToWorld = o->world;
            d.worldBounds = GeometryUtility::TransformBounds(o->mesh->bounds(), o->world);
            d.castShadows = o->castShadows;
            items.push_back(d);
        }
        return items;
    }
};

inline std::shared_ptr<Material> LitColor(const Color& c) {
    auto m = Material::Create("Lit");
    m->SetMainColor(c);
    return m;
}

// "Mostly this channel": the dominant channel beats both others by a clear margin.
inline bool Dominant(const Color32& p, int channel, int margin = 40) {
    int v[3] = {p.r, p.g, p.b};
    for (int i = 0; i < 3; ++i)
        if (i != channel && v[channel] < v[i] + margin) return false;
    return true;
}

inline int Brightness(const Color32& p) {
    return p.r + p.g + p.b;
}

}  // namespace engine::testing_support
