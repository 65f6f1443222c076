// Typed accessors of the shared preference template, straight on the preference store.
#include "game/shared/PreferenceManager.h"

#include <array>
#include <cstdio>
#include <ctime>

#include "engine/platform/PreferenceStore.h"

namespace quiverfall {

namespace {
// Reads and writes typed values by key through the single preference store, and turns dates into
// text and back. Ints, floats and strings pass straight to the store, while bools travel as ints
// and dates as strings, so neither needs a storage type of its own. Formatting and parsing share
// one English month table, which keeps saved dates independent of the device's language.
qf::PreferenceStore& Store() {
    return qf::PreferenceStore::Instance();
}
// Indexed by tm_wday, where 0 is Sunday, so the order is fixed.
constexpr std::array<const char*, 7> kDays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
// Indexed by tm_mon, where 0 is January; the parser searches the same table to get the month
// number back.
constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
}  // namespace

int PreferenceManager::GetInt(std::string_view key, int fallback) {
    return Store().GetInt(key, fallback);
}
void PreferenceManager::SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}
float PreferenceManager::GetFloat(std::string_view key, float fallback) {
    return Store().GetFloat(key, fallback);
}
void PreferenceManager::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}
std::string PreferenceManager::GetString(std::string_view key, std::string_view fallback) {
    return Store().GetString(key, fallback);
}
void PreferenceManager::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}
bool PreferenceManager::GetBool(std::string_view key, bool fallback) {
    // Only a stored 1 reads as true: a stored 2 gives false even when the fallback is true.
    return GetInt(key, fallback ? 1 : 0) == 1;
}
void PreferenceManager::SetBool(std::string_view key, bool value) {
    SetInt(key, value ? 1 : 0);
}

std::string PreferenceManager::EpisodeRadCountKey(int episode) {
    return "Ep" + std::to_string(episode) + "RadCount";
}
std::string PreferenceManager::ChapterUnlockedLevelsKey(int chapter) {
    return "chapter_" + std::to_string(chapter) + "_unlocked_levels";
}

std::string PreferenceManager::FormatRfc1123(Clock::time_point when) {
    std::time_t t = Clock::to_time_t(when);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[static_cast<size_t>(tm.tm_wday)],
                  tm.tm_mday, kMonths[static_cast<size_t>(tm.tm_mon)], tm.tm_year + 1900, tm.tm_hour, tm.tm_min,
                  tm.tm_sec);
    return buf;
}

bool PreferenceManager::ParseRfc1123(std::string_view text, Clock::time_point& out) {
    char day[4] = {}, month[4] = {}, zone[4] = {};
    int d = 0, y = 0, h = 0, mi = 0, s = 0;
    std::string copy(text);
    // The copy guarantees the terminator sscanf needs, and %3s leaves room for one in each
    // four-byte buffer. All eight conversions must succeed.
    if (std::sscanf(copy.c_str(), "%3s, %d %3s %d %d:%d:%d %3s", day, &d, month, &y, &h, &mi, &s, zone) != 8)
        return false;
    if (std::string_view(zone) != "GMT" || copy.find(',') != 3) return false;
    int m = -1;
    for (size_t i = 0; i < kMonths.size(); ++i)
        if (std::string_view(month) == kMonths[i]) m = static_cast<int>(i);
    // The day is checked against 31 whatever the month; timegm carries an excess over, so 31 Apr
    // becomes 1 May.
    if (m < 0 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60 || y < 1) return false;
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = m;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // timegm reads the fields as UTC, matching gmtime_r above; mktime would shift the result by
    // the local zone. A failed parse returns earlier and leaves out untouched.
    out = Clock::from_time_t(timegm(&tm));
    return true;
}

PreferenceManager::Clock::time_point PreferenceManager::GetDateTime(std::string_view key) {
    // An absent key gives empty text, which fails to parse; the current time is then returned but
    // not saved.
    Clock::time_point when;
    if (ParseRfc1123(GetString(key), when)) return when;
    return Clock::now();
}

void PreferenceManager::SetDateTime(std::string_view key, Clock::time_point when) {
    SetString(key, FormatRfc1123(when));
}

}  // namespace quiverfall
