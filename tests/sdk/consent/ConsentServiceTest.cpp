// The consent SDK stand-in: its settings file, the state it keeps in the data directory, its
// requests completing on the worker thread in the frame their latency ends, and its dialogs.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/ui/Ui.h"
#include "sdk/consent/ConsentService.h"
#include "tests/support/EngineTest.h"

namespace qf::sdk {
namespace {

class ConsentServiceTest : public qf::testing::EngineTest {
protected:
    ConsentService& Service(ConsentSettings settings = {}) {
        return engine->EmplaceService<ConsentService>(settings, dataDir.Path());
    }
    void Write(const std::string& name, const std::string& text) { std::ofstream(dataDir / name) << text; }
};

TEST_F(ConsentServiceTest, BrokenSettingsAreRejectedWholeNamingFileAndField) {
    struct Case {
        const char* text;
        const char* problem;
    };
    const Case cases[] = {
        {R"({"latencySeconds": "soon"})", "latencySeconds: expected a number"},
        {R"({"offline": 1})", "offline: expected true or false"},
        {R"({"answers": ["maybe"]})", "answers[0]"},
        {R"({"colour": "blue"})", "unknown field \"colour\""},
        {R"({"answers": [)", "parse error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ConsentSettingsResult r = ParseConsentSettings(c.text, "consent.json");
        EXPECT_NE(r.error.find("consent.json"), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.problem), std::string::npos) << r.error;
        // A refused text must leave the answers empty, so a caller cannot pick up part of it.
        EXPECT_TRUE(r.settings.answers.empty());
    }
    // A file that is absent is reported in the same way, through the error text and with its name.
    ConsentSettingsResult missing = LoadConsentSettings(dataDir / "none.json");
    EXPECT_NE(missing.error.find("none.json: cannot be read"), std::string::npos);
    ConsentSettingsResult good = ParseConsentSettings(R"({"offline": true, "answers": ["refuse", "keep"]})", "c.json");
    EXPECT_TRUE(good.Ok()) << good.error;
    EXPECT_TRUE(good.settings.offline);
    EXPECT_EQ(good.settings.answers, (std::vector<std::string>{"refuse", "keep"}));
}

TEST_F(ConsentServiceTest, TheStatusIsKeptInTheDataDirectory) {
    {
        ConsentService& service = Service();
        // The status only becomes Required when this request completes, and 0.5 s is enough for
        // the default latency.
        service.Update({}, [](std::optional<FormError>) {});
        Seconds(0.5f);
        EXPECT_EQ(service.GetConsentStatus(), ConsentStatus::Required);
    }
    // Written by hand with a status the first service never reached, so the Obtained read below
    // can only have come from the file.
    Write(ConsentService::StateFileName, R"({"status": "Obtained"})");
    // The old engine is destroyed first; assigning straight away would build the new one while the
    // old still existed.
    engine.reset();
    engine = std::make_unique<Engine>();
    ConsentService& again = Service();
    EXPECT_EQ(again.GetConsentStatus(), ConsentStatus::Obtained);
    EXPECT_TRUE(again.CanRequestAds());
    again.Reset();
    EXPECT_EQ(again.GetConsentStatus(), ConsentStatus::Unknown);
    // Reset has to remove the file as well as the status in memory, or the next start would bring
    // the old answer back.
    EXPECT_FALSE(std::filesystem::exists(dataDir.Path() / ConsentService::StateFileName));
}

TEST_F(ConsentServiceTest, AnUnreadableStateIsSetAsideWithOneErrorAndConsentAskedAgain) {
    // Three ways to be unreadable: text that is not JSON, an unknown status name, and a list where
    // an object is expected.
    for (const char* text : {"not json", R"({"status": "Maybe"})", R"([1, 2])"}) {
        SCOPED_TRACE(text);
        // Clears the copy set aside by the previous pass, which would otherwise satisfy the check
        // at the end of this one.
        for (auto& entry : std::filesystem::directory_iterator(dataDir.Path())) std::filesystem::remove(entry.path());
        Write(ConsentService::StateFileName, text);
        engine.reset();
        engine = std::make_unique<Engine>();
        // The error is expected without a frame being stepped, so capture must start before the
        // service is created.
        PlatformLog::StartCapture();
        ConsentService& service = Service();
        EXPECT_EQ(service.GetConsentStatus(), ConsentStatus::Unknown);
        EXPECT_EQ(PlatformLog::Count("consent_state.json cannot be read"), 1u);
        bool setAside = false;
        // Asking rfind for a match at position 0 is a starts-with test; the suffix after the dash
        // is left open.
        for (auto& entry : std::filesystem::directory_iterator(dataDir.Path()))
            setAside |= entry.path().filename().string().rfind("consent_state.json.corrupt-", 0) == 0;
        EXPECT_TRUE(setAside);
    }
}

// A state damaged again within the same second keeps the copy set aside before it.
TEST_F(ConsentServiceTest, ASetAsideStateNeverReplacesAnEarlierOne) {
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    for (auto second = now - 1; second <= now + 5; ++second)
        Write(std::string(ConsentService::StateFileName) + ".corrupt-" + std::to_string(second), "earlier");
    Write(ConsentService::StateFileName, "not json");
    EXPECT_EQ(Service().GetConsentStatus(), ConsentStatus::Unknown);
    int earlier = 0, damaged = 0;
    for (auto& entry : std::filesystem::directory_iterator(dataDir.Path())) {
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        earlier += text == "earlier";
        damaged += text == "not json";
    }
    EXPECT_EQ(earlier, 7);
    EXPECT_EQ(damaged, 1);
    EXPECT_FALSE(std::filesystem::exists(dataDir.Path() / ConsentService::StateFileName));
}

TEST_F(ConsentServiceTest, ACompletionRunsOnTheWorkerInTheFrameItsLatencyEnds) {
    ConsentSettings settings;
    settings.latencySeconds = 0.5;
    ConsentService& service = Service(settings);
    const std::thread::id main = std::this_thread::get_id();
    std::thread::id ranOn;
    // A negative time means that the completion has not run yet.
    double ranAt = -1;
    service.Update({}, [&](std::optional<FormError> error) {
        EXPECT_FALSE(error);
        ranOn = std::this_thread::get_id();
        ranAt = engine->GetTime().unscaledTime;
    });
    // 0.45 s stays below the 0.5 s latency and the next 0.1 s passes it, so the completion must
    // fall within the second step.
    Seconds(0.45f);
    EXPECT_LT(ranAt, 0);
    Seconds(0.1f);
    EXPECT_GE(ranAt, 0.5);
    EXPECT_NE(ranOn, main);
}

TEST_F(ConsentServiceTest, OfflineTheUpdateFailsAndTheStatusStays) {
    ConsentSettings settings;
    settings.offline = true;
    ConsentService& service = Service(settings);
    std::optional<FormError> got;
    service.Update({}, [&](std::optional<FormError> error) { got = error; });
    Seconds(0.5f);
    // Stops the test if the callback never ran, since the next line dereferences the optional.
    ASSERT_TRUE(got);
    EXPECT_NE(got->Message.find("Offline"), std::string::npos);
    EXPECT_EQ(service.GetConsentStatus(), ConsentStatus::Unknown);
}

TEST_F(ConsentServiceTest, TheFormIsADialogTappableByNameOrAnsweredByScript) {
    // Both passes use the same answers and differ only in scriptAnswers: the first clicks the
    // button itself, the second leaves the form to the script.
    for (bool scripted : {false, true}) {
        SCOPED_TRACE(scripted);
        engine.reset();
        engine = std::make_unique<Engine>();
        // The first pass ends with Obtained on disk, and the second would then need no form. The
        // file goes after the old engine is gone and before the new service reads it.
        std::filesystem::remove(dataDir.Path() / ConsentService::StateFileName);
        ConsentSettings settings;
        settings.scriptAnswers = scripted;
        settings.answers = {"accept"};
        ConsentService& service = Service(settings);
        service.Update({}, [](std::optional<FormError>) {});
        // The update must complete first, because the form is shown only if the status calls for
        // it.
        Seconds(0.5f);
        bool dismissed = false;
        service.LoadAndShowConsentFormIfRequired([&](std::optional<FormError> error) {
            EXPECT_FALSE(error);
            dismissed = true;
        });
        Seconds(0.5f);
        EXPECT_EQ(service.ShowingForm(), "consent");
        ASSERT_NE(engine->Find("ConsentAccept"), nullptr);
        if (!scripted) engine->Find("ConsentAccept")->GetComponent<Button>()->Click();
        // The scripted answer does not come at once, so that pass waits 1.6 s; after a click 0.1 s
        // is enough.
        Seconds(scripted ? 1.6f : 0.1f);
        EXPECT_TRUE(dismissed);
        EXPECT_EQ(service.ShowingForm(), "");
        EXPECT_EQ(service.GetConsentStatus(), ConsentStatus::Obtained);
    }
}

TEST_F(ConsentServiceTest, TheNetworksConsentSettersAreRecorded) {
    ConsentService& service = Service();
    service.SetCorvanaMetaData("gdpr.consent", true);
    service.SetAppLovinHasUserConsent(false);
    service.SetIronSourceConsent(true);
    // Records come back in the order of the calls, and a refusal (false) is kept as an entry like
    // any other.
    std::vector<NetworkConsent> got = service.NetworkConsents();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].network, "Corvana");
    EXPECT_EQ(got[0].key, "gdpr.consent");
    EXPECT_FALSE(got[1].value);
    EXPECT_EQ(got[2].network, "IronSource");
}

}  // namespace
}  // namespace qf::sdk
