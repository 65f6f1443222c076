// The check of every asset: templates are built, other files read as JSON or handed to the
// validator of their folder, and every problem is listed.
#include <algorithm>
#include <map>
#include <optional>
#include <ostream>
#include <set>

#include "engine/content/internal/Json.h"
#include "engine/content/internal/TemplateLoader.h"

namespace qf {

namespace {

// The map lives inside a function so that a registration made while other statics are still being
// constructed finds it ready. A key is either a top folder's name or the whole relative path of
// one file, since Validate looks up both.
std::map<std::string, AssetValidator, std::less<>>& Validators() {
    static std::map<std::string, AssetValidator, std::less<>> validators;
    return validators;
}

bool IsTemplateFolder(std::string_view folder) {
    return folder == "LevelsNew" || folder == "prefabs" || folder == "pieces";
}

// Every *.json below `dir`, as paths relative to it, in order.
std::vector<std::string> JsonFiles(const std::filesystem::path& dir, std::vector<ContentProblem>& problems) {
    std::vector<std::string> files;
    std::error_code ec;
    auto options = std::filesystem::directory_options::skip_permission_denied;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, options, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // The generic form uses '/' on every platform, which Validate relies on when it cuts off
        // the folder name. The extension test is case-sensitive, so "A.JSON" is not listed.
        if (it->is_regular_file(ec) && it->path().extension() == ".json")
            files.push_back(it->path().lexically_relative(dir).generic_string());
    }
    // Files found before a listing error stay in the result and are still checked.
    if (ec) problems.push_back({dir.generic_string(), "/", "cannot list the folder: " + ec.message()});
    // Directory iteration has no promised order; sorting keeps the report the same from run to
    // run.
    std::sort(files.begin(), files.end());
    return files;
}

// The parsed document is dropped, as only the problems added along the way matter here.
void CheckJson(const std::filesystem::path& file, std::vector<ContentProblem>& problems) {
    const std::string label = file.generic_string();
    if (auto text = content::ReadTextFile(file, label, problems)) content::ParseJson(*text, label, problems);
}

std::vector<ContentProblem> Validate(const std::filesystem::path& dir) {
    std::vector<ContentProblem> problems;
    std::vector<std::string> files = JsonFiles(dir, problems);
    content::TemplateLoader loader;
    for (const std::string& relative : files) {
        size_t slash = relative.find('/');
        // Only the first path component counts: "pieces/a/b.json" gives "pieces", and a file
        // directly in the assets folder gives "".
        std::string folder = slash == std::string::npos ? "" : relative.substr(0, slash);
        const std::filesystem::path file = dir / relative;
        // A validator for the exact file wins over one for its folder, and either wins over the
        // template and plain JSON checks, even in a template folder.
        auto v = Validators().find(relative);
        if (v == Validators().end()) v = Validators().find(folder);
        if (v != Validators().end()) {
            std::vector<ContentProblem> found = v->second(file);
            problems.insert(problems.end(), found.begin(), found.end());
        } else if (IsTemplateFolder(folder)) {
            // An entry holds the problems of its own file only, so a broken template that others
            // refer to is listed once, at its own turn in the loop.
            const auto& entry = loader.Load(dir, relative);
            problems.insert(problems.end(), entry.problems.begin(), entry.problems.end());
        } else {
            CheckJson(file, problems);
        }
    }
    // The templates must go while the engine is still alive; in ValidateAssets it may be a local
    // that ends right after this call.
    loader.DestroyAll();
    return problems;
}

}  // namespace

// A second registration for the same key replaces the first, and an empty function removes the
// key, which returns its files to the built-in checks.
void RegisterValidator(std::string folder, AssetValidator validator) {
    if (validator)
        Validators()[std::move(folder)] = std::move(validator);
    else
        Validators().erase(folder);
}

std::vector<ContentProblem> ValidateAssets(const std::filesystem::path& assetsDir) {
    std::error_code ec;
    // With the error code overload, a missing or unreadable path gives false instead of an
    // exception and becomes a single problem.
    if (!std::filesystem::is_directory(assetsDir, ec))
        return {{assetsDir.generic_string(), "/", "no assets folder here"}};
    if (Engine::Exists()) return Validate(assetsDir);
    Engine engine;  // templates are engine objects; this one goes when the check is done
    return Validate(assetsDir);
}

// Returns 0 when nothing was found and 1 otherwise, fit for a process exit code. The set counts
// each file once, so three problems spread over two files end with "content: 3 problems in 2
// files".
int RunContentValidation(const std::filesystem::path& assetsDir, std::ostream& out) {
    std::vector<ContentProblem> problems = ValidateAssets(assetsDir);
    std::set<std::string> files;
    for (const ContentProblem& p : problems) {
        out << p.ToString() << '\n';
        files.insert(p.file);
    }
    if (problems.empty())
        out << "content: no problems in " << assetsDir.generic_string() << '\n';
    else
        out << "content: " << problems.size() << (problems.size() == 1 ? " problem" : " problems") << " in "
            << files.size() << (files.size() == 1 ? " file" : " files") << '\n';
    return problems.empty() ? 0 : 1;
}

}  // namespace qf
