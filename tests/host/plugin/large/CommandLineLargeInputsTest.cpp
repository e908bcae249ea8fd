// kick_host on inputs whose sizes their headers cannot hold: an unfinished WAV over 4 GiB rendered in place, and a stream over 2 GiB behind sox's placeholder size. Every frame is rendered, or the input is refused with nothing written. Sparse files and zeros keep the disk's share small; the frames are counted and the last one checked, not compared one by one.
#include "support/CraftedAudio.h"
#include "support/KickHostRun.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sndfile.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

namespace
{
    using namespace kick_host_run;
    using namespace crafted;

    // Stereo 64-bit float: 16 bytes a frame, so few frames for many bytes.
    constexpr int bytesPerFrame = 16;
    const std::string stereoDoubles = "fmt " + littleEndian (16, 4) + littleEndian (3, 2) + littleEndian (2, 2) + littleEndian (8000, 4)
                                      + littleEndian (8000 * bytesPerFrame, 4) + littleEndian (bytesPerFrame, 2) + littleEndian (64, 2);
    // What is read is the subject, not the effect: the host's bypass passes
    // the audio on at a fraction of the processing's cost.
    const std::string bypassed = "--set \"Master Bypass=On\"";
    // The first and the last frame, told apart from the zeros between them.
    const std::array<double, 2> firstFrame { 0.25, -0.25 }, lastFrame { 0.5, -0.75 };

    std::string frameBytes (const std::array<double, 2>& frame)
    {
        return std::string (reinterpret_cast<const char*> (frame.data()), sizeof (frame));
    }

    // How many frames libsndfile finds in the file, and its first and last.
    struct Ends
    {
        int64_t frames = -1;
        std::array<double, 2> first {}, last {};
    };

    Ends endsOf (const std::string& path)
    {
        Ends ends;
        SF_INFO info {};
        std::unique_ptr<SNDFILE, int (*) (SNDFILE*)> file (sf_open (path.c_str(), SFM_READ, &info), sf_close);
        if (file == nullptr || info.channels != 2)
            return ends;
        ends.frames = info.frames;
        sf_readf_double (file.get(), ends.first.data(), 1);
        sf_seek (file.get(), info.frames - 1, SEEK_SET);
        sf_readf_double (file.get(), ends.last.data(), 1);
        return ends;
    }

    // 16-bit output holds the markers to within its step.
    void expectEveryFrame (const std::string& path, int64_t frames, const std::string& output)
    {
        const auto ends = endsOf (path);
        EXPECT_EQ (ends.frames, frames) << output;
        for (size_t c = 0; c < 2; ++c)
        {
            EXPECT_NEAR (ends.first[c], firstFrame[c], 1e-4) << output;
            EXPECT_NEAR (ends.last[c], lastFrame[c], 1e-4) << output;
        }
    }
}

// ffmpeg leaves the data size of a WAV over 4 GiB all ones (a recorder that
// stopped leaves it 0, which the smaller tests show takes the same way): a
// sparse file of 4 GiB and a megabyte of such audio, rendered over itself.
TEST (LargeInputs, AnUnfinishedWavOverFourGibibytesIsRenderedWholeInPlace)
{
    constexpr int64_t frames = (int64_t { 1 } << 28) + 65536;
    const Folder folder;
    const auto path = folder / "rec.wav";
    const auto header = waveHeader (0xFFFFFFFFu, stereoDoubles, 0xFFFFFFFFu);
    {
        const int file = ::open (path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE (file, 0);
        const auto start = static_cast<off_t> (header.size());
        ASSERT_EQ (::pwrite (file, header.data(), header.size(), 0), static_cast<ssize_t> (header.size()));
        ASSERT_EQ (::pwrite (file, frameBytes (firstFrame).data(), bytesPerFrame, start), bytesPerFrame);
        ASSERT_EQ (::pwrite (file, frameBytes (lastFrame).data(), bytesPerFrame, start + (frames - 1) * bytesPerFrame), bytesPerFrame);
        ::close (file);
    }
    const auto run = kickHost ("--in " + path + " --out " + path + " --bits 16 " + bypassed);
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE (contains (run.output, "was never finished")) << run.output;
    expectEveryFrame (path, frames, run.output);
    EXPECT_EQ (folder.entries(), std::vector<std::string> { "rec.wav" });
}

// sox writes a WAV to a pipe with a data size of 0x7FFFF000, which it cannot
// mend: a stream of 2 GiB and a megabyte behind it.
TEST (LargeInputs, AStreamOverTwoGibibytesBehindSoxsPlaceholderIsRenderedWhole)
{
    constexpr int64_t frames = (int64_t { 1 } << 27) + 65536;
    const Folder folder;
    const auto header = waveHeader (0x7FFFF024u, stereoDoubles, 0x7FFFF000u);
    std::ofstream (folder / "head", std::ios::binary) << header << frameBytes (firstFrame);
    std::ofstream (folder / "tail", std::ios::binary) << frameBytes (lastFrame);
    const auto zeros = std::to_string ((frames - 2) * bytesPerFrame);
    const auto run = kickHost ("--in - --out " + folder / "out.wav" + " --bits 16 " + bypassed,
                               "{ cat '" + folder / "head" + "'; head -c " + zeros + " /dev/zero; cat '" + folder / "tail" + "'; } |");
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE (contains (run.output, "was never finished")) << run.output;
    expectEveryFrame (folder / "out.wav", frames, run.output);
    EXPECT_EQ (folder.entries(), (std::vector<std::string> { "head", "out.wav", "tail" }));
}
