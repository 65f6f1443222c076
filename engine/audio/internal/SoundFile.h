// The synthesized sound set kept on disk between runs: one file per version of the code that makes
// it, so a run never reads what other code wrote.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace qf::audio {

// "sounds-<version>.bin".
std::string CacheFileName();
// Reads every clip of the file into `clips`; false (and `clips` empty) when it is missing,
// short or not of this version.
bool ReadClips(const std::filesystem::path& file, std::vector<AudioClipRef>& clips);
// Writes the clips whole under a temporary name and then renames it, so a reader never sees half a
// file, and removes the sets of other versions from the folder; false when the folder cannot be
// made or written.
bool WriteClips(const std::filesystem::path& file, const std::vector<AudioClipRef>& clips);

}  // namespace qf::audio
