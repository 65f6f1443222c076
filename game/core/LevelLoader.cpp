// Reading the stages file.
#include "game/core/LevelLoader.h"

#include <set>

#include "engine/content/Content.h"

namespace quiverfall {

namespace {

// Turns JSON into the ordered list of stages, or into a single error message. ParseStages and
// LoadStages fill a StagesFile and pass it to Finish, which lets the stages through only when
// neither the reader nor Check found a problem. CheckStagesFile takes the same two steps, then
// adds the length rule for shipped content and returns the problems instead of the stages.
struct StagesFile {
    std::vector<LevelLoader> stages;
    static void Reflect(qf::TypeBuilder<StagesFile>& t) { t.Field("stages", &StagesFile::stages); }
};

// What makes the stages unplayable, with its JSON path; an empty message when nothing does.
qf::ContentProblem Check(const StagesFile& file, std::string_view source) {
    qf::ContentProblem problem{std::string(source), "/stages", {}};
    if (file.stages.empty()) {
        problem.message = "no stage is listed";
        return problem;
    }
    // Names are compared across the whole file, so the later of two equal names is the one
    // reported.
    std::set<std::string> names;
    for (size_t i = 0; i < file.stages.size(); ++i) {
        const LevelLoader& stage = file.stages[i];
        const std::string at = "/stages/" + std::to_string(i);
        // The name keys the stage's progress, so two stages of one name would share it.
        if (stage.stageName.empty())
            problem = {problem.file, at + "/stageName", "a stage needs a name"};
        else if (!names.insert(stage.stageName).second)
            problem = {problem.file, at + "/stageName", "'" + stage.stageName + "' is used twice"};
        else if (stage.levelname.empty())
            problem = {problem.file, at + "/levelname", "stage '" + stage.stageName + "' lists no level"};
        // Skipped when the stage already has a problem, so the first one found is kept. In stage 0
        // the names "A" and "" give the path /stages/0/levelname/1.
        for (size_t j = 0; problem.message.empty() && j < stage.levelname.size(); ++j)
            if (stage.levelname[j].empty())
                problem = {problem.file, at + "/levelname/" + std::to_string(j), "empty level name"};
        if (!problem.message.empty()) return problem;
    }
    return problem;
}

StagesResult Finish(StagesFile file, const std::vector<qf::ContentProblem>& problems, std::string_view source) {
    StagesResult result;
    if (!problems.empty()) {
        // Only the reader's first problem is passed on, and Check is not run on a record that
        // failed to read.
        result.error = problems.front().ToString();
        return result;
    }
    if (qf::ContentProblem problem = Check(file, source); !problem.message.empty()) result.error = problem.ToString();
    // Tested after the error is set, so a refused file leaves the stage list empty.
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

std::vector<qf::ContentProblem> CheckStagesFile(const std::filesystem::path& file) {
    StagesFile stages;
    std::vector<qf::ContentProblem> problems = qf::ReadRecordFile(file, stages);
    if (!problems.empty()) return problems;
    if (qf::ContentProblem problem = Check(stages, file.string()); !problem.message.empty()) return {problem};
    // Unlike the checks above, this reports each short stage and does not stop at the first: a
    // stage of 18 levels is listed, one of 19 passes.
    for (size_t i = 0; i < stages.stages.size(); ++i) {
        const LevelLoader& stage = stages.stages[i];
        if (stage.levelname.size() < kShortestStage)
            problems.push_back({file.string(), "/stages/" + std::to_string(i) + "/levelname",
                                "stage '" + stage.stageName + "' lists " + std::to_string(stage.levelname.size()) +
                                    " levels; a lost level can rewind to index " + std::to_string(kShortestStage - 1) +
                                    ", so a stage needs " + std::to_string(kShortestStage)});
    }
    return problems;
}

}  // namespace quiverfall
