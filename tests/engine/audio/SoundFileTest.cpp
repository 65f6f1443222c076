// The sound set kept between runs: read back sample for sample as written, and refused whole when
// the file is short, damaged or written by other code.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/SoundBank.h"
#include "engine/audio/internal/SoundFile.h"
#include "tests/support/EngineTest.h"

namespace qf {
namespace {

// Writes the game's sound set to a cache file in a temporary folder, reads it back and compares
// the two. Other tests change the file's bytes or block its name between the write and the read,
// to see that a bad file yields nothing and a failed write leaves nothing. The file's name comes
// from the audio code, so the tests follow it when it changes.
class SoundFileTest : public ::testing::Test {
protected:
    testing::TempDir dir;
    // The fixture does not create the cache folder, so a test that writes straight away also
    // requires WriteClips to make it.
    std::filesystem::path File() const { return dir.Path() / "cache" / audio::CacheFileName(); }
    // Binary mode keeps the bytes free of line-end translation. A file that cannot be opened reads
    // as an empty string.
    std::string Bytes() const {
        std::ifstream in(File(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void Overwrite(const std::string& bytes) const {
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before the next read.
        std::ofstream(File(), std::ios::binary | std::ios::trunc) << bytes;
    }
};

TEST_F(SoundFileTest, TheSetReadsBackAsWritten) {
    const std::vector<AudioClipRef>& set = SoundBank::Game().All();
    ASSERT_TRUE(audio::WriteClips(File(), set));
    std::vector<AudioClipRef> read;
    ASSERT_TRUE(audio::ReadClips(File(), read));
    ASSERT_EQ(read.size(), set.size());
    for (size_t i = 0; i < set.size(); ++i) {
        EXPECT_EQ(read[i]->name, set[i]->name);
        EXPECT_EQ(read[i]->sampleRate, set[i]->sampleRate);
        // Compares floats exactly, so the file format must not round the samples.
        EXPECT_EQ(read[i]->samples, set[i]->samples) << set[i]->name;
    }
}

TEST_F(SoundFileTest, AShortDamagedOrForeignFileIsRefusedWhole) {
    std::vector<AudioClipRef> read;
    EXPECT_FALSE(audio::ReadClips(File(), read)) << "no file yet";
    ASSERT_TRUE(audio::WriteClips(File(), SoundBank::Game().All()));
    const std::string whole = Bytes();
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string foreign = whole;
    // Adding 7 steps over the seven characters of "sounds ". Flipping one bit keeps the length, so
    // the refusal must come from the content and not from the size.
    foreign[foreign.find("sounds ") + 7] ^= 1;  // another version's first letter
    const Case cases[] = {
        {"cut short", whole.substr(0, whole.size() / 2)},
        {"a byte too many", whole + "x"},
        {"written by other code", foreign},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Overwrite(c.bytes);
        // A stale entry goes in first, so the empty check below shows that a failed read clears
        // its output.
        read.push_back(nullptr);
        EXPECT_FALSE(audio::ReadClips(File(), read));
        EXPECT_TRUE(read.empty());
    }
}

TEST_F(SoundFileTest, AWriteThatCannotTakeTheNameSaysSoAndLeavesNoPartialFile) {
    // This makes a folder under the file's own name, with another folder inside it, and a file
    // cannot replace a folder that is not empty.
    std::filesystem::create_directories(File() / "in the way");
    EXPECT_FALSE(audio::WriteClips(File(), SoundBank::Game().All()));
    for (const auto& entry : std::filesystem::directory_iterator(File().parent_path()))
        EXPECT_EQ(entry.path(), File()) << "left behind: " << entry.path();
}

// Each build keeps its own set; the sets of other builds go when this one is written, and
// files that are not sound sets stay.
TEST_F(SoundFileTest, WritingTheSetRemovesTheSetsOfOtherVersions) {
    const std::filesystem::path folder = File().parent_path();
    std::filesystem::create_directories(folder);
    // The first two names have the form of a finished set and must go. The third goes on after
    // ".bin" and the fourth is unrelated, so both must stay.
    for (const char* name : {"sounds-0123abcd.bin", "sounds-ffff.bin", "sounds-0123abcd.bin.part42", "prefs.db"})
        std::ofstream(folder / name) << "old";
    ASSERT_TRUE(audio::WriteClips(File(), SoundBank::Game().All()));
    EXPECT_TRUE(std::filesystem::exists(File()));
    EXPECT_FALSE(std::filesystem::exists(folder / "sounds-0123abcd.bin"));
    EXPECT_FALSE(std::filesystem::exists(folder / "sounds-ffff.bin"));
    EXPECT_TRUE(std::filesystem::exists(folder / "sounds-0123abcd.bin.part42"));
    EXPECT_TRUE(std::filesystem::exists(folder / "prefs.db"));
}

}  // namespace
}  // namespace qf
