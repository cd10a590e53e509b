// The render components inside the engine's frame, headless: the null renderer culls exactly as
// the GL one does, so what is drawn and what is visible can be tested without a screen.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/ImGuiLayer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

// Runs cameras, mesh renderers, lights and settings through headless frames and checks what is
// drawn, listed or copied. Tests place objects with MainCamera and BoxAt, step the engine, then
// read the render system's statistics and the renderers' own visibility. Visibility and statistics
// change only when a frame renders, whereas the main camera, the lists of cameras and lights and
// the sun can be asked for between frames. The component here destroys its victim during Update,
// so that a test can see an object go in the same frame that would have drawn it.
class Destroyer : public Component {
    ENGINE_COMPONENT(Destroyer)
public:
    // Tested before each use, because Update runs again in later frames, when the victim is
    // already gone.
    Ref<GameObject> victim;
    void Update() override {
        if (victim) GameObject::Destroy(*victim);
    }
};

struct RenderComponents : ::testing::Test {
    Engine engine;
    // Must stay below the engine: members are built in the order they are declared, and this one
    // is made by calling the engine.
    RenderSystem& render = engine.AddSystem<RenderSystem>();
    // The mesh and the material are shared by all boxes of a test, so a change to the material
    // itself would show on each of them.
    std::shared_ptr<Mesh> box = MeshBuilder::Box();
    std::shared_ptr<Material> lit = Material::Create("Lit");

    // The tag is what makes Camera::main() find it. Left unturned, the camera looks along +z, so
    // boxes at positive z are in view.
    Camera& MainCamera(const Vector3& at = Vector3(0.0f)) {
        GameObject& o = GameObject::Create("Main Camera");
        o.SetTag("MainCamera");
        o.transform().SetPosition(at);
        return o.AddComponent<Camera>();
    }
    MeshRenderer& BoxAt(const char* name, const Vector3& p) {
        GameObject& o = GameObject::Create(name);
        o.transform().SetPosition(p);
        return MeshRenderer::Attach(o, box, lit);
    }
};

TEST_F(RenderComponents, OnlyActiveEnabledLiveRenderersAreDrawnAndVisible) {
    MainCamera();
    MeshRenderer& ahead = BoxAt("ahead", {0, 0, 10});
    MeshRenderer& behind = BoxAt("behind", {0, 0, -10});
    // This box and the next two stand beside the visible one, well within the view, so that only
    // their state can keep them from being drawn.
    MeshRenderer& hidden = BoxAt("hidden", {1, 0, 10});
    hidden.gameObject().SetActive(false);
    MeshRenderer& off = BoxAt("off", {-1, 0, 10});
    off.SetEnabled(false);
    MeshRenderer& doomed = BoxAt("doomed", {2, 0, 10});
    GameObject::Create("destroyer").AddComponent<Destroyer>().victim = &doomed.gameObject();

    EXPECT_FALSE(ahead.isVisible()) << "nothing rendered yet";
    engine.Step();
    // The doomed box was marked in Update, before rendering: it is not drawn in that frame.
    EXPECT_EQ(render.lastStats().visible, 1);
    // Only the box behind the camera counts as culled. The inactive, disabled and destroyed ones
    // appear in neither number.
    EXPECT_EQ(render.lastStats().culled, 1);
    EXPECT_TRUE(ahead.isVisible());
    EXPECT_FALSE(behind.isVisible());
    EXPECT_FALSE(hidden.isVisible());
    EXPECT_FALSE(off.isVisible());

    hidden.gameObject().SetActive(true);
    off.SetEnabled(true);
    engine.Step();
    // The box ahead and the two just switched back on; the destroyed one does not return.
    EXPECT_EQ(render.lastStats().visible, 3);
    EXPECT_TRUE(hidden.isVisible());
    EXPECT_TRUE(off.isVisible());

    // Turning the camera around swaps what is visible.
    Camera::main()->transform().SetRotation(glm::angleAxis(glm::radians(180.0f), Vector3(0, 1, 0)));
    engine.Step();
    EXPECT_FALSE(ahead.isVisible());
    EXPECT_TRUE(behind.isVisible());
}

TEST_F(RenderComponents, VisibilityNeedsACameraAndFollowsLayers) {
    MeshRenderer& r = BoxAt("box", {0, 0, 10});
    engine.Step();
    EXPECT_FALSE(r.isVisible()) << "no camera";
    EXPECT_EQ(render.camerasRendered(), 0);

    Camera& cam = MainCamera();
    r.gameObject().SetLayer(8);
    // Every bit set except that of layer 8, so this camera leaves out the box although it is
    // straight ahead.
    cam.cullingMask = ~(1u << 8);
    engine.Step();
    EXPECT_FALSE(r.isVisible());
    // A second camera that sees layer 8 is enough.
    GameObject& other = GameObject::Create("Mirror");
    // Its culling mask is left at the default, which includes layer 8. One camera that sees the
    // box makes it visible, whatever the other one skips.
    other.AddComponent<Camera>().depth = 1.0f;
    engine.Step();
    EXPECT_TRUE(r.isVisible());
    EXPECT_EQ(render.camerasRendered(), 2);
}

TEST_F(RenderComponents, MainCameraIsTheFirstEnabledTaggedOne) {
    EXPECT_EQ(Camera::main(), nullptr);
    // Being enabled is not enough; without the tag the camera is passed over.
    GameObject::Create("untagged").AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& a = MainCamera();
    Camera& b = MainCamera({0, 5, 0});
    EXPECT_EQ(Camera::main(), &a);
    a.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &b);
    // Deactivating the object takes its camera out just as disabling the component does.
    b.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // The answer changes at once, with no frame in between.
    a.SetEnabled(true);
    EXPECT_EQ(Camera::main(), &a);
}

TEST_F(RenderComponents, CameraConvertsAtItsPoseAndTheScreenSize) {
    // The camera takes its screen size and its aspect from the input state, so this comes before
    // any conversion.
    Input::state().SetScreenSize(800, 600);
    Camera& cam = MainCamera({0, 2, 0});
    cam.transform().LookAt({0, 2, 10});
    // A point straight ahead lands in the middle of the screen, at (400, 300), and z carries its
    // distance from the camera, here 10.
    Vector3 s = cam.WorldToScreenPoint({0, 2, 10});
    EXPECT_NEAR(s.x, 400.0f, 1e-3f);
    EXPECT_NEAR(s.y, 300.0f, 1e-3f);
    EXPECT_NEAR(s.z, 10.0f, 1e-4f);
    // Looking along +z, world +x is to the right on the screen.
    EXPECT_GT(cam.WorldToScreenPoint({1, 2, 10}).x, 400.0f);
    // The way back: the middle of the screen gives a ray straight ahead.
    Ray ray = cam.ScreenPointToRay({400, 300});
    EXPECT_NEAR(ray.direction.z, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(cam.aspect(), 800.0f / 600.0f);
}

TEST_F(RenderComponents, ClonedCamerasAndLightsKeepTheirSettingsAndTheirOwnPlaceInTheLists) {
    Camera& cam = MainCamera();
    cam.fieldOfView = 35.0f;
    cam.depth = 2.0f;
    cam.backgroundColor = Color(0.1f, 0.2f, 0.3f, 1.0f);
    Light& sun = cam.gameObject().AddComponent<Light>();
    sun.intensity = 1.7f;
    sun.shadows = LightShadows::None;

    GameObject& clone = engine.Instantiate(cam.gameObject());
    auto* camCopy = clone.GetComponent<Camera>();
    auto* sunCopy = clone.GetComponent<Light>();
    ASSERT_NE(camCopy, nullptr);
    ASSERT_NE(sunCopy, nullptr);
    EXPECT_FLOAT_EQ(camCopy->fieldOfView, 35.0f);
    EXPECT_FLOAT_EQ(camCopy->depth, 2.0f);
    EXPECT_EQ(camCopy->backgroundColor, cam.backgroundColor);
    EXPECT_FLOAT_EQ(sunCopy->intensity, 1.7f);
    EXPECT_EQ(sunCopy->shadows, LightShadows::None);
    // The lists follow the order in which components came in, the original before its clone.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{&cam, camCopy}));
    EXPECT_EQ(Light::allLights(), (std::vector<Light*>{&sun, sunCopy}));

    GameObject::Destroy(cam.gameObject());
    // The original leaves the lists with this step. After it cam and sun refer to destroyed
    // components, so only the copies are used.
    engine.Step();
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{camCopy}) << "the original left, the clone stayed";
    EXPECT_EQ(Light::allLights(), std::vector<Light*>{sunCopy});
    // Disabling takes the light off the list at once, without a frame.
    sunCopy->SetEnabled(false);
    EXPECT_TRUE(Light::allLights().empty());
}

TEST_F(RenderComponents, OwnMaterialCopiesLeaveTheSharedOneAndClonesAlone) {
    MeshRenderer& a = BoxAt("a", {0, 0, 10});
    MeshRenderer& b = BoxAt("b", {0, 0, 12});
    // The first call makes a copy of the shared material for this renderer alone, and later calls
    // return that same copy.
    Material* own = a.material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, lit.get());
    own->SetFloat("_Glow", 3.0f);
    EXPECT_EQ(a.material(), own) << "made once";
    // The shared material keeps its glow of 1, so the write went to the copy only.
    EXPECT_FLOAT_EQ(lit->GetFloat("_Glow"), 1.0f);
    EXPECT_EQ(b.sharedMaterial(), lit);

    GameObject& clone = engine.Instantiate(a.gameObject());
    auto* copy = clone.GetComponent<MeshRenderer>();
    ASSERT_NE(copy, nullptr);
    // Asked before material(), which is the call that gives the clone a copy of its own.
    EXPECT_EQ(copy->sharedMaterial().get(), own) << "a clone draws what the original drew";
    EXPECT_NE(copy->material(), own) << "but its own copy is its own";
    EXPECT_EQ(copy->renderMesh(), box.get()) << "the clone's renderer finds the clone's filter";

    // Setting a shared material drops the earlier copy, so the next material() call copies again.
    a.SetSharedMaterial(lit);
    EXPECT_NE(a.material(), lit.get()) << "a new shared material gets a new copy";
}

TEST_F(RenderComponents, PropertyBlocksReachTheDrawItemPerSlot) {
    MeshRenderer& r = BoxAt("car", {0, 0, 10});
    // Both slots use the same material, so only the property blocks can tell them apart.
    r.SetSharedMaterials({lit, lit});
    MaterialPropertyBlock paint;
    paint.SetColor("_DecalPrimaryColor", Color::Red());
    r.SetPropertyBlock(paint, 1);
    MaterialPropertyBlock gate;
    gate.SetColor("_Color", Color::Green());
    // Without a slot number the block applies to the whole renderer and is kept apart from the one
    // for slot 1.
    r.SetPropertyBlock(gate);

    DrawItem item;
    // Filled directly, so neither a camera nor a frame is needed.
    ASSERT_TRUE(r.FillDrawItem(item));
    ASSERT_NE(item.propertyBlock, nullptr);
    EXPECT_EQ(item.propertyBlock->GetColor("_Color"), Color::Green());
    ASSERT_EQ(item.slotPropertyBlocks.size(), 2u);
    EXPECT_TRUE(item.slotPropertyBlocks[0].isEmpty());
    EXPECT_EQ(item.slotPropertyBlocks[1].GetColor("_DecalPrimaryColor"), Color::Red());
    // Column 3 of the matrix holds the translation.
    EXPECT_EQ(item.localToWorld[3], Vector4(0, 0, 10, 1));
    EXPECT_EQ(item.worldBounds.center, Vector3(0, 0, 10));

    MaterialPropertyBlock out;
    r.GetPropertyBlock(out, 1);
    EXPECT_EQ(out.GetColor("_DecalPrimaryColor"), Color::Red());
    // Slot 5 does not exist. The block passed in still held red from the call before and comes
    // back empty, so no stale values remain.
    r.GetPropertyBlock(out, 5);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_TRUE(r.HasPropertyBlock());
    EXPECT_FLOAT_EQ(lit->GetColor("_Color").g, 1.0f);  // the shared material still white
}

TEST_F(RenderComponents, SunAndShadowsComeFromLightsSettingsAndQuality) {
    EXPECT_FALSE(RenderSettings::Current().Environment().sun.enabled);
    GameObject& dim = GameObject::Create("dim");
    dim.AddComponent<Light>().intensity = 0.3f;
    GameObject& bright = GameObject::Create("bright");
    Light& sun = bright.AddComponent<Light>();
    sun.intensity = 1.2f;
    bright.transform().LookAt({0, -1, 1});
    GameObject& lamp = GameObject::Create("lamp");
    // The strongest light of the three, but a point light, so it must not be taken for the sun.
    Light& point = lamp.AddComponent<Light>();
    point.type = LightType::Point;
    point.intensity = 5.0f;

    EXPECT_EQ(RenderSettings::Current().ActiveSun(), &sun) << "brightest directional light";
    RenderEnvironment e = RenderSettings::Current().Environment();
    EXPECT_TRUE(e.sun.enabled);
    // Looking from the origin towards (0, -1, 1) gives that direction at length 1, hence √0.5 for
    // both parts.
    EXPECT_NEAR(e.sun.direction.y, -std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(e.sun.direction.z, std::sqrt(0.5f), 1e-5f);
    EXPECT_FLOAT_EQ(e.sun.intensity, 1.2f);
    EXPECT_TRUE(e.sun.castShadows);
    EXPECT_EQ(e.shadows, ShadowQuality::High);  // highest level by default

    // A sun set by hand wins over the brightest light, even at an intensity of 0.3.
    RenderSettings::Current().sun = dim.GetComponent<Light>();
    EXPECT_EQ(RenderSettings::Current().ActiveSun(), dim.GetComponent<Light>());
    sun.shadows = LightShadows::None;
    RenderSettings::Current().sun = &sun;
    EXPECT_FALSE(RenderSettings::Current().Environment().sun.castShadows);

    QualitySettings::SetQualityLevel(0);
    EXPECT_EQ(RenderSettings::Current().Environment().shadows, ShadowQuality::Off);
    // Levels out of range are clamped: 99 becomes the last of the six, 5, and -3 becomes 0.
    QualitySettings::SetQualityLevel(99);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::count() - 1);
    QualitySettings::SetQualityLevel(-3);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(QualitySettings::names().front(), "Very Low");
    EXPECT_EQ(QualitySettings::count(), 6);

    RenderSettings::Current().fog = true;
    RenderSettings::Current().fogStartDistance = 12.0f;
    // The environment is a copy made on each call, so it has to be fetched again to show the fog.
    e = RenderSettings::Current().Environment();
    EXPECT_TRUE(e.fog);
    EXPECT_FLOAT_EQ(e.fogStartDistance, 12.0f);
}

TEST_F(RenderComponents, ScreenshotNeedsADisplay) {
    std::string error;
    // Saving fails with a message the caller can show, instead of writing an empty picture.
    EXPECT_FALSE(render.SaveScreenshot("/tmp/never.png", &error));
    EXPECT_EQ(error, "no screenshot without a display (running headless)");
    // The 2D layer still runs headless, so UI code behaves the same without a screen.
    render.Canvas().FillRect({0, 0, 10, 10}, Color::Red());
    // The rectangle is only recorded when it is asked for; the step turns it into the vertices
    // counted below.
    engine.Step();
    EXPECT_GT(render.Ui().lastVertexCount(), 0);
}

}  // namespace
}  // namespace engine
