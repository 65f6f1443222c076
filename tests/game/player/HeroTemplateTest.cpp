// The hero's template: the game's own passes the content check; one without its eye, spawn point
// or an arrow template fails it, naming file and field; a hero missing a piece at run time says
// so once and plays without it.
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "tests/game/player/HeroHarness.h"

namespace quiverfall::testing {
namespace {

class HeroTemplateTest : public HeroTest {
protected:
    static std::string HeroText() {
        std::ifstream in(qf::Resources::DefaultAssetsRoot() / "prefabs" / "Hero.json");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(HeroTemplateTest, TheGamesHeroIsReadWithEverythingItNeeds) {
    qf::TemplateResult hero = qf::Resources::Load(kHeroTemplate);
    ASSERT_TRUE(hero) << hero.Error();
    EXPECT_TRUE(hero.Get()->GetComponent<qf::Animator>()->GetController()->HasState("Defeat"));
    EXPECT_EQ(hero.Get()->GetComponent<BulletAttack>()->directionFrontSlightLeftRight.size(), 3u);
    EXPECT_EQ(hero.Get()->GetComponent<BulletAttack>()->directionLeftRightFront.size(), 3u);
}

TEST_F(HeroTemplateTest, AHeroWithoutItsEyeSpawnPointOrArrowFailsNamingFileAndField) {
    struct Case {
        const char* remove;
        const char* path;
        const char* message;
    };
    for (Case c : {Case{R"("eye": "Eye", )", "/components/3/eye", "needs an eye"},
                   Case{R"("spawnPoint": "SpawnPoint",)", "/components/4/spawnPoint", "needs a spawn point"},
                   Case{R"("bullet": "prefabs/Arrow", )", "/components/4/bullet", "needs an arrow template"}}) {
        std::string text = HeroText();
        const size_t at = text.find(c.remove);
        ASSERT_NE(at, std::string::npos) << c.remove;
        text.erase(at, std::string(c.remove).size());
        qf::TemplateResult broken = qf::Resources::LoadFromText(text, "prefabs/Hero.json");
        EXPECT_FALSE(broken);
        ASSERT_EQ(broken.problems.size(), 1u) << broken.Error();
        EXPECT_EQ(broken.problems[0].file, "prefabs/Hero.json");
        EXPECT_EQ(broken.problems[0].path, c.path);
        EXPECT_NE(broken.problems[0].message.find(c.message), std::string::npos) << broken.problems[0].message;
        EXPECT_NE(broken.problems[0].message.find("Player"), std::string::npos);
    }
}

TEST_F(HeroTemplateTest, AHeroMissingAPieceAtRunTimeSaysSoOnceAndPlaysWithoutIt) {
    Hero();
    Launcher().spawnPoint = nullptr;
    Finder().eye = nullptr;
    Enemy({0, 0, 8});
    Run(3);
    EXPECT_EQ(qf::PlatformLog::Count("Player has no spawnPoint"), 1u);
    EXPECT_EQ(qf::PlatformLog::Count("Player has no eye"), 1u);
    EXPECT_TRUE(Launcher().poolBullets.empty());
    EXPECT_NE(Finder().NearestEnemy(), nullptr);  // the target is still found, without the wall test
    EXPECT_TRUE(Anim().IsInState("Attack"));      // and the hero aims, with nothing to shoot
}

}  // namespace
}  // namespace quiverfall::testing
