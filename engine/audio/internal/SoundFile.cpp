// The kept sound set: a version line, then per clip its name, rate and samples as raw floats.
#include "engine/audio/internal/SoundFile.h"

#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <system_error>

#include "SoundVersion.h"

namespace qf::audio {

namespace {
// Saves the clip list as one binary file and loads it back, all or nothing. WriteClips and
// ReadClips must agree on field order and widths: the version line, a clip count, then name
// length, name, rate, sample count and samples for each clip. The version is in both the file name
// and the first line, so a renamed file from another version is still refused. A failed read
// leaves an empty list, and a failed write leaves the target name untouched.
constexpr char kMagic[] = "quiverfall sounds " QF_SOUND_VERSION "\n";
// Bounds on what a damaged length can make ReadClips allocate: 1 << 26 samples of four bytes are
// 256 MiB for one clip.
constexpr uint32_t kMaxName = 256, kMaxSamples = 1u << 26;

template <class T>
bool ReadValue(std::istream& in, T& value) {
    return static_cast<bool>(in.read(reinterpret_cast<char*>(&value), sizeof value));
}
// Copies the value's bytes in the machine's own order, so T must be a plain fixed-width type;
// callers cast to the exact type that ReadClips expects.
template <class T>
void WriteValue(std::ostream& out, const T& value) {
    out.write(reinterpret_cast<const char*>(&value), sizeof value);
}
// The sets other versions of the code kept beside `file`: each build has its own, so without this
// the folder would gain a set of several megabytes with every build the player runs.
void RemoveOtherVersions(const std::filesystem::path& file) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (entry.path() != file && name.starts_with("sounds-") && name.ends_with(".bin"))
            std::filesystem::remove(entry.path(), error);
    }
}
}  // namespace

std::string CacheFileName() {
    return std::string("sounds-") + QF_SOUND_VERSION + ".bin";
}

bool ReadClips(const std::filesystem::path& file, std::vector<AudioClipRef>& clips) {
    clips.clear();
    std::ifstream in(file, std::ios::binary);
    std::string magic(sizeof kMagic - 1, '\0');
    uint32_t count = 0;
    // The order matters: the count is read only after the version line has matched.
    if (!in.read(magic.data(), static_cast<std::streamsize>(magic.size())) || magic != kMagic || !ReadValue(in, count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        auto clip = std::make_shared<AudioClip>();
        uint32_t nameLength = 0, samples = 0;
        int32_t rate = 0;
        if (!ReadValue(in, nameLength) || nameLength > kMaxName) break;
        clip->name.resize(nameLength);
        if (!in.read(clip->name.data(), nameLength) || !ReadValue(in, rate) || !ReadValue(in, samples) ||
            samples > kMaxSamples)
            break;
        clip->sampleRate = rate;
        clip->samples.resize(samples);
        // A clip is added only once all its samples are in, so any break leaves fewer clips than
        // the count and the check after the loop fails.
        if (!in.read(reinterpret_cast<char*>(clip->samples.data()), std::streamsize(samples * sizeof(float)))) break;
        clips.push_back(std::move(clip));
    }
    // Bytes left over after the last clip also reject the file. A count of zero with nothing
    // behind it is a valid, empty set.
    if (clips.size() == count && in.peek() == std::char_traits<char>::eof()) return true;
    clips.clear();
    return false;
}

bool WriteClips(const std::filesystem::path& file, const std::vector<AudioClipRef>& clips) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    std::filesystem::path partial = file;
    // The partial file sits in the same folder, so the rename stays within one file system, and
    // the process id keeps two running games from writing to the same one.
    partial += ".part" + std::to_string(::getpid());
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(kMagic, sizeof kMagic - 1);
        WriteValue(out, static_cast<uint32_t>(clips.size()));
        for (const AudioClipRef& clip : clips) {
            WriteValue(out, static_cast<uint32_t>(clip->name.size()));
            out.write(clip->name.data(), static_cast<std::streamsize>(clip->name.size()));
            WriteValue(out, static_cast<int32_t>(clip->sampleRate));
            WriteValue(out, static_cast<uint32_t>(clip->samples.size()));
            out.write(reinterpret_cast<const char*>(clip->samples.data()),
                      std::streamsize(clip->samples.size() * sizeof(float)));
        }
        // Stream errors stick, so this one check covers a failed open, a missing folder and any
        // short write above.
        if (!out.flush()) {
            out.close();
            std::filesystem::remove(partial, error);
            return false;
        }
    }
    // Rename sets the error code afresh, so a failure left by create_directories does not count
    // here.
    std::filesystem::rename(partial, file, error);
    if (error) {
        std::filesystem::remove(partial, error);
        return false;
    }
    // Runs only once the new set is in place, so a failed write never costs the folder its older
    // sets.
    RemoveOtherVersions(file);
    return true;
}

}  // namespace qf::audio
