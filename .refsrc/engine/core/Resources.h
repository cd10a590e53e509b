#pragma once
// Data assets by path. Every asset is a JSON file below the resource root:
//
//   assets/Settings.json        Resources::Load<GameBalance::Settings>("Settings")
//   assets/cars/Kestrel.json    Resources::Load<CarPreset>("cars/Kestrel")
//
// A file is an object whose "type" names the asset class by its full C++ name
// ("GameBalance::Settings"); without one, Load<T> reads it as a T. A path is loaded once per
// process and the same object is handed to everyone who asks (listeners added to a channel stay on
// it across scenes; remote configuration edits the cached copy). Load-all results come in path
// order, so they do not depend on the file system.
//
// Failures (missing file, invalid JSON, unknown or wrong type, a field of the wrong kind) are
// logged as errors and give nullptr; they never throw. A path that failed is not read again until
// the root is set anew, UnloadAll runs or an asset is added there, so it is logged once per run
// however often it is asked for. Main thread only.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AssetTypes.h"
#include "engine/core/ScriptableObject.h"
#include "engine/core/TypeName.h"

namespace engine {

class Resources {
public:
    // Where asset files live; the app and the tests choose it. Changing it keeps what is loaded.
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& root();

    // The asset at `path` (below the root, without ".json"), loading it on first use.
    template <class T>
    static T* Load(std::string_view path) {
        [[maybe_unused]] static const bool registered = AssetTypes::Register<T>();
        ScriptableObject* asset = LoadAsset(path, TypeName<T>());
        if (asset == nullptr) return nullptr;
        if (T* typed = dynamic_cast<T*>(asset)) return typed;
        ReportWrongType(*asset, TypeName<T>());
        return nullptr;
    }

    // Every asset of class T (or derived from it) in `folder` and its subfolders, sorted by path.
    // Files of other classes are left unloaded; broken files are logged and skipped.
    template <class T>
    static std::vector<T*> LoadAll(std::string_view folder) {
        [[maybe_unused]] static const bool registered = AssetTypes::Register<T>();
        std::vector<T*> out;
        for (ScriptableObject* asset :
             LoadAllAssets(folder, [](const AssetType& t) { return AssetTypes::IsA<T>(t); }))
            if (T* typed = dynamic_cast<T*>(asset)) out.push_back(typed);
        return out;
    }

    // Untyped forms. `defaultType` is the class of a file that names none.
    static ScriptableObject* LoadAsset(std::string_view path, std::string_view defaultType = {});
    static std::vector<ScriptableObject*> LoadAllAssets(std::string_view folder,
                                                        const std::function<bool(const AssetType&)>& accept);

    // Registers an asset made in code under `path`, as if it had been loaded from there (its
    // OnLoad runs). Refused, with an error, when the path is taken.
    static ScriptableObject* Add(std::string_view path, std::unique_ptr<ScriptableObject> asset);
    template <class T>
    static T* Add(std::string_view path, std::unique_ptr<T> asset) {
        return static_cast<T*>(Add(path, std::unique_ptr<ScriptableObject>(std::move(asset))));
    }

    static bool IsLoaded(std::string_view path);
    // Forgets every asset (tests). Refs to them read null afterwards; raw pointers dangle.
    static void UnloadAll();

private:
    static ScriptableObject* Create(const std::string& key, const nlohmann::json& doc,
                                    std::string_view defaultType);
    static ScriptableObject* Adopt(const std::string& key, std::unique_ptr<ScriptableObject> asset,
                                   const nlohmann::json* doc);
    static void ReportWrongType(const ScriptableObject& asset, std::string_view expected);
};

}  // namespace engine
