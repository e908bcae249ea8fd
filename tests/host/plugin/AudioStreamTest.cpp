// Rendering a stream through the real module in bounded blocks, and the threads that read ahead and write behind: every frame once, in order, failures passed on.
#include "AudioStream.h"
#include "BackgroundStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace
{
    // A long sine made on the fly, so the test itself holds no long buffer.
    class ToneSource final : public host::AudioSource
    {
    public:
        // The length is fixed here; reads hand out frames until the position reaches it.
        explicit ToneSource (int64_t frames) : length (frames) {}

        int numChannels() const override { return 2; }
        double sampleRate() const override { return 48000.0; }
        std::optional<int64_t> lengthInFrames() const override { return length; }

        int read (float* const* channels, int maxFrames) override
        {
            // largestRequest records the largest maxFrames ever asked for, so a test can check
            // that no caller asks for more than host::streamBlockFrames at once.
            largestRequest = std::max (largestRequest, maxFrames);
            // Each read gives the smaller of the request and what remains: with 1234 frames left
            // and a request of 1000 it gives 1000, then 234, then 0, and the 0 ends the callers'
            // loops.
            const auto frames = static_cast<int> (std::min<int64_t> (maxFrames, length - position));
            for (int i = 0; i < frames; ++i)
                channels[0][i] = channels[1][i] = 0.5f * static_cast<float> (std::sin (0.01 * static_cast<double> (position + i)));
            // The sine's phase follows position, not the call. Two sources of equal length
            // therefore give the same samples however their reads are split, which the in-order
            // comparison relies on.
            position += frames;
            return frames;
        }

        int64_t framesGiven() const noexcept { return position; }

        int largestRequest = 0;

    private:
        int64_t length;
        int64_t position = 0;
    };

    class RecordingSink final : public host::AudioSink
    {
    public:
        void write (const float* const* channels, int frames) override
        {
            // writes counts every call, the failing one included. With failOnWrite at 2, the first
            // block is recorded and the second throws before anything is appended. The default of
            // -1 is never reached, since writes starts at 1.
            if (++writes == failOnWrite)
                throw std::runtime_error ("disk full");
            for (size_t c = 0; c < recorded.size(); ++c)
                recorded[c].insert (recorded[c].end(), channels[c], channels[c] + frames);
        }

        // Two channels, matching the two that ToneSource reports.
        std::vector<std::vector<float>> recorded { 2 };
        int writes = 0;
        int failOnWrite = -1;
    };

    class FailingSource final : public host::AudioSource
    {
    public:
        int numChannels() const override { return 2; }
        double sampleRate() const override { return 48000.0; }
        std::optional<int64_t> lengthInFrames() const override { return 0; }
        int read (float* const*, int maxFrames) override
        {
            // The first two reads claim every frame asked for without touching the buffers. The
            // third throws, so the failure arises on whichever thread calls read.
            if (++reads == 3)
                throw std::runtime_error ("cannot read: damaged");
            return maxFrames;
        }
        int reads = 0;
    };

    class CountingSink final : public host::AudioSink
    {
    public:
        void write (const float* const* channels, int frames) override
        {
            // largestBlock bounds the block sizes that renderStream hands on. sum over channel 0
            // shows that something other than silence came out of the module.
            largestBlock = std::max (largestBlock, frames);
            for (int i = 0; i < frames; ++i)
                sum += static_cast<double> (channels[0][i]);
            total += frames;
        }

        int largestBlock = 0;
        int64_t total = 0;
        double sum = 0.0;
    };
}

TEST (AudioStream, ALongStreamGoesThroughTheModuleInBoundedBlocksAndEveryFrameOnce)
{
    host::LoadedEffect effect { KICK_MODULE_PATH };
    // Two channels at 48000 Hz, matching what ToneSource reports.
    host::EffectInstance instance (effect, 2, 48000.0f);

    // Ten minutes of stereo: 230 MB as floats if it were held whole.
    constexpr int64_t length = 10 * 60 * 48000;
    ToneSource source (length);
    CountingSink sink;
    int64_t lastReported = 0;
    int reports = 0;
    // The callback checks that progress only rises and counts how often it is reported.
    const auto rendered = host::renderStream (instance, source, sink, [&] (int64_t done) {
        EXPECT_GT (done, lastReported);
        lastReported = done;
        ++reports;
    });

    EXPECT_EQ (rendered, length);
    EXPECT_EQ (sink.total, length);
    EXPECT_EQ (lastReported, length);
    EXPECT_LE (source.largestRequest, host::streamBlockFrames);
    EXPECT_LE (sink.largestBlock, host::streamBlockFrames);
    // length / streamBlockFrames rounds down, so this asks for at least one report per whole
    // block.
    EXPECT_GE (reports, static_cast<int> (length / host::streamBlockFrames));
    EXPECT_GT (std::abs (sink.sum), 0.0) << "the module's output never reached the sink";
}

TEST (AudioStream, AnExceptionAfterABlockStopsTheRender)
{
    host::LoadedEffect effect { KICK_MODULE_PATH };
    host::EffectInstance instance (effect, 2, 48000.0f);
    ToneSource source (48000 * 60);
    CountingSink sink;

    struct Stop {};
    // The callback throws once more than 48000 frames are done. renderStream must let that
    // exception reach the caller unchanged.
    EXPECT_THROW (host::renderStream (instance, source, sink, [] (int64_t done) { if (done > 48000) throw Stop {}; }), Stop);
    // The bound allows at most one block written past the point where the callback first threw.
    EXPECT_LT (sink.total, 48000 + host::streamBlockFrames);
}

TEST (BackgroundStream, ReadAheadAndWriteBehindPassEveryFrameOnceInOrder)
{
    // Not a whole number of blocks, read and written in sizes that are not blocks either.
    constexpr int64_t length = 3 * host::streamBlockFrames + 1234;
    ToneSource direct (length);
    RecordingSink expected;
    std::vector<std::vector<float>> block (2, std::vector<float> (host::streamBlockFrames));
    float* pointers[2] = { block[0].data(), block[1].data() };
    // The reference is read directly in whole blocks: with 3 blocks plus 1234 frames, the reads
    // give a block three times, then 1234, then 0.
    while (const int frames = direct.read (pointers, host::streamBlockFrames))
        expected.write (pointers, frames);

    ToneSource source (length);
    RecordingSink sink;
    {
        host::ReadAhead reading (source);
        host::WriteBehind writing (sink, 2);
        // The chunk is 5000 frames larger than a block, so one request can span a block boundary.
        std::vector<std::vector<float>> chunk (2, std::vector<float> (host::streamBlockFrames + 5000));
        float* chunkPointers[2] = { chunk[0].data(), chunk[1].data() };
        int64_t total = 0;
        // Requests alternate between 1000 and a block plus 5000, neither of them a block size, so
        // ReadAhead must split and join its blocks.
        for (int request = 1000; const int frames = reading.read (chunkPointers, request); request = request == 1000 ? host::streamBlockFrames + 5000 : 1000)
        {
            writing.write (chunkPointers, frames);
            total += frames;
        }
        EXPECT_EQ (total, length);
        EXPECT_EQ (reading.read (chunkPointers, 1000), 0) << "the end stays the end";
        // finish is called before the scope ends, so the sink holds every block by the comparison
        // below.
        writing.finish();
    }
    EXPECT_EQ (sink.recorded, expected.recorded);
}

TEST (BackgroundStream, AFailureOnTheirThreadReachesTheCaller)
{
    FailingSource failing;
    host::ReadAhead reading (failing);
    std::vector<std::vector<float>> block (2, std::vector<float> (host::streamBlockFrames));
    float* pointers[2] = { block[0].data(), block[1].data() };
    // The first two reads return full blocks; the third passes the source's exception to this
    // thread.
    EXPECT_EQ (reading.read (pointers, host::streamBlockFrames), host::streamBlockFrames);
    EXPECT_EQ (reading.read (pointers, host::streamBlockFrames), host::streamBlockFrames);
    EXPECT_THROW (reading.read (pointers, host::streamBlockFrames), std::runtime_error);

    RecordingSink sink;
    // The sink's second write throws, after the first block has been recorded.
    sink.failOnWrite = 2;
    bool thrown = false;
    {
        host::WriteBehind writing (sink, 2);
        try
        {
            // Blocks are accepted until the writing thread has failed; then write() or finish() says so.
            for (int i = 0; i < 10; ++i)
                writing.write (pointers, host::streamBlockFrames);
            // The failure may surface from any write after the failing one, or only from finish.
            writing.finish();
        }
        catch (const std::runtime_error& error)
        {
            thrown = true;
            EXPECT_STREQ (error.what(), "disk full");
        }
    }
    EXPECT_TRUE (thrown);
    // Only the first block, written before the failure, reached the sink.
    EXPECT_EQ (sink.recorded[0].size(), static_cast<size_t> (host::streamBlockFrames)) << "nothing reached the sink after its failure";
}

// A render that stops early (a signal, a failed write) leaves the reading
// thread with blocks to read and no room to put them: it ends all the same.
TEST (BackgroundStream, AReadAheadLeftBeforeTheEndStopsItsThread)
{
    ToneSource source (60 * 48000);
    std::vector<std::vector<float>> block (2, std::vector<float> (host::streamBlockFrames));
    float* pointers[2] = { block[0].data(), block[1].data() };
    {
        host::ReadAhead reading (source);
        // One block is taken, then the reader is destroyed while the source still has most of its
        // minute left.
        EXPECT_EQ (reading.read (pointers, host::streamBlockFrames), host::streamBlockFrames);
    }
    // The source giving out fewer than all its frames shows that the reading thread stopped
    // instead of reading on to the end.
    EXPECT_LT (source.framesGiven(), 60 * 48000) << "it read on to the end";
}
