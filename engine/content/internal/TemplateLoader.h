// Builds templates from their JSON files and keeps each one by file, with the problems found.
// Resources keeps one loader per engine; the asset check uses a loader of its own.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Content.h"

namespace qf {
namespace content {
class TemplateLoader;
}

namespace detail {
// The state of one document being read: where problems go and what references resolve against.
struct ReadSession {
    std::string file;  // as shown in problems
    std::string path;  // JSON path of the value being read
    std::vector<ContentProblem>* problems = nullptr;
    GameObject* root = nullptr;                 // the template being built, if any
    content::TemplateLoader* loader = nullptr;  // resolves template references, if any
    std::filesystem::path assetsRoot;
    std::vector<std::string>* dependencies = nullptr;  // keys of the templates referenced
};
}  // namespace detail

namespace content {

// A resource path as given, checked to stay inside the assets folder; "" when refused, with
// the reason in `why`. A trailing ".json" is dropped.
std::string NormalizeResourcePath(std::string_view path, std::string& why);

// The registered type of that name, or null.
const detail::TypeInfo* FindComponentType(std::string_view name);

// The object at `path` below `root` ("Body/Bow"; "" or "." is `root`), following names from
// parent to child; null with a problem naming `where` ("this template") when there is none or
// the path names several.
GameObject* FindObjectUnder(GameObject& root, std::string_view path, FieldReader& reader, std::string_view where);

class TemplateLoader {
public:
    enum class State { Loading, Ready, Missing, Refused, Broken };
    struct Entry {
        State state = State::Loading;
        std::string resourcePath;  // as asked for
        Handle<GameObject> object;
        std::vector<ContentProblem> problems;   // of this file only
        std::vector<std::string> dependencies;  // keys of the templates it references
    };

    // The template for `resourcePath` under `assetsRoot`, read on first use. `key` receives the
    // entry's key (for dependencies). A template that refers back to one still being read gets
    // the partly built template, which is complete by the time anything instantiates it.
    const Entry& Load(const std::filesystem::path& assetsRoot, std::string_view resourcePath,
                      std::string* key = nullptr);
    // A template from text, not kept.
    TemplateResult LoadText(std::string_view json, std::string_view label, const std::filesystem::path& assetsRoot);
    // The entry's template with its own problems and those of every template it refers to.
    TemplateResult Result(const Entry& entry) const;
    // Destroys every template this loader built (the asset check leaves nothing behind).
    void DestroyAll();
    // "pieces/A -> pieces/B -> pieces/A": the templates being read, from `resourcePath` (one of
    // them) to the last, and back to it; how an instance cycle is named.
    std::string CycleThrough(std::string_view resourcePath) const;

private:
    void Build(std::string_view json, const std::string& label, const std::filesystem::path& assetsRoot, Entry& entry);
    void CollectProblems(const Entry& entry, std::vector<ContentProblem>& out, std::vector<const Entry*>& seen) const;

    std::map<std::string, Entry, std::less<>> entries;  // by file; std::map keeps entries in place
    std::vector<std::string> building;                  // resource paths being read, outermost first
};

}  // namespace content
}  // namespace qf
