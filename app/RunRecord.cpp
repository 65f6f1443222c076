// Writing and reading the recorded run's file.
#include "app/RunRecord.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/content/JsonText.h"

namespace quiverfall::app {

namespace {

using nlohmann::json;

// Sixteen digits and the closing null fill the 17 bytes exactly. Leading zeros turn 255 into
// 00000000000000ff, so hashes compare as text.
std::string Hex(uint64_t v) {
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, v);
    return text;
}

// FNV-1a: enough to tell a changed file, and needs nothing beyond the standard library.
uint64_t Fnv(std::string_view bytes, uint64_t h = 1469598103934665603ull) {
    // Bytes are taken as unsigned because a plain char can be negative: 0xE9 would then widen with
    // all its upper bits set and change the hash.
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Nine significant digits let any finite float read back as the same value. A sixtieth becomes
// 0.0166666675 and 2.0 becomes just "2", which is why the reader accepts whole numbers for floats.
std::string Float(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
    return text;
}

// These words are part of the file format: Reader::Header compares a pref's "type" with the same
// three, so both places change together.
const char* TypeName(qf::PreferenceType t) {
    return t == qf::PreferenceType::Int ? "int" : t == qf::PreferenceType::Float ? "float" : "string";
}

const char* PhaseName(qf::PointerPhase p) {
    return p == qf::PointerPhase::Down ? "down" : p == qf::PointerPhase::Move ? "move" : "up";
}

// One header line's parts: the field's name and its JSON value.
struct Field {
    std::string name;
    json value;
};

}  // namespace

// Hashes each regular file on its own, then folds its path and hash into the combined one. A
// walking error ends the walk without throwing, so a missing root gives an empty list.
AssetHashes HashAssets(const std::filesystem::path& root) {
    AssetHashes out;
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file()) files.push_back(it->path());
    // The order in which a folder is walked is unspecified and the combined hash depends on it, so
    // without the sort the same files could give different totals.
    std::sort(files.begin(), files.end());
    uint64_t all = Fnv("");
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        const std::string relative = file.lexically_relative(root).generic_string();
        const std::string hash = Hex(Fnv(bytes.str()));
        // Passing the running value as the start carries the hash on from the previous file. As
        // the path is part of the line, renaming a file changes the total even when its bytes stay
        // the same.
        all = Fnv(relative + " " + hash + "\n", all);
        out.files.emplace_back(relative, hash);
    }
    out.all = Hex(all);
    return out;
}

// ReadRunFile splits the header at line ends, so each field must fit on one line. JSON's dump sees
// to that for file texts by escaping their line breaks; it throws on invalid UTF-8.
std::string HeaderText(const RunHeader& h) {
    std::string t = "quiverfall-run " + std::to_string(h.version) + "\n";
    t += "seed " + std::to_string(h.seed) + "\n";
    json start = h.level ? json{{"level", {h.level->first, h.level->second}}} : json{{"scene", h.startScene}};
    t += "start " + start.dump() + "\n";
    json screen{{"width", h.width},
                {"height", h.height},
                {"dpi", h.dpi},
                {"safeArea", {h.safeArea.top, h.safeArea.bottom, h.safeArea.left, h.safeArea.right}}};
    t += "screen " + screen.dump() + "\n";
    // Already JSON, so it goes in as it stands and must not contain a line break. An empty one
    // becomes {}, because the reader refuses anything but an object here.
    t += "device " + (h.device.empty() ? std::string("{}") : h.device) + "\n";
    t += "ad-settings " + json(h.adSettings).dump() + "\n";
    t += "ads " + json{{"closeWhenWatched", h.adsCloseWhenWatched}}.dump() + "\n";
    t += "consent-settings " + json(h.consentSettings).dump() + "\n";
    t += "consent " + json{{"scriptAnswers", h.consentScriptAnswers}}.dump() + "\n";
    t += "remote-config " + json(h.remoteConfig).dump() + "\n";
    for (const RecordedPref& p : h.prefs) {
        // A string is quoted as JSON, while the text of a number is parsed so that it lands in the
        // file as a number: an int pref with text "1" gives "value":1, not "value":"1".
        json value = p.type == qf::PreferenceType::String ? json(p.text) : json::parse(p.text, nullptr, false);
        t += "pref " + json{{"key", p.key}, {"type", TypeName(p.type)}, {"value", value}}.dump() + "\n";
    }
    for (const RecordedFile& f : h.stores) t += "store " + json{{"file", f.name}, {"text", f.text}}.dump() + "\n";
    for (const auto& [path, hash] : h.assets) t += "asset " + json{{"path", path}, {"hash", hash}}.dump() + "\n";
    t += "assets " + json(h.assetsHash).dump() + "\n";
    t += "frames\n";
    return t;
}

// The "f" line has to come first: the reader opens a frame on it and adds the lines that follow to
// that frame. Platform events and inputs each keep their order.
std::string FrameText(const RecordedFrame& f) {
    std::string t = "f " + Float(f.seconds) + "\n";
    for (const auto& [what, value] : f.platform) {
        if (what == "screen")
            t += "screen " + std::to_string(f.screenWidth) + " " + std::to_string(f.screenHeight) + "\n";
        else if (what == "low-memory")
            t += "low-memory\n";
        else
            t += what + " " + std::to_string(value) + "\n";
    }
    using K = qf::AppliedInput::Kind;
    for (const qf::AppliedInput& in : f.inputs) {
        switch (in.kind) {
            case K::Key:
                t += "key " + std::string(qf::KeyName(in.key)) + (in.down ? " down\n" : " up\n");
                break;
            case K::Pointer:
                t += "pointer " + std::string(PhaseName(in.pointer.phase)) + " " +
                     std::to_string(in.pointer.pointerId) + " " + Float(in.pointer.position.x) + " " +
                     Float(in.pointer.position.y) + "\n";
                break;
            case K::Stick:
                t += "stick " + Float(in.stick.x) + " " + Float(in.stick.y) + "\n";
                break;
            case K::Pause:
                t += "pause-request\n";
                break;
            case K::Tap:
                t += "tap " + json(in.control).dump() + "\n";
                break;
        }
    }
    for (const std::string& name : f.pressed) t += "pressed " + json(name).dump() + "\n";
    if (f.quit) t += "quit\n";
    return t;
}

// Values are held as text in one fixed form, floats through Float, so that RecordedPref's == can
// compare them. Reader::Header rebuilds the same form from a file.
std::vector<RecordedPref> SnapshotPrefs(const qf::PreferenceStore& store) {
    std::vector<RecordedPref> out;
    for (const auto& [key, type] : store.Keys()) {
        RecordedPref p{key, type, {}};
        if (type == qf::PreferenceType::Int)
            p.text = std::to_string(store.GetInt(key));
        else if (type == qf::PreferenceType::Float)
            p.text = Float(store.GetFloat(key));
        else
            p.text = store.GetString(key);
        out.push_back(std::move(p));
    }
    return out;
}

// Sets the listed keys and clears nothing first. Number texts must be as SnapshotPrefs or
// Reader::Header made them, since stoi and stof throw when no number starts the text.
void RestorePrefs(qf::PreferenceStore& store, const std::vector<RecordedPref>& prefs) {
    for (const RecordedPref& p : prefs) {
        if (p.type == qf::PreferenceType::Int)
            store.SetInt(p.key, std::stoi(p.text));
        else if (p.type == qf::PreferenceType::Float)
            store.SetFloat(p.key, std::stof(p.text));
        else
            store.SetString(p.key, p.text);
    }
}

// ---- reading -------------------------------------------------------------------------------------

namespace {

// Fills the RunFile it was given, which must outlive it, one line at a time. A bad header field
// sets the error and ends the reading, while a bad frame line is only noted and the next one is
// read.
class Reader {
public:
    Reader(RunFile& out, std::string source) : out(out), source(std::move(source)) {}

    // Keeps the first error only, so a later one can't hide the cause. The result is always false,
    // which lets callers report and leave in one return.
    bool Fail(int line, const std::string& what) {
        if (out.error.empty()) out.error = source + ":" + std::to_string(line) + ": " + what;
        return false;
    }

    bool Header(int line, const std::string& name, const std::string& rest) {
        RunHeader& h = out.header;
        auto bad = [&](const std::string& what) { return Fail(line, "header field \"" + name + "\": " + what); };
        // A value is written out again (the device's), which recurses once per level.
        if (qf::FindNestingDeeperThan(rest, qf::kMaxJsonNesting))
            return bad("nested more than " + std::to_string(qf::kMaxJsonNesting) + " levels deep");
        json v = json::parse(rest, nullptr, false);
        if (v.is_discarded()) return bad("not a JSON value");
        try {
            if (name == "seed") {
                // True only for a whole number without a minus sign, so 7 passes while -7 and 7.0
                // are refused, and the full 64-bit range is read without rounding.
                if (!v.is_number_unsigned()) return bad("expected a whole number");
                h.seed = v.get<uint64_t>();
            } else if (name == "start") {
                if (v.contains("level")) {
                    const json& l = v.at("level");
                    if (!l.is_array() || l.size() != 2 || !l[0].is_number_integer() || !l[1].is_number_integer())
                        return bad("\"level\" expects [stage, index]");
                    h.level = std::make_pair(l[0].get<int>(), l[1].get<int>());
                } else if (v.contains("scene") && v.at("scene").is_string()) {
                    h.startScene = v.at("scene").get<std::string>();
                } else {
                    return bad("expects {\"scene\": name} or {\"level\": [stage, index]}");
                }
            } else if (name == "screen") {
                h.width = v.at("width").get<int>();
                h.height = v.at("height").get<int>();
                h.dpi = v.at("dpi").get<float>();
                const json& s = v.at("safeArea");
                h.safeArea = {s.at(0).get<int>(), s.at(1).get<int>(), s.at(2).get<int>(), s.at(3).get<int>()};
                if (h.width < 1 || h.height < 1) return bad("a screen side below one pixel");
            } else if (name == "device") {
                if (!v.is_object()) return bad("expected an object");
                // Dumping the parsed value gives compact JSON on one line, the form HeaderText
                // needs. Spacing and member order may differ from the file's.
                h.device = v.dump();
            } else if (name == "ad-settings" || name == "consent-settings" || name == "remote-config") {
                if (!v.is_string()) return bad("expected the file's text as a string");
                (name == "ad-settings"        ? h.adSettings
                 : name == "consent-settings" ? h.consentSettings
                                              : h.remoteConfig) = v.get<std::string>();
            } else if (name == "ads") {
                h.adsCloseWhenWatched = v.at("closeWhenWatched").get<bool>();
            } else if (name == "consent") {
                h.consentScriptAnswers = v.at("scriptAnswers").get<bool>();
            } else if (name == "pref") {
                RecordedPref p;
                p.key = v.at("key").get<std::string>();
                const std::string type = v.at("type").get<std::string>();
                const json& value = v.at("value");
                if (type == "int" && value.is_number_integer()) {
                    p.type = qf::PreferenceType::Int;
                    p.text = std::to_string(value.get<int>());
                } else if (type == "float" && value.is_number()) {
                    p.type = qf::PreferenceType::Float;
                    // Going through Float gives the same text as SnapshotPrefs would: 0.1 in the
                    // file becomes 0.100000001 here, so a recorded and a live value can be
                    // compared.
                    p.text = Float(value.get<float>());
                } else if (type == "string" && value.is_string()) {
                    p.type = qf::PreferenceType::String;
                    p.text = value.get<std::string>();
                } else {
                    return bad("\"type\" must be int, float or string, with a value of that type");
                }
                h.prefs.push_back(std::move(p));
            } else if (name == "store") {
                RecordedFile f{v.at("file").get<std::string>(), v.at("text").get<std::string>()};
                // A store is named without any folder part: "consent_state.json" passes,
                // "saves/a.json" and ".." don't. Both slashes are refused, so the answer doesn't
                // depend on the platform's separator.
                if (f.name.empty() || f.name.find('/') != std::string::npos || f.name.find('\\') != std::string::npos ||
                    f.name == "." || f.name == "..")
                    return bad("\"file\" must be a plain file name");
                h.stores.push_back(std::move(f));
            } else if (name == "asset") {
                h.assets.emplace_back(v.at("path").get<std::string>(), v.at("hash").get<std::string>());
            } else if (name == "assets") {
                h.assetsHash = v.get<std::string>();
            } else {
                // A field that HeaderText starts to write needs a branch here as well, or the
                // whole file is refused.
                return Fail(line, "unknown header field \"" + name + "\"");
            }
        } catch (const json::exception& e) {
            return bad(std::string("a member is missing or of the wrong type (") + e.what() + ")");
        }
        // Only accepted fields get here, so Seen() means present and good. Repeats aren't refused:
        // a second "seed" replaces the first, while "pref", "store" and "asset" lines add up.
        seen.push_back(name);
        return true;
    }

    // A frame line that cannot be applied is kept as a problem; the rest still plays.
    void FrameLine(int line, const std::string& word, std::istringstream& rest) {
        if (word == "f") {
            RecordedFrame f;
            // Written as !(x >= 0) so that a NaN is refused too, as that comparison is false for
            // it.
            if (!(rest >> f.seconds) || !(f.seconds >= 0) || f.seconds > 10) {
                Unapplied(line, "a frame length must be a number of seconds from 0 to 10");
                // The frame is still added, at a sixtieth of a second, so the lines after it don't
                // end up in the frame before.
                f.seconds = 1.0f / 60.0f;
            }
            out.frames.push_back(std::move(f));
            return;
        }
        if (out.frames.empty()) return Unapplied(line, "\"" + word + "\" before the first frame");
        RecordedFrame& f = out.frames.back();
        using K = qf::AppliedInput::Kind;
        qf::AppliedInput in;
        std::string a, b;
        if (word == "focus" || word == "app-pause") {
            int v = -1;
            if (!(rest >> v) || (v != 0 && v != 1)) return Unapplied(line, word + " expects 0 or 1");
            f.platform.emplace_back(word, v);
        } else if (word == "low-memory") {
            f.platform.emplace_back(word, 0);
        } else if (word == "screen") {
            if (!(rest >> f.screenWidth >> f.screenHeight) || f.screenWidth < 1 || f.screenHeight < 1)
                return Unapplied(line, "screen expects a width and a height in pixels");
            f.platform.emplace_back(word, 0);
        } else if (word == "key") {
            std::optional<qf::Key> key;
            if (!(rest >> a >> b) || !(key = qf::KeyFromName(a)) || (b != "down" && b != "up"))
                return Unapplied(line, "key expects a key name and down or up");
            in.kind = K::Key;
            in.key = *key;
            in.down = b == "down";
            f.inputs.push_back(in);
        } else if (word == "pointer") {
            in.kind = K::Pointer;
            if (!(rest >> a >> in.pointer.pointerId >> in.pointer.position.x >> in.pointer.position.y) ||
                (a != "down" && a != "move" && a != "up") || in.pointer.pointerId < 0 ||
                in.pointer.pointerId >= qf::Input::kMaxPointers)
                return Unapplied(line, "pointer expects down, move or up, a pointer id and x y");
            in.pointer.phase = a == "down"   ? qf::PointerPhase::Down
                               : a == "move" ? qf::PointerPhase::Move
                                             : qf::PointerPhase::Up;
            f.inputs.push_back(in);
        } else if (word == "stick") {
            in.kind = K::Stick;
            if (!(rest >> in.stick.x >> in.stick.y) || !qf::StickInUnitDisc(in.stick))
                return Unapplied(line, "stick expects x y");
            f.inputs.push_back(in);
        } else if (word == "pause-request") {
            in.kind = K::Pause;
            f.inputs.push_back(in);
        } else if (word == "tap" || word == "pressed") {
            std::string text;
            // Takes the rest of the line whole, as a quoted name may contain spaces. Text that
            // doesn't parse gives a discarded value, which the string test below also turns away.
            std::getline(rest, text);
            json name = json::parse(text, nullptr, false);
            if (!name.is_string()) return Unapplied(line, word + " expects a control name in quotes");
            if (word == "pressed") {
                f.pressed.push_back(name.get<std::string>());
                return;
            }
            in.kind = K::Tap;
            in.control = name.get<std::string>();
            f.inputs.push_back(in);
        } else if (word == "quit") {
            f.quit = true;
        } else if (word == "app-quit") {
            f.appQuit = true;
        } else {
            Unapplied(line, "unknown line \"" + word + "\"");
        }
    }

    void Unapplied(int line, const std::string& what) {
        out.unapplied.push_back(source + ":" + std::to_string(line) + ": " + what);
    }

    bool Seen(const char* name) const { return std::find(seen.begin(), seen.end(), name) != seen.end(); }

private:
    RunFile& out;
    std::string source;
    std::vector<std::string> seen;
};

}  // namespace

// Checks the version line, passes header lines to Reader::Header up to "frames" and later lines to
// Reader::FrameLine. When error is set, there are no frames and the header may be only partly
// filled.
RunFile ReadRunFile(const std::filesystem::path& file) {
    RunFile out;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        out.error = file.string() + ": cannot be read";
        return out;
    }
    std::stringstream all;
    all << in.rdbuf();
    std::string text = all.str();
    // A run cut short mid-line (a crash while writing) keeps every whole line before it.
    if (!text.empty() && text.back() != '\n') {
        // Cuts after the last line break: a whole "f 0.01" line followed by "key W do" keeps just
        // the first. With no break at all everything goes, and the check at the end reports the
        // missing header.
        text.erase(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
        out.truncated = true;
    }
    Reader reader(out, file.string());
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    bool inFrames = false;
    while (std::getline(lines, line)) {
        ++number;
        if (number == 1) {
            int version = 0;
            if (std::sscanf(line.c_str(), "quiverfall-run %d", &version) != 1) {
                reader.Fail(1, "not a recorded run of quiverfall (no \"quiverfall-run VERSION\" line)");
                return out;
            }
            out.header.version = version;
            // Only the exact version is played, older and newer ones are refused, so a change to
            // the line format needs a new kRunRecordVersion.
            if (version != kRunRecordVersion) {
                reader.Fail(1, "recorded in format version " + std::to_string(version) +
                                   ", this program plays version " + std::to_string(kRunRecordVersion));
                return out;
            }
            continue;
        }
        if (!inFrames) {
            if (line == "frames") {
                inFrames = true;
                // The other fields may be absent and then keep RunHeader's defaults, such as true
                // for adsCloseWhenWatched. These five must each have been accepted at least once.
                for (const char* needed : {"seed", "start", "screen", "device", "assets"})
                    if (!reader.Seen(needed)) {
                        reader.Fail(number, std::string("header field \"") + needed + "\" is missing");
                        return out;
                    }
                continue;
            }
            // Only the first space separates, as the JSON after it may have spaces of its own:
            // "seed 7" gives "seed" and "7".
            const size_t space = line.find(' ');
            if (space == std::string::npos) {
                reader.Fail(number, "header line \"" + line + "\" has no value");
                return out;
            }
            if (!reader.Header(number, line.substr(0, space), line.substr(space + 1))) return out;
            continue;
        }
        std::istringstream words(line);
        std::string word;
        // A blank line among the frames is skipped, while one in the header is an error, having no
        // space to split at.
        if (!(words >> word)) continue;
        reader.FrameLine(number, word, words);
    }
    if (!inFrames && out.error.empty()) reader.Fail(number, "the header never ends (no \"frames\" line)");
    return out;
}

}  // namespace quiverfall::app
