// The content check of enemy templates: what would leave a level that can never be cleared is
// refused, naming the file, the object and the field.
#include <gtest/gtest.h>

#include "tests/game/enemies/EnemyFixture.h"
#include "tests/game/enemies/TemplateCases.h"

namespace quiverfall::testing {
namespace {

// Runs small component lists through the template check and compares what it reports with the
// expected text, then asks the component registry whether each kind knows the shared fields by
// name. Neither test builds an enemy or steps a frame.
class EnemyContentTest : public EnemyTest {};

TEST_F(EnemyContentTest, BrokenEnemyTemplatesAreRefused) {
    // Each row holds a name, the components and the expected refusal, where an empty text means
    // the template is accepted. The number in the path is the component's place in the list,
    // counted from 0, so a fault in the third one reads /components/2. When a whole component is
    // missing, the last part of the path names its type instead of a field. A total health of 0 on
    // the health component passes only if a kind beside it supplies one.
    const TemplateCase cases[] = {
        {"complete", R"({"type": "EnemyHealthController"}, {"type": "EnemyAnimationController"},
                        {"type": "EnemyDescription"}, {"type": "EnemyStateManager"})",
         ""},
        {"no health left",
         R"({"type": "EnemyHealthController", "totalHealth": 0}, {"type": "EnemyAnimationController"})",
         "/components/0/totalHealth: Ogre: needs a total health above 0"},
        {"negative melee health", R"({"type": "EnemyHealthController"}, {"type": "EnemyAnimationController"},
                                     {"type": "MeleeEnemies", "totalHealth": -5})",
         "/components/2/totalHealth: Ogre: needs a total health above 0"},
        {"the melee kind supplies the health", R"({"type": "EnemyHealthController", "totalHealth": 0},
                                                  {"type": "EnemyAnimationController"}, {"type": "MeleeEnemies"})",
         ""},
        {"the ranged kind supplies the health", R"({"type": "EnemyHealthController", "totalHealth": 0},
                                                   {"type": "EnemyAnimationController"}, {"type": "Goblin"})",
         ""},
        {"no animation driver", R"({"type": "EnemyHealthController"})",
         "/components/0/EnemyAnimationController: Ogre: needs an EnemyAnimationController beside its health"},
        {"a state machine without a kind", R"({"type": "EnemyHealthController"}, {"type": "EnemyAnimationController"},
                                             {"type": "EnemyStateManager"})",
         "/components/2/EnemiesBase: Ogre: needs an EnemiesBase kind beside its state machine"},
    };
    ExpectTemplateCases(cases);
}

// The fields both families share are declared once; every kind still takes them by name.
TEST_F(EnemyContentTest, EveryKindTakesTheSharedFieldsByTheirNames) {
    // Six kinds by nine fields give 54 lookups by plain string. Renaming a shared field therefore
    // compiles and fails only here, and a new kind is covered only once it is added to this list.
    const char* kinds[] = {"MeleeEnemies", "HerculesMelee", "Goblin", "Hercules", "EnemyController", "Valkyr"};
    const char* fields[] = {"enemyName",
                            "attackRange",
                            "followRange",
                            "totalHealth",
                            "isVisibleForCamera",
                            "agent",
                            "enemyAnimationController",
                            "enemyHealthController",
                            "enemyPetrolling"};
    for (const char* kind : kinds)
        for (const char* field : fields) EXPECT_TRUE(qf::ComponentTypes::HasField(kind, field)) << kind << "." << field;
}

}  // namespace
}  // namespace quiverfall::testing
