// The SDK stand-ins' job worker, on its own thread and on the main loop: jobs run once a frame's
// clock reaches them, in the order of their moments, with what they start; and a seeded run of
// both SDKs lands the same outcomes in the same frames either way.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "sdk/ads/AdsService.h"
#include "sdk/consent/ConsentService.h"
#include "sdk/jobs/JobWorker.h"
#include "tests/support/EngineTest.h"

namespace qf::sdk {
namespace {

class JobWorkerTest : public ::testing::TestWithParam<JobMode> {};

TEST_P(JobWorkerTest, JobsRunByTheirMomentOnceAFrameReachesItWithWhatTheyStart) {
    JobWorker worker(GetParam());
    std::vector<std::string> ran;  // written by the worker only while RunDue waits for it
    worker.Submit(0.3, 1, [&] { ran.push_back("late"); });
    worker.Submit(0.1, 2, [&] { ran.push_back("early"); });
    worker.Submit(0.1, 3, [&] {
        ran.push_back("early, second");
        // Started by a job: due from that job's own moment, so it runs within the same frame.
        worker.Submit(worker.Current()->due + 0.05, 4, [&] { ran.push_back("started at 0.15"); });
    });
    worker.RunDue(0.05);
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(worker.Pending(), 3u);
    worker.RunDue(0.2);
    EXPECT_EQ(ran, (std::vector<std::string>{"early", "early, second", "started at 0.15"}));
    worker.RunDue(0.3);
    EXPECT_EQ(ran.back(), "late");
    EXPECT_EQ(worker.Pending(), 0u);
}

TEST_P(JobWorkerTest, AJobKnowsItsStampAndRunsOnTheWorkerThreadOnlyInThreadMode) {
    JobWorker worker(GetParam());
    JobWorker other(GetParam());
    EXPECT_EQ(worker.Current(), nullptr);
    std::thread::id ranOn;
    JobWorker::Running seen;
    bool otherSawNone = false;
    worker.Submit(0.25, 7, [&] {
        ranOn = std::this_thread::get_id();
        seen = *worker.Current();
        otherSawNone = other.Current() == nullptr;
    });
    worker.RunDue(1);
    EXPECT_EQ(seen.due, 0.25);
    EXPECT_EQ(seen.tag, 7u);
    EXPECT_TRUE(otherSawNone);
    EXPECT_EQ(ranOn == std::this_thread::get_id(), GetParam() == JobMode::MainLoop);
    EXPECT_EQ(worker.Current(), nullptr);
}

TEST_P(JobWorkerTest, JobsNotDueWhenTheWorkerGoesAreDropped) {
    bool ran = false;
    {
        JobWorker worker(GetParam());
        worker.Submit(5, 0, [&] { ran = true; });
        worker.RunDue(1);
    }
    EXPECT_FALSE(ran);
}

INSTANTIATE_TEST_SUITE_P(BothModes, JobWorkerTest, ::testing::Values(JobMode::Thread, JobMode::MainLoop),
                         [](const auto& info) { return info.param == JobMode::Thread ? "Thread" : "MainLoop"; });

// What a seeded run of both SDKs saw: each outcome with the frame it landed in.
std::vector<std::string> SeededRun(JobMode mode) {
    qf::testing::TempDir data;
    Engine engine;
    std::vector<std::string> seen;
    AdSettings ads;
    ads.seed = 1234;
    ads.Of(AdFormat::Interstitial).fill = 0.6;
    AdsService& sdk = engine.EmplaceService<AdsService>(ads, mode);
    ConsentSettings consent;
    consent.scriptAnswers = true;
    consent.answers = {"accept"};
    ConsentService& forms = engine.EmplaceService<ConsentService>(consent, data.Path(), mode);
    auto frame = [&engine] { return std::to_string(engine.GetTime().frameCount); };
    sdk.Initialize([&](const std::vector<AdapterStatus>&) { seen.push_back("init " + frame()); });
    std::function<void(int)> load = [&](int left) {
        sdk.Load(AdFormat::Interstitial, "unit",
                 [&, left](std::shared_ptr<FullScreenAd> ad, std::optional<AdFailure> e) {
                     sdk.Executor().ExecuteInUpdate([&, left, ad, e] {
                         seen.push_back((ad ? std::string("filled ") : "failed " + e->message + " ") + frame());
                         if (left > 0) load(left - 1);
                     });
                 });
    };
    load(20);
    forms.Update({}, [&](std::optional<FormError>) {
        seen.push_back("updated " + frame());
        forms.LoadAndShowConsentFormIfRequired(
            [&](std::optional<FormError>) { seen.push_back("answered " + frame()); });
    });
    engine.StepSeconds(30);
    return seen;
}

TEST(JobWorkerModes, ASeededRunOfBothSdksLandsTheSameOutcomesInTheSameFramesWithOrWithoutAThread) {
    std::vector<std::string> threaded = SeededRun(JobMode::Thread);
    EXPECT_EQ(threaded.size(), 24u);
    EXPECT_EQ(SeededRun(JobMode::MainLoop), threaded);
    EXPECT_EQ(SeededRun(JobMode::Thread), threaded);
}

}  // namespace
}  // namespace qf::sdk
