// Tables of enemy templates for the content check: each case's components make the template
// "prefabs/Ogre.json" of an object named "Ogre", which is accepted or refused naming its problem.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "engine/content/Content.h"

namespace quiverfall::testing {

struct TemplateCase {
    const char* name;
    const char* components;
    const char* problem;  // empty: accepted
};

inline void ExpectTemplateCases(std::span<const TemplateCase> cases) {
    for (const TemplateCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string json = std::string(R"({"name": "Ogre", "components": [)") + c.components + "]}";
        qf::TemplateResult result = qf::Resources::LoadFromText(json, "prefabs/Ogre.json");
        if (std::string(c.problem).empty()) {
            EXPECT_TRUE(result.Ok()) << result.Error();
            continue;
        }
        EXPECT_FALSE(result.Ok());
        EXPECT_NE(result.Error().find(std::string("prefabs/Ogre.json: ") + c.problem), std::string::npos)
            << result.Error();
    }
}

}  // namespace quiverfall::testing
