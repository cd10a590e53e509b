/*
 * Looks up the current engine's save hooks; Active also copes with having no engine, by returning
 * a set of null hooks.
 */
#include "saves/SaveSeams.h"

#include "engine/core/Engine.h"

namespace Orrindale::Kestova::Saves {

SaveSeams& SaveSeams::Current() {
    return engine::Engine::Current().Services().Get<SaveSeams>();
}

const SaveSeams& SaveSeams::Active() {
    static const SaveSeams none;
    engine::Engine* engine = engine::Engine::TryCurrent();
    return engine ? engine->Services().Get<SaveSeams>() : none;
}

}  // namespace Orrindale::Kestova::Saves
