// Checks that broken component fields in a template are refused with a problem naming the file,
// the JSON path and what is wrong. Header-only, for suites that link the content library.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "engine/content/Content.h"

namespace qf::testing {

struct FieldProblemCase {
    const char* components;  // the template's component list, without the brackets
    const char* path;        // the JSON path the problem must name
    const char* says;        // a fragment the problem must contain
};

inline void ExpectFieldProblems(std::initializer_list<FieldProblemCase> cases, const std::string& label) {
    for (const FieldProblemCase& c : cases) {
        TemplateResult bad = Resources::LoadFromText(std::string(R"({"components": [)") + c.components + "]}", label);
        EXPECT_FALSE(bad) << c.components;
        std::string error = bad.Error();
        EXPECT_NE(error.find(label + ": " + c.path + ": "), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

}  // namespace qf::testing
