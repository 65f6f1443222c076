// The analytics stand-in: remote configuration arriving after its delay, timers, and events kept
// in analytics.db across launches, read back with the sqlite3 tool.
#include <gtest/gtest.h>

#include <fstream>

#include "sdk/analytics/AnalyticsService.h"
#include "tests/sdk/analytics/Sqlite3Cli.h"
#include "tests/support/EngineTest.h"

namespace qf::sdk {
namespace {

using qf::testing::RunSqlite3;

// Counts the error lines captured in the platform log, so a test can require that a fault is
// reported exactly once, or that a normal condition is not reported at all.
size_t ErrorLines() {
    size_t n = 0;
    for (auto& [level, line] : PlatformLog::Lines())
        if (level == LogLevel::Error) ++n;
    return n;
}

class AnalyticsServiceTest : public qf::testing::EngineTest {
protected:
    std::string WriteConfig(const std::string& text) {
        std::string file = dir / "remote.json";
        // The temporary stream is closed at the end of this statement, so the text is fully on
        // disk before a service reads the file.
        std::ofstream(file) << text;
        return file;
    }
    // Builds the service under test inside the engine. With withStore false the data directory
    // stays unset, which keeps the events in memory. Files the service should find, such as a
    // damaged database, must be written before this call.
    AnalyticsService& Service(std::string remoteFile = {}, bool withStore = true) {
        AnalyticsSettings settings;
        if (withStore) settings.dataDirectory = dir.Path();
        settings.remoteConfigFile = remoteFile;
        return engine->EmplaceService<AnalyticsService>(settings);
    }
    std::string Db() const { return dir / "analytics.db"; }

    qf::testing::TempDir dir;
};

TEST_F(AnalyticsServiceTest, RemoteConfigurationArrivesAfterItsDelayWithOneNotification) {
    AnalyticsService& sdk = Service(WriteConfig(R"({"readyAfterSeconds": 2, "abTestingId": "exp",
        "values": {"app_open_ad": "TRUE"}})"));
    int notified = 0;
    sdk.AddRemoteConfigsListener([&] { ++notified; });
    sdk.Initialize();
    // The delay is 2 s: at 1.9 s the caller's default comes back even for a key the file contains,
    // and at 2.1 s the file's value does. A key the file lacks gives the default at any time.
    Seconds(1.9f);
    EXPECT_FALSE(sdk.IsRemoteConfigsReady());
    EXPECT_EQ(sdk.GetRemoteConfigsValueAsString("app_open_ad", "DefaultValue"), "DefaultValue");
    EXPECT_EQ(sdk.GetABTestingId(), "");
    Seconds(0.2f);
    EXPECT_TRUE(sdk.IsRemoteConfigsReady());
    EXPECT_EQ(sdk.GetRemoteConfigsValueAsString("app_open_ad", "DefaultValue"), "TRUE");
    EXPECT_EQ(sdk.GetRemoteConfigsValueAsString("UserGeo", "DefaultValue"), "DefaultValue");
    EXPECT_EQ(sdk.GetABTestingId(), "exp");
    // The extra seconds would expose a notification repeated on later frames.
    Seconds(3);
    EXPECT_EQ(notified, 1);
}

TEST_F(AnalyticsServiceTest, NothingArrivesBeforeInitialisationOrWhenOffline) {
    AnalyticsService& sdk = Service(WriteConfig(R"({"readyAfterSeconds": 0, "offline": true})"));
    // The delay is zero, so only the missing Initialize call can hold the configuration back here.
    // After it, the offline flag does, and being offline is not logged as an error.
    Seconds(1);
    EXPECT_FALSE(sdk.IsRemoteConfigsReady());
    sdk.Initialize();
    Seconds(10);
    EXPECT_FALSE(sdk.IsRemoteConfigsReady());
    EXPECT_EQ(ErrorLines(), 0u);
}

TEST_F(AnalyticsServiceTest, BrokenRemoteFileGivesOneErrorAndNeverArrives) {
    // The value is a number where text is expected. One such entry rejects the whole
    // configuration, and the error names its path, values.UserGeo.
    AnalyticsService& sdk = Service(WriteConfig(R"({"values": {"UserGeo": 1}})"));
    sdk.Initialize();
    // The error count of one below also shows that a repeated call does not read and report the
    // file again.
    sdk.Initialize();  // a later scene's facade initialises again
    Seconds(5);
    EXPECT_FALSE(sdk.IsRemoteConfigsReady());
    EXPECT_EQ(ErrorLines(), 1u);
    EXPECT_TRUE(PlatformLog::Contains("values.UserGeo"));
}

TEST_F(AnalyticsServiceTest, RemovedListenerIsNotNotified) {
    AnalyticsService& sdk = Service(WriteConfig(R"({"readyAfterSeconds": 0})"));
    int notified = 0;
    int id = sdk.AddRemoteConfigsListener([&] { ++notified; });
    // The id returned on adding is the handle for removal. The configuration still becomes ready;
    // only the notification is gone.
    sdk.RemoveRemoteConfigsListener(id);
    sdk.Initialize();
    Seconds(1);
    EXPECT_TRUE(sdk.IsRemoteConfigsReady());
    EXPECT_EQ(notified, 0);
}

TEST_F(AnalyticsServiceTest, EveryKindOfEventReadsBackFromTheStoreWithSqlite3) {
    AnalyticsService& sdk = Service();
    sdk.Initialize();
    sdk.AddDesignEvent("Level:Started:Stage1:Level1");
    sdk.AddProgressionEvent(ProgressionStatus::Fail, "Stage1", "Level3");
    // With no second part given, the event id ends after the first, without a trailing colon.
    sdk.AddProgressionEvent(ProgressionStatus::Start, "Fire Ring");
    sdk.AddResourceEvent(ResourceFlow::Source, "coins", 8, "Enemy", "Drop");
    sdk.AddAdEvent(AdAction::FailedShow, AdType::Interstitial, "admob", "InterstitialPlacement", AdError::NoFill);
    sdk.StartTimer("RewardedPlacemnetTimer");
    Seconds(2);
    sdk.StopTimer("RewardedPlacemnetTimer");

    // The sqlite3 tool reads the file while the service still has it open, so every event must
    // already be written by now. Ordering by id gives the order of recording.
    auto rows = RunSqlite3(Db(), "SELECT kind, event_id FROM events ORDER BY id");
    ASSERT_EQ(rows.exitCode, 0);
    EXPECT_EQ(rows.text,
              "design|Level:Started:Stage1:Level1\n"
              "progression|Fail:Stage1:Level3\n"
              "progression|Start:Fire Ring\n"
              "resource|Source:coins:Enemy:Drop\n"
              "ad|FailedShow:Interstitial:InterstitialPlacement\n"
              "timer|RewardedPlacemnetTimer\n");
    // Amounts, currency, network and error are kept in their own columns; of these only the
    // currency is also part of the event id. The timer's amount is the time between start and
    // stop, rounded because it is measured rather than exact.
    auto details = RunSqlite3(Db(),
                              "SELECT currency, amount, item_type, item_id FROM events WHERE kind='resource';"
                              "SELECT network, placement, error FROM events WHERE kind='ad';"
                              "SELECT round(amount, 1) FROM events WHERE kind='timer'");
    EXPECT_EQ(details.text, "coins|8.0|Enemy|Drop\nadmob|InterstitialPlacement|NoFill\n2.0\n");
    EXPECT_EQ(sdk.Count("design", "Level:Started:Stage1:Level1"), 1u);
}

TEST_F(AnalyticsServiceTest, TextIsStoredAsDataNeverAsSql) {
    AnalyticsService& sdk = Service();
    // The quote would end a text literal if the event were pasted into the statement. It must come
    // back unchanged, from a table that still exists. Initialize is not called, so events are
    // stored without it.
    sdk.AddDesignEvent("x'); DROP TABLE events; --");
    auto rows = RunSqlite3(Db(), "SELECT event_id FROM events");
    EXPECT_EQ(rows.text, "x'); DROP TABLE events; --\n");
}

TEST_F(AnalyticsServiceTest, EachLaunchAppendsUnderANewSession) {
    {
        // The inner scope destroys the first service before the second opens the same folder, as
        // two launches would. The session number continues from the stored data, 1 and then 2, and
        // the earlier row stays.
        AnalyticsService first({dir.Path(), {}});
        first.AddDesignEvent("MainMenu:Play");
        EXPECT_EQ(first.Session(), 1);
    }
    AnalyticsService second({dir.Path(), {}});
    second.AddDesignEvent("MainMenu:Play");
    EXPECT_EQ(second.Session(), 2);
    EXPECT_EQ(RunSqlite3(Db(), "SELECT session, event_id FROM events ORDER BY id").text,
              "1|MainMenu:Play\n2|MainMenu:Play\n");
}

TEST_F(AnalyticsServiceTest, CorruptStoreIsSetAsideAndANewOneKeepsTheEvents) {
    // The bad file is in place before the service opens it. It is renamed with a numbered suffix
    // rather than deleted, one error names the new file, and a fresh database takes over the
    // original path.
    std::ofstream(Db()) << "this is not a database, just some bytes that are long enough to look like a file";
    AnalyticsService& sdk = Service();
    sdk.AddDesignEvent("MainMenu:Play");
    EXPECT_EQ(ErrorLines(), 1u);
    EXPECT_TRUE(PlatformLog::Contains("analytics.db.corrupt-1"));
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "analytics.db.corrupt-1"));
    EXPECT_EQ(RunSqlite3(Db(), "SELECT event_id FROM events").text, "MainMenu:Play\n");
}

TEST_F(AnalyticsServiceTest, AStoreDamagedInsideIsNoticedAtOpenSetAsideAndANewOneStarted) {
    {
        AnalyticsService first({dir.Path(), {}});
        // Enough events to spread the database over several pages, so that one in the middle can
        // be damaged.
        for (int i = 0; i < 400; ++i) first.AddDesignEvent("Level:Started:Stage1:Level" + std::to_string(i));
    }
    const auto size = std::filesystem::file_size(Db());
    ASSERT_GT(size, 8192u);
    {
        // Opening for both input and output keeps the existing contents; output alone would
        // truncate the file.
        std::fstream file(Db(), std::ios::in | std::ios::out | std::ios::binary);
        // The division rounds half the size down to a multiple of 4096: 40960 bytes give 20480,
        // the start of the sixth block. As the size is above 8192, the offset is at least 4096, so
        // the file's header stays intact and the damage can be noticed only by looking further in.
        file.seekp(static_cast<std::streamoff>(size / 2 / 4096 * 4096));  // a page's start, in the middle
        const std::string junk(256, '\x5a');
        file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    AnalyticsService& sdk = Service();
    sdk.AddDesignEvent("MainMenu:Play");
    EXPECT_EQ(ErrorLines(), 1u);
    EXPECT_TRUE(PlatformLog::Contains("analytics.db.corrupt-1"));
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "analytics.db.corrupt-1"));
    // Only the new event is counted: the 400 old ones stay in the file set aside and are not
    // copied over.
    EXPECT_EQ(RunSqlite3(Db(), "SELECT count(*) FROM events").text, "1\n");
}

TEST_F(AnalyticsServiceTest, WithoutADataFolderEventsAreKeptInMemory) {
    AnalyticsService& sdk = Service({}, false);
    sdk.AddDesignEvent("MainMenu:Play");
    EXPECT_TRUE(sdk.StorePath().empty());
    EXPECT_EQ(sdk.Count("design", "MainMenu:Play"), 1u);
    EXPECT_FALSE(std::filesystem::exists(Db()));
}

TEST_F(AnalyticsServiceTest, StoppingATimerThatIsNotRunningRecordsNothing) {
    AnalyticsService& sdk = Service();
    // A stop without a start, here and again at the end, is ignored, so only the one matched pair
    // leaves an event.
    sdk.StopTimer("RewardedPlacemnetTimer");
    sdk.StartTimer("RewardedPlacemnetTimer");
    sdk.StopTimer("RewardedPlacemnetTimer");
    sdk.StopTimer("RewardedPlacemnetTimer");
    EXPECT_EQ(sdk.Count("timer", "RewardedPlacemnetTimer"), 1u);
}

}  // namespace
}  // namespace qf::sdk
