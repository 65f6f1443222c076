// Templates by resource path in the running engine, read once and kept for the engine's life.
#include "engine/content/internal/TemplateLoader.h"

#ifndef QF_ASSETS_DIR_DEFAULT
#define QF_ASSETS_DIR_DEFAULT "assets"
#endif

namespace qf {

namespace {

// The static is made at the first call, so the default holds until SetAssetsRoot replaces it.
std::filesystem::path& Root() {
    static std::filesystem::path root = Resources::DefaultAssetsRoot();
    return root;
}

// Templates are objects of one engine, so their cache lives and dies with it.
class ContentCache final : public Service {
public:
    content::TemplateLoader loader;
};

// Null without an engine, so both loads check it first. Otherwise it gives the engine's own cache,
// added as a service on first use.
ContentCache* Cache() {
    if (!Engine::Exists()) return nullptr;
    Engine& engine = Engine::Current();
    if (auto* cache = engine.GetService<ContentCache>()) return cache;
    return &engine.EmplaceService<ContentCache>();
}

TemplateResult NoEngine(std::string_view path) {
    TemplateResult result;
    result.problems.push_back({std::string(path), "/", "no engine is running to hold the template"});
    return result;
}

}  // namespace

// Affects later loads only: the loader keys its entries by file path, root included, so templates
// read under the old root stay cached beside the new ones.
void Resources::SetAssetsRoot(std::filesystem::path dir) {
    Root() = std::move(dir);
}

const std::filesystem::path& Resources::AssetsRoot() {
    return Root();
}

std::filesystem::path Resources::DefaultAssetsRoot() {
    return QF_ASSETS_DIR_DEFAULT;
}

TemplateResult Resources::Load(std::string_view path) {
    ContentCache* cache = Cache();
    if (!cache) return NoEngine(path);
    return cache->loader.Result(cache->loader.Load(Root(), path));
}

TemplateResult Resources::LoadFromText(std::string_view json, std::string_view label) {
    ContentCache* cache = Cache();
    if (!cache) return NoEngine(label);
    return cache->loader.LoadText(json, label, Root());
}

TemplateRef::TemplateRef(std::string path, GameObject* resolved)
    : path(std::move(path)), object(resolved), tried(true) {}

// `tried` is set before the load, so a path that fails is asked for once, not at each call. An
// object destroyed after it was found is not loaded again either: the result is null from then on.
GameObject* TemplateRef::Get() const {
    if (GameObject* o = object.Get()) return o;
    if (tried || path.empty()) return nullptr;
    tried = true;
    object = Resources::Load(path).object;
    return object.Get();
}

}  // namespace qf
