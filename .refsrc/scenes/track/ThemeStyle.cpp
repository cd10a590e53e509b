#include "scenes/track/ThemeStyle.h"

namespace kestova::scenes {

namespace {

ThemeStyle Test() {
    ThemeStyle s{};
    s.asphalt = {0.24f, 0.25f, 0.27f};
    s.shoulder = {0.47f, 0.42f, 0.34f};
    s.marking = {0.92f, 0.92f, 0.88f};
    s.centreMarking = {0.95f, 0.78f, 0.20f};
    s.kerb = {0.75f, 0.74f, 0.70f};
    s.sidewalk = {0.62f, 0.61f, 0.58f};
    s.wall = {0.66f, 0.64f, 0.60f};
    s.rail = {0.72f, 0.74f, 0.76f};
    s.rock = {0.48f, 0.46f, 0.43f};
    s.groundNear = {0.36f, 0.52f, 0.27f};
    s.groundFar = {0.30f, 0.46f, 0.24f};
    s.groundHigh = {0.42f, 0.50f, 0.32f};
    s.water = {0.16f, 0.34f, 0.48f};
    s.foliage = {0.22f, 0.45f, 0.18f};
    s.trunk = {0.36f, 0.25f, 0.16f};
    s.signBoard = {0.12f, 0.36f, 0.70f};
    s.skyTop = {0.25f, 0.47f, 0.80f};
    s.skyHorizon = {0.72f, 0.82f, 0.92f};
    s.skyGround = {0.40f, 0.42f, 0.38f};
    s.fog = {0.72f, 0.80f, 0.88f};
    s.ambient = {0.40f, 0.42f, 0.46f};
    s.sun = {1.0f, 0.96f, 0.88f};
    s.sunDirection = {0.45f, -0.8f, 0.4f};
    s.fogStart = 80.0f;
    s.fogEnd = 600.0f;
    s.terrainRelief = 4.0f;
    s.terrainRise = 0.04f;
    s.sinkBesideRoad = 0.35f;
    return s;
}

ThemeStyle City() {
    ThemeStyle s = Test();
    s.asphalt = {0.19f, 0.19f, 0.21f};
    s.shoulder = {0.40f, 0.38f, 0.36f};  // cobbled gutter
    s.centreMarking = {0.96f, 0.80f, 0.22f};
    s.sidewalk = {0.60f, 0.58f, 0.55f};
    s.groundNear = {0.45f, 0.44f, 0.42f};  // paved
    s.groundFar = {0.40f, 0.41f, 0.40f};
    s.groundHigh = {0.40f, 0.41f, 0.40f};
    s.water = {0.12f, 0.28f, 0.38f};
    s.signBoard = {0.10f, 0.30f, 0.66f};
    s.skyTop = {0.30f, 0.44f, 0.68f};
    s.skyHorizon = {0.86f, 0.78f, 0.68f};  // late afternoon haze
    s.fog = {0.80f, 0.74f, 0.66f};
    s.sun = {1.0f, 0.88f, 0.72f};
    s.sunDirection = {-0.55f, -0.55f, 0.6f};
    s.fogStart = 60.0f;
    s.fogEnd = 520.0f;
    s.terrainRelief = 0.0f;
    s.terrainRise = 0.0f;
    s.sinkBesideRoad = 0.02f;
    return s;
}

ThemeStyle Mountain() {
    ThemeStyle s = Test();
    s.asphalt = {0.27f, 0.27f, 0.28f};
    s.shoulder = {0.50f, 0.47f, 0.42f};  // gravel
    s.rock = {0.50f, 0.48f, 0.46f};
    s.groundNear = {0.33f, 0.45f, 0.25f};
    s.groundFar = {0.28f, 0.40f, 0.24f};
    s.groundHigh = {0.55f, 0.53f, 0.50f};  // bare rock up high
    s.foliage = {0.14f, 0.32f, 0.18f};
    s.signBoard = {0.95f, 0.78f, 0.10f};  // hairpin chevrons
    s.skyTop = {0.22f, 0.42f, 0.78f};
    s.skyHorizon = {0.78f, 0.86f, 0.94f};
    s.fog = {0.76f, 0.82f, 0.90f};
    s.sunDirection = {0.35f, -0.7f, -0.6f};
    s.fogStart = 120.0f;
    s.fogEnd = 900.0f;
    s.terrainRelief = 30.0f;
    s.terrainRise = 0.45f;
    s.sinkBesideRoad = 0.4f;
    return s;
}

ThemeStyle Desert() {
    ThemeStyle s = Test();
    s.asphalt = {0.33f, 0.31f, 0.30f};
    s.shoulder = {0.78f, 0.64f, 0.44f};
    s.marking = {0.95f, 0.93f, 0.86f};
    s.centreMarking = {0.95f, 0.93f, 0.86f};
    s.rock = {0.64f, 0.44f, 0.30f};
    s.groundNear = {0.86f, 0.71f, 0.50f};
    s.groundFar = {0.82f, 0.64f, 0.42f};
    s.groundHigh = {0.90f, 0.76f, 0.55f};
    s.foliage = {0.36f, 0.50f, 0.26f};    // cacti
    s.signBoard = {0.10f, 0.45f, 0.25f};  // highway green
    s.skyTop = {0.20f, 0.45f, 0.85f};
    s.skyHorizon = {0.92f, 0.86f, 0.74f};
    s.skyGround = {0.70f, 0.58f, 0.42f};
    s.fog = {0.90f, 0.82f, 0.68f};
    s.ambient = {0.48f, 0.44f, 0.40f};
    s.sun = {1.0f, 0.95f, 0.82f};
    s.sunDirection = {0.2f, -0.9f, 0.35f};
    s.fogStart = 200.0f;
    s.fogEnd = 1400.0f;
    s.terrainRelief = 9.0f;
    s.terrainRise = 0.03f;
    s.sinkBesideRoad = 0.6f;
    return s;
}

}  // namespace

const ThemeStyle& ThemeStyle::For(Theme theme) {
    static const ThemeStyle test = Test(), city = City(), mountain = Mountain(), desert = Desert();
    switch (theme) {
        case Theme::Test:
            return test;
        case Theme::City:
            return city;
        case Theme::Mountain:
            return mountain;
        case Theme::Desert:
            return desert;
    }
    return test;
}

}  // namespace kestova::scenes
