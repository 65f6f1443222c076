// Coins: the drop of a dying enemy, one coin every 0.1 s into the level's list; the touch that
// collects every waiting coin once; the scatter on appearing; the ring of decorative coins.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/ui/Ui.h"
#include "game/screens/CoinBurst.h"
#include "game/screens/CoinsManager.h"
#include "game/screens/LerpToTarget.h"
#include "game/screens/SoundManager.h"
#include "tests/game/core/GameplayHarness.h"

namespace quiverfall::testing {
namespace {

// Runs the coin and sound components inside a built level, using small templates assembled in
// code. A dropper or a burst instantiates the coin template. The magnet on each coin's child body
// then moves that body, first to a scatter point and, once touched, to the hero. Nothing advances
// by itself, so each test steps the clock with Frames or Seconds before it reads the level's coin
// list, the stored total, the velocities or the audio log.
class CoinsTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        qf::RegisterPhysicsTypes();
        BuildLevel("Meadow1");
        Frames(2);
    }
    // A coin template: a magnet with a trigger under an empty root, and one scatter point.
    qf::GameObject* CoinTemplate(bool withBody = false) {
        qf::GameObject* coin = engine->CreateTemplate("Coin");
        qf::GameObject* body = engine->CreateGameObject("Body", coin->transform);
        body->transform->SetLocalPosition({0, 0.5f, 0});
        body->AddComponentWith<qf::BoxCollider>([](qf::BoxCollider& b) { b.SetTrigger(true); });
        auto* magnet = body->AddComponent<LerpToTarget>();
        qf::GameObject* point = engine->CreateGameObject("Point", coin->transform);
        point->transform->SetLocalPosition({1, 0.5f, 0});
        // The target and the parent both lie inside the template, so an instance has to end up
        // with its own copies. The scatter test relies on this: an instance at x 5 heads for x 6,
        // not for the template's point at x 1.
        magnet->targets.emplace_back(point->transform);
        magnet->parentObj = coin->transform;
        // With gravity on, 0.1 s of fall would take about 0.98 off the upward speed before the
        // burst test reads it.
        if (withBody) coin->AddComponent<qf::Rigidbody>()->SetUseGravity(false);
        return coin;
    }
    CoinsManager* Dropper(int coins) {
        auto* dropper = Make("Enemy")->AddComponent<CoinsManager>();
        dropper->coinPrefab = qf::TemplateRef("prefabs/TestCoin", CoinTemplate());
        dropper->_numberOfCoins = coins;
        return dropper;
    }
};

TEST_F(CoinsTest, FiveCoinsArriveOverFourTenthsOfASecond) {
    CoinsManager* dropper = Dropper(5);
    dropper->Die();
    EXPECT_EQ(Level().allCoins.size(), 1u) << "the first at once";
    for (size_t expected = 2; expected <= 5; ++expected) {
        Seconds(0.1f);
        EXPECT_EQ(Level().allCoins.size(), expected);
    }
    // Time enough for five more coins, so a drop that failed to stop at its count would show here.
    Seconds(0.5f);
    EXPECT_EQ(Level().allCoins.size(), 5u);
}

TEST_F(CoinsTest, TouchingOneOfTenCollectsAllTenOnce) {
    CoinsManager* dropper = Dropper(10);
    dropper->Die();
    // The tenth coin appears 0.9 s after the first; the rest is slack.
    Seconds(1.2f);
    ASSERT_EQ(Level().allCoins.size(), 10u);
    qf::Collider& hero = *GameManager::instance->player->GetComponent<qf::CharacterController>();
    auto magnet = [&](size_t i) { return Level().allCoins[i]->GetComponentInChildren<LerpToTarget>(true); };
    LerpToTarget* first = magnet(0);
    LerpToTarget* second = magnet(1);
    // The trigger is called directly, so the hero need not stand near the coins.
    first->OnTriggerEnter(hero);
    Frames(1);
    // By now the first touch has claimed this coin too; counting it again would push the total
    // past 10.
    second->OnTriggerEnter(hero);
    EXPECT_FALSE(first->GetComponent<qf::BoxCollider>()->IsEnabled());
    Seconds(3);
    EXPECT_EQ(Prefs().GetTotalCoins(), 10);
    EXPECT_FALSE(first->gameObject->ActiveInHierarchy()) << "it flew to the hero and was put away";
}

TEST_F(CoinsTest, ACoinScattersToItsPointAndWithoutOneStaysWhereItAppears) {
    qf::GameObject* made = engine->Instantiate(*CoinTemplate(), qf::Vector3(5, 0, 5), qf::math::Identity());
    qf::Transform* body = made->transform->Find("Body");
    Seconds(0.3f);
    EXPECT_NEAR(body->GetPosition().x, 6, 0.2f);  // the move ends a frame short of its goal
    qf::GameObject* bare = engine->CreateTemplate("Bare");
    engine->CreateGameObject("Body", bare->transform)->AddComponent<LerpToTarget>();
    qf::GameObject* still = engine->Instantiate(*bare, qf::Vector3(-5, 0, 0), qf::math::Identity());
    Seconds(0.3f);
    // With no targets the body must not move at all, hence the exact comparison.
    EXPECT_EQ(still->transform->Find("Body")->GetPosition(), qf::Vector3(-5, 0, 0));
}

TEST_F(CoinsTest, FourBurstCoinsFlyOutAtRightAngles) {
    qf::GameObject* burstTemplate = engine->CreateTemplate("Burst");
    burstTemplate->SetActive(true);
    auto* burst = burstTemplate->AddComponent<CoinBurst>();
    burst->numberOfCoins = 4;
    burst->coinPrefab = qf::TemplateRef("prefabs/BurstCoin", CoinTemplate(true));
    // Counted after the template is made, so that only the burst's own bodies add to it. The
    // indexing below relies on the new bodies being listed last, in the order they were made.
    size_t before = engine->FindObjectsOfType<qf::Rigidbody>().size();
    engine->Instantiate(*burstTemplate, qf::Vector3(0), qf::math::Identity());
    Seconds(0.1f);
    std::vector<qf::Rigidbody*> coins = engine->FindObjectsOfType<qf::Rigidbody>();
    ASSERT_EQ(coins.size(), before + 4);
    // The speed that carries a body 5 units up against gravity: sqrt(2 * 9.81 * 5), about 9.9.
    const float lift = std::sqrt(2 * 9.81f * 5);
    const float angles[] = {0, 90, 180, 270};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(angles[i]);
        qf::Vector3 v = coins[before + i]->GetVelocity();
        float a = glm::radians(angles[i]);
        // The vector before scaling has length sqrt(2), so the sideways speed is 5 / sqrt(2),
        // about 3.54. At 0 degrees that gives x 3.54 and z 0, at 90 degrees the reverse.
        qf::Vector3 along = qf::math::Normalized({std::cos(a), 1, std::sin(a)}) * 5.0f;
        EXPECT_NEAR(v.x, along.x, 0.2f);
        EXPECT_NEAR(v.z, along.z, 0.2f);
        // The outward push alone gives only 3.54 upward, so passing needs the lift as well.
        EXPECT_GT(v.y, lift - 1);
    }
}

TEST_F(CoinsTest, ABurstCoinWithoutABodyIsOnlyPlaced) {
    qf::GameObject* burstTemplate = engine->CreateTemplate("Burst");
    auto* burst = burstTemplate->AddComponent<CoinBurst>();
    burst->numberOfCoins = 3;
    burst->coinPrefab = qf::TemplateRef("prefabs/PlainCoin", CoinTemplate(false));
    engine->Instantiate(*burstTemplate, qf::Vector3(0), qf::math::Identity());
    Seconds(0.1f);
    // The template carries a magnet too, yet only the three instances are expected in the search.
    EXPECT_EQ(engine->FindObjectsOfType<LerpToTarget>().size(), 3u);
}

TEST_F(CoinsTest, AnEnemysSoundsPlayOnTheSharedSourceAndAnAbsentChargePlaysNothing) {
    qf::AudioSystem& audio = qf::AudioSystem::Get();
    auto* sounds = Make("Enemy")->AddComponent<SoundManager>();
    sounds->SpawnSound = qf::ClipRef("EnemySpawn");
    Frames(1);
    EXPECT_EQ(sounds->effectsSource.Get(), GameManager::instance->effectSource.Get());
    EXPECT_EQ(audio.PlayCount("EnemySpawn"), 1u);
    // The whole log is compared because an absent clip has no name to count by.
    const size_t played = audio.PlayLog().size();
    sounds->PlayChargeSound();
    EXPECT_EQ(audio.PlayLog().size(), played);
    sounds->charge = qf::ClipRef("Charge");
    sounds->PlayChargeSound();
    EXPECT_EQ(audio.PlayCount("Charge"), 1u);
}

}  // namespace
}  // namespace quiverfall::testing
