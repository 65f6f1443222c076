// Animators in templates ("controller": "animators/Hero") and the check of controller files
// that content validation runs.
#include <fstream>
#include <sstream>

#include "engine/animation/Animator.h"
#include "engine/animation/internal/ControllerAsset.h"
#include "engine/content/Content.h"

namespace qf {

namespace {

// Resource paths name folders under the assets folder and never leave it.
bool InsideAssets(std::string_view path) {
    // A leading slash must be refused because joining an absolute path to the assets root with the
    // path operator would discard the root.
    if (path.empty() || path.front() == '/') return false;
    size_t at = 0;
    // The comparison includes the end of the string on purpose: "animators/" leaves an empty last
    // segment at that position, and the loop must still reach it to reject it.
    while (at <= path.size()) {
        size_t slash = path.find('/', at);
        std::string_view segment =
            path.substr(at, slash == std::string_view::npos ? std::string_view::npos : slash - at);
        // A backslash or a colon can act as a separator or a drive prefix on Windows, so "..\x"
        // and "C:x" are refused along with "." and "..".
        if (segment.empty() || segment == "." || segment == ".." ||
            segment.find_first_of("\\:") != std::string_view::npos)
            return false;
        if (slash == std::string_view::npos) break;
        at = slash + 1;
    }
    return true;
}

// Creates a throwaway instance of each hook, since whether a field fits is known only by trying to
// set it. Problems carry a path into the file, such as "/states/2/hooks/0/type", and collecting
// goes on after the first one.
std::vector<ContentProblem> CheckHooks(const animation::ControllerAsset& asset) {
    std::vector<ContentProblem> problems;
    for (size_t s = 0; s < asset.states.size(); ++s) {
        const auto& state = asset.states[s];
        for (size_t h = 0; h < state.hooks.size(); ++h) {
            const auto& hook = state.hooks[h];
            std::string at = "/states/" + std::to_string(s) + "/hooks/" + std::to_string(h);
            std::unique_ptr<StateHook> instance = StateHooks::Create(hook.type);
            if (!instance) {
                problems.push_back(
                    {asset.source, at + "/type", "no hook type named \"" + hook.type + "\" is registered"});
                // Without an instance there is nothing to try the fields on.
                continue;
            }
            for (const auto& [field, value] : hook.fields)
                if (!instance->SetField(field, value))
                    problems.push_back({asset.source, at + "/fields/" + field,
                                        "\"" + hook.type + "\" has no field of this name and kind"});
        }
    }
    return problems;
}

// A file that cannot be read or parsed yields a single problem, and hooks are checked only once
// parsing has succeeded.
std::vector<ContentProblem> CheckControllerFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string source = file.generic_string();
    if (!in) return {{source, "/", "cannot be read"}};
    std::ostringstream text;
    text << in.rdbuf();
    AnimatorControllerResult result = ParseAnimatorController(text.str(), source);
    if (!result.Ok()) return {{source, result.errorPath, result.errorMessage}};
    return CheckHooks(result.controller->Asset());
}

}  // namespace

// "animators/Hero" (or "animators/Hero.json") under the assets folder.
template <>
struct FieldCodec<std::shared_ptr<const AnimatorController>> {
    // On failure the problem goes to the reader and the field keeps its earlier value; an explicit
    // null clears it and counts as success.
    static bool Read(const ContentValue& v, std::shared_ptr<const AnimatorController>& out, FieldReader& r) {
        if (v.IsNull()) {
            out.reset();
            return true;
        }
        if (!v.IsString()) {
            r.Problem("expected the resource path of a controller (\"animators/Hero\")");
            return false;
        }
        std::string path(v.AsString());
        if (!InsideAssets(path)) {
            r.Problem("a controller path stays inside the assets folder");
            return false;
        }
        // "animators/Hero" and "animators/Hero.json" therefore load the same file.
        if (!path.ends_with(".json")) path += ".json";
        AnimatorControllerResult result = LoadAnimatorController((Resources::AssetsRoot() / path).generic_string());
        if (!result.Ok()) {
            r.Problem("controller \"" + std::string(v.AsString()) + "\": " + result.error);
            return false;
        }
        out = result.controller;
        return true;
    }
};

// The controller is written straight into the member, without SetController. Binding follows
// later, in the animator's copy constructor or in OnEnable.
void Animator::Reflect(TypeBuilder<Animator>& type) {
    type.Field("controller", &Animator::controller);
    type.Field("updateMode", &Animator::updateMode);
}

// Registers the component and the file check together; the check runs under the name "animators".
void RegisterAnimationTypes() {
    ComponentTypes::Register<Animator>();
    RegisterValidator("animators", CheckControllerFile);
}

}  // namespace qf
