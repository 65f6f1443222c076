// Reading the stages file.
#include "game/core/LevelLoader.h"

#include <set>

#include "game/core/GameContent.h"

namespace quiverfall {

namespace {

// Turns the stages JSON, given as text or as a file, into a checked list. Both entry points read
// it into a StagesFile and hand that to Finish together with the reader's problems. The caller
// gets either the stages or one error message, never both.
struct StagesFile {
    std::vector<LevelLoader> stages;
    static void Reflect(qf::TypeBuilder<StagesFile>& t) { t.Field("stages", &StagesFile::stages); }
};

// An empty result means the file is valid; otherwise the first problem in file order is returned.
// Indices count from 0: a nameless second stage gives "/stages/1/stageName: a stage needs a name"
// after the source name.
std::string Check(const StagesFile& file, std::string_view source) {
    if (file.stages.empty()) return std::string(source) + ": /stages: no stage is listed";
    std::set<std::string> names;
    for (size_t i = 0; i < file.stages.size(); ++i) {
        const LevelLoader& stage = file.stages[i];
        std::string at = std::string(source) + ": /stages/" + std::to_string(i);
        if (stage.stageName.empty()) return at + "/stageName: a stage needs a name";
        // The name keys the stage's progress, so two stages of one name would share it.
        if (!names.insert(stage.stageName).second) return at + "/stageName: '" + stage.stageName + "' is used twice";
        if (stage.levelname.empty()) return at + "/levelname: stage '" + stage.stageName + "' lists no level";
        for (size_t j = 0; j < stage.levelname.size(); ++j)
            if (stage.levelname[j].empty()) return at + "/levelname/" + std::to_string(j) + ": empty level name";
    }
    return {};
}

StagesResult Finish(StagesFile file, const std::vector<qf::ContentProblem>& problems, std::string_view source) {
    StagesResult result;
    // Check is skipped when the reader reported a problem, since the record may be incomplete
    // then.
    if (!problems.empty()) {
        result.error = problems.front().ToString();
        return result;
    }
    result.error = Check(file, source);
    // Ok() looks at the error assigned just above, so the order matters; on failure the result's
    // stage list stays empty.
    if (result.Ok()) result.stages = std::move(file.stages);
    return result;
}

}  // namespace

void LevelLoader::Reflect(qf::TypeBuilder<LevelLoader>& t) {
    t.Field("stageName", &LevelLoader::stageName);
    t.Field("levelname", &LevelLoader::levelname);
}

StagesResult ParseStages(std::string_view json, std::string_view source) {
    StagesFile file;
    auto problems = qf::ReadRecordText(json, source, file);
    return Finish(std::move(file), problems, source);
}

StagesResult LoadStages(const std::filesystem::path& path) {
    StagesFile file;
    auto problems = qf::ReadRecordFile(path, file);
    return Finish(std::move(file), problems, path.string());
}

}  // namespace quiverfall
