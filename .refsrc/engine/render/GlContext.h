#pragma once
// Tracks the lifetime of the window's GL context, so that GPU copies of meshes, textures and
// programs can be freed safely: after the context is gone their GL names mean nothing, and
// calling GL then would crash.
#include <cstdint>

namespace engine {

class GlContext {
public:
    // 0 while no context exists; a new number for every context made.
    static uint64_t Generation();
    static bool IsAlive(uint64_t generation) { return generation != 0 && generation == Generation(); }

    static void Created();
    static void Destroyed();
};

}  // namespace engine

namespace engine {

// Base of a GPU copy hung on a CPU-side asset (mesh, texture, shader). The asset keeps it alive;
// the GL renderer creates it on first use and refreshes it when the asset's version changes.
struct GpuResource {
    virtual ~GpuResource() = default;
    uint64_t contextGeneration = 0;
    uint64_t version = 0;
};

}  // namespace engine
