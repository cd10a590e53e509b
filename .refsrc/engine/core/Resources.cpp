#include "engine/core/Resources.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>

#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

struct Store {
    std::filesystem::path root;
    std::map<std::string, std::unique_ptr<ScriptableObject>, std::less<>> assets;
    // Assets whose reading failed after something could already point at them (a reference cycle
    // through the failing file). They are dead for every Ref but their memory stays until UnloadAll.
    std::vector<std::unique_ptr<ScriptableObject>> retired;
    // Paths that failed to load since the root was set: asked again they give null without a
    // second line, so a broken asset that is looked up every frame is reported once per run.
    std::set<std::string, std::less<>> failed;
};

Store& TheStore() {
    static Store store;
    return store;
}

std::string Quote(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out += '"';
    out += s;
    out += '"';
    return out;
}

// "cars\\Kestrel.json", "/cars/Kestrel" and "cars/Kestrel" all name "cars/Kestrel". Paths that
// climb out of the root or carry empty segments are refused.
std::optional<std::string> Normalize(std::string_view path, bool allowEmpty) {
    std::string slashed(path);
    for (char& c : slashed)
        if (c == '\\') c = '/';
    std::string_view v = slashed;
    while (v.starts_with("./")) v.remove_prefix(2);
    while (v.starts_with('/')) v.remove_prefix(1);
    while (v.ends_with('/')) v.remove_suffix(1);
    if (v.ends_with(".json")) v.remove_suffix(5);
    const std::string p(v);
    if (p.empty()) return allowEmpty ? std::optional<std::string>(p) : std::nullopt;
    std::size_t start = 0;
    while (start <= p.size()) {
        const std::size_t end = std::min(p.find('/', start), p.size());
        const std::string_view segment(p.data() + start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return std::nullopt;
        start = end + 1;
    }
    return p;
}

std::string Stem(const std::string& key) {
    const std::size_t slash = key.rfind('/');
    return slash == std::string::npos ? key : key.substr(slash + 1);
}

std::optional<nlohmann::json> ReadDocument(const std::string& key) {
    const std::filesystem::path file = TheStore().root / (key + ".json");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        Log::Error("Resource " + Quote(key) + " was not found.");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        Log::Error("Resource " + Quote(key) + " could not be read from disk.");
        return std::nullopt;
    }
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::exception& e) {
        Log::Error("Resource " + Quote(key) + " is not valid JSON: " + e.what());
        return std::nullopt;
    }
    if (!doc.is_object()) {
        Log::Error("Resource " + Quote(key) + " is not a JSON object.");
        return std::nullopt;
    }
    return doc;
}

// The class a document names, or `fallback` when it names none. Null (after an error) when the
// "type" field is not a string.
std::optional<std::string> DocumentType(const std::string& key, const nlohmann::json& doc,
                                        std::string_view fallback) {
    auto it = doc.find("type");
    if (it == doc.end()) return std::string(fallback);
    if (!it->is_string()) {
        Log::Error("Resource " + Quote(key) + " has a \"type\" that is not a string.");
        return std::nullopt;
    }
    return it->get<std::string>();
}

void Retire(const std::string& key) {
    Store& store = TheStore();
    auto it = store.assets.find(key);
    if (it == store.assets.end()) return;
    std::unique_ptr<ScriptableObject> asset = std::move(it->second);
    store.assets.erase(it);
    store.retired.push_back(std::move(asset));
}

}  // namespace

void Resources::SetRoot(std::filesystem::path root) {
    TheStore().root = std::move(root);
    TheStore().failed.clear();
}
const std::filesystem::path& Resources::root() {
    return TheStore().root;
}

ScriptableObject* Resources::LoadAsset(std::string_view path, std::string_view defaultType) {
    const std::optional<std::string> key = Normalize(path, false);
    if (!key) {
        Log::Error("Resource path " + Quote(path) + " is not valid.");
        return nullptr;
    }
    Store& store = TheStore();
    if (auto it = store.assets.find(*key); it != store.assets.end()) return it->second.get();
    if (store.failed.contains(*key)) return nullptr;
    const std::optional<nlohmann::json> doc = ReadDocument(*key);
    ScriptableObject* asset = doc ? Create(*key, *doc, defaultType) : nullptr;
    if (asset == nullptr) store.failed.insert(*key);
    return asset;
}

std::vector<ScriptableObject*> Resources::LoadAllAssets(std::string_view folder,
                                                        const std::function<bool(const AssetType&)>& accept) {
    const std::optional<std::string> key = Normalize(folder, true);
    if (!key) {
        Log::Error("Resource path " + Quote(folder) + " is not valid.");
        return {};
    }
    Store& store = TheStore();
    const std::string prefix = key->empty() ? std::string() : *key + "/";
    std::map<std::string, ScriptableObject*> found;
    for (const auto& [path, asset] : store.assets)
        if (path.starts_with(prefix)) found[path] = asset.get();

    std::vector<std::string> files;
    std::error_code ec;
    const std::filesystem::path dir = store.root / *key;
    if (std::filesystem::is_directory(dir, ec)) {
        for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
            std::string rel = it->path().lexically_relative(store.root).generic_string();
            rel.resize(rel.size() - 5);
            if (!found.contains(rel)) files.push_back(std::move(rel));
        }
    }
    for (const std::string& rel : files) {
        if (store.failed.contains(rel)) continue;
        // An asset of the folder that an earlier one referred to is loaded by now: reading its file
        // again would make a second object under the same path.
        if (const auto loaded = store.assets.find(rel); loaded != store.assets.end()) {
            found[rel] = loaded->second.get();
            continue;
        }
        const std::optional<nlohmann::json> doc = ReadDocument(rel);
        if (!doc) {
            store.failed.insert(rel);
            continue;
        }
        const std::optional<std::string> typeName = DocumentType(rel, *doc, {});
        if (!typeName) store.failed.insert(rel);
        if (!typeName || typeName->empty()) continue;
        // A class this program does not contain cannot be what the caller asks for.
        const AssetType* type = AssetTypes::Find(*typeName);
        if (type == nullptr || !accept(*type)) continue;
        if (ScriptableObject* asset = Create(rel, *doc, {}))
            found[rel] = asset;
        else
            store.failed.insert(rel);
    }

    std::vector<ScriptableObject*> out;
    out.reserve(found.size());
    for (const auto& [path, asset] : found) out.push_back(asset);
    return out;
}

ScriptableObject* Resources::Create(const std::string& key, const nlohmann::json& doc,
                                    std::string_view defaultType) {
    const std::optional<std::string> typeName = DocumentType(key, doc, defaultType);
    if (!typeName) return nullptr;
    if (typeName->empty()) {
        Log::Error("Resource " + Quote(key) + " names no type.");
        return nullptr;
    }
    const AssetType* type = AssetTypes::Find(*typeName);
    if (type == nullptr) {
        Log::Error("Resource " + Quote(key) + " names an unknown type " + Quote(*typeName) + ".");
        return nullptr;
    }
    if (type->create == nullptr) {
        Log::Error("Resource " + Quote(key) + " names the abstract type " + Quote(*typeName) + ".");
        return nullptr;
    }
    return Adopt(key, type->create(), &doc);
}

ScriptableObject* Resources::Add(std::string_view path, std::unique_ptr<ScriptableObject> asset) {
    const std::optional<std::string> key = Normalize(path, false);
    if (!key) {
        Log::Error("Resource path " + Quote(path) + " is not valid.");
        return nullptr;
    }
    if (!asset) return nullptr;
    if (TheStore().assets.contains(*key)) {
        Log::Error("Resource " + Quote(*key) + " is already loaded.");
        return nullptr;
    }
    TheStore().failed.erase(*key);
    return Adopt(*key, std::move(asset), nullptr);
}

ScriptableObject* Resources::Adopt(const std::string& key, std::unique_ptr<ScriptableObject> owned,
                                   const nlohmann::json* doc) {
    ScriptableObject* asset = owned.get();
    asset->assetPath_ = key;
    if (asset->name().empty()) asset->SetName(Stem(key));
    // In the cache before its fields are read, so that a reference cycle back to this path finds
    // this object instead of loading the file a second time.
    TheStore().assets.emplace(key, std::move(owned));
    try {
        const JsonSource reading("Resource " + Quote(key));
        if (doc) asset->FromJson(*doc);
        asset->OnLoad();
    } catch (const std::exception& e) {
        Log::Error("Resource " + Quote(key) + " could not be read: " + e.what());
        asset->Retire();
        Retire(key);
        return nullptr;
    }
    return asset;
}

bool Resources::IsLoaded(std::string_view path) {
    const std::optional<std::string> key = Normalize(path, false);
    return key && TheStore().assets.contains(*key);
}

void Resources::UnloadAll() {
    Store& store = TheStore();
    auto assets = std::move(store.assets);
    auto retired = std::move(store.retired);
    store.assets.clear();
    store.retired.clear();
    store.failed.clear();
    // Destroyed after the store is empty: a destructor that asks Resources finds nothing stale.
    assets.clear();
    retired.clear();
}

void Resources::ReportWrongType(const ScriptableObject& asset, std::string_view expected) {
    Log::Error("Resource " + Quote(asset.assetPath()) + " is a " + std::string(asset.AssetType()) +
               ", not a " + std::string(expected) + ".");
}

}  // namespace engine
