// The preference key template shared with other games of the same code base: one constant per
// key and typed accessors over the preference store. This game keeps its own keys elsewhere and
// calls none of these; they are carried so shared code finds them.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace quiverfall {

// Names the keys and offers static typed access to the preference store, with no object to create
// and no state of its own. A caller passes a constant, or a key built by one of the two
// compound-key functions, to a getter or setter. The constants carry no value type, so reader and
// writer of a key have to agree on the accessor. Bools and dates are layered on the int and string
// accessors, which means the store sees them as plain ints and text.
class PreferenceManager {
public:
    // The quoted text is what reaches the store, not the constant's name. Renaming a constant is
    // harmless to saved data, but changing its text makes values saved under the old text
    // unreachable. Being constexpr members, the constants need no definition in a source file.
    static constexpr std::string_view OPC = "OPC";
    static constexpr std::string_view OptimizationMessage = "OptimizationMessage";
    static constexpr std::string_view ITLP = "ITLP";
    static constexpr std::string_view FirstTimeMenuForPS = "FirstTimeMenuForPS";
    static constexpr std::string_view CURRENTPLAYERINDEX = "CURRENTPLAYERINDEX";
    static constexpr std::string_view ETP = "ETP";
    // The spelling with the double t is part of the stored key and has to stay as it is for saved
    // values to be found.
    static constexpr std::string_view lasttGameOpenTime = "lasttGameOpenTime";
    static constexpr std::string_view lastGameCloseTime = "lastGameCloseTime";
    static constexpr std::string_view C = "C";
    static constexpr std::string_view ATP = "ATP";
    static constexpr std::string_view HintRevealed = "HintRevealed";
    static constexpr std::string_view playerenergy = "playerenergy";
    static constexpr std::string_view COINSBALANCE = "COINSBALANCE";
    static constexpr std::string_view ITEMSPREFS = "ITEMSPREFS";
    static constexpr std::string_view CURRENTSTARSBALANCE = "CURRENTSTARSBALANCE";
    static constexpr std::string_view MultiplayerUnlockedFirstTime = "MultiplayerUnlockedFirstTime";
    // A separate key from MultiplayerUnlockedFirstTime, although that one begins with the same
    // word; keys are passed to the store whole, not as prefixes.
    static constexpr std::string_view Multiplayer = "Multiplayer";
    static constexpr std::string_view SetEP3Downloaded = "SetEP3Downloaded";
    static constexpr std::string_view Level = "Level";
    static constexpr std::string_view LastEpPlayed = "LastEpPlayed";
    static constexpr std::string_view ForwardTutorial = "ForwardTutorial";
    static constexpr std::string_view HAS_RATED = "HAS_RATED";
    static constexpr std::string_view RATEUS_COUNTER = "RATEUS_COUNTER";
    static constexpr std::string_view No_Internet = "No_Internet";
    static constexpr std::string_view KEYTUTORIAL = "KEYTUTORIAL";
    static constexpr std::string_view DOORUNLOCK = "DOORUNLOCK";
    static constexpr std::string_view FREECOINS_RECEIVED = "FREECOINS_RECEIVED";
    static constexpr std::string_view HAS_PLAYED_MULTIPLAYER = "HAS_PLAYED_MULTIPLAYER";
    static constexpr std::string_view TutorialLevelsWithBot = "TutorialLevelsWithBot";
    // Not the same key as LastEpPlayed above: a value written under one is not seen through the
    // other.
    static constexpr std::string_view LastPlayedEP = "LastPlayedEP";
    static constexpr std::string_view LastPlayedLevel = "LastPlayedLevel";
    static constexpr std::string_view is_privacy_policy_shown = "is_privacy_policy_shown";
    static constexpr std::string_view is_privacy_policy_accept = "is_privacy_policy_accept";
    static constexpr std::string_view is_Game_Played_First_Time = "is_Game_Played_First_Time";
    static constexpr std::string_view CollectTutorial = "CollectTutorial";
    static constexpr std::string_view DateTime = "DateTime";
    static constexpr std::string_view NextDayRewardWithVideo = "NextDayRewardWithVideo";
    static constexpr std::string_view DailyReward = "DailyReward";
    static constexpr std::string_view DailyRewardIndex = "DailyRewardIndex";
    static constexpr std::string_view SpinCount = "SpinCount";
    static constexpr std::string_view FreeSpinCount = "FreeSpinCount";
    // The spelling is part of the stored key, here and in the next constant.
    static constexpr std::string_view PlayerEnteranceDoors = "PlayerEnteranceDoors";
    static constexpr std::string_view PlayerEnteranceWindows = "PlayerEnteranceWindows";
    static constexpr std::string_view TrackOfEnemyObservedItem = "TrackOfEnemyObservedItem";
    static constexpr std::string_view TrackOfLevelPlayIterations = "TrackOfLevelPlayIterations";
    static constexpr std::string_view FREEHINTBALANCE = "FREEHINTBALANCE";
    static constexpr std::string_view mainMenuCounter = "mainMenuCounter";
    static constexpr std::string_view PLAYER_WIN_MULTIPLAYER = "PLAYER_WIN_MULTIPLAYER";
    static constexpr std::string_view OLD_VALUES = "OLD_VALUES";
    static constexpr std::string_view VideoCount = "VideoCount";
    static constexpr std::string_view BoosterTutorial = "BoosterTutorial";
    static constexpr std::string_view GDPR = "GDPR";
    static constexpr std::string_view Chap = "Chap";
    static constexpr std::string_view Firebase_consent = "Firebase_consent";
    static constexpr std::string_view Touch_Sensitivity = "Touch_Sensitivity";
    static constexpr std::string_view MusicValue = "MusicValue";
    static constexpr std::string_view SoundValue = "SoundValue";
    // The text starts with an underscore that the constant's name lacks, so code that spells the
    // key out by hand has to include it.
    static constexpr std::string_view CurrentTaskNo = "_CurrentTaskNo";
    // Here too the stored text has a leading underscore that is missing from the name.
    static constexpr std::string_view CurrentTaskNo_IsClaimed = "_CurrentTaskNo_IsClaimed";

    // Typed accessors: ints, floats and strings read with default 0 / 0 / "" unless given;
    // bools are stored as 0 or 1.
    static int GetInt(std::string_view key, int fallback = 0);
    static void SetInt(std::string_view key, int value);
    // The fallback is handed to the store along with the key, and reading does not write it back
    // from here.
    static float GetFloat(std::string_view key, float fallback = 0);
    static void SetFloat(std::string_view key, float value);
    // Returns a string of its own, so the result stays valid after the key or the fallback goes
    // away.
    static std::string GetString(std::string_view key, std::string_view fallback = "");
    static void SetString(std::string_view key, std::string_view value);
    // The fallback is turned into 1 or 0 and read through GetInt, so it applies when the int read
    // falls back.
    static bool GetBool(std::string_view key, bool fallback = false);
    // Writes through SetInt, so GetInt on the same key sees 1 or 0.
    static void SetBool(std::string_view key, bool value);

    // Compound keys: a fixed prefix joined with a number.
    static std::string EpisodeRadCountKey(int episode);        // "Ep" + episode + "RadCount"
    // Chapter 3 gives "chapter_3_unlocked_levels". The number is neither padded nor range-checked,
    // so the same chapter number has to be used for writing and reading.
    static std::string ChapterUnlockedLevelsKey(int chapter);  // "chapter_" + chapter + "_unlocked_levels"

    // Dates are stored as RFC 1123 text ("Tue, 22 Dec 2026 03:15:00 GMT"); a value that does
    // not parse reads as the current time.
    using Clock = std::chrono::system_clock;
    // Two reads of an absent date can differ, since each takes the clock anew; store a date first
    // where a fixed starting point matters.
    static Clock::time_point GetDateTime(std::string_view key);
    // Saves whole seconds, so a date read back can differ from the one given by a fraction of a
    // second.
    static void SetDateTime(std::string_view key, Clock::time_point when);
    // Works in UTC whatever the device's time zone, and touches no stored value.
    static std::string FormatRfc1123(Clock::time_point when);
    // Returns false for text it cannot read and then leaves out as it was, so a caller can preset
    // a default.
    static bool ParseRfc1123(std::string_view text, Clock::time_point& out);
};

}  // namespace quiverfall
