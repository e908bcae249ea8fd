// AudioFile.h: audio files streamed with libsndfile: a reader that reads every input as a file, a writer that says what it had to clip.
#pragma once

#include "AudioStream.h"
#include "SizeCorrection.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace host
{
    // Sample formats a user may ask for; the default keeps everything.
    enum class SampleDepth
    {
        float32,
        int24,
        int16
    };

    // "16", "24" or "float"; nothing for any other text.
    std::optional<SampleDepth> sampleDepthFromText (const std::string& text);

    struct OutputFormat
    {
        int sndfileFormat = 0;
        std::string description;   // such as "32-bit float WAV"
        bool holdsOverFullScale = false; // false: samples beyond full scale are clipped
        bool lossy = false;
    };

    // The container follows the path's extension (.wav, .aif/.aiff, .flac,
    // .ogg, in any case); the depth is the one asked for, else the deepest the
    // container holds (float for WAV and AIFF, 24-bit for FLAC; Ogg Vorbis is
    // lossy and has none). Throws std::invalid_argument naming the accepted
    // extensions, or the depths the container can hold.
    OutputFormat outputFormatFor (const std::string& path, std::optional<SampleDepth> depth);

    // What an output in `format` loses of an input in `inputFormat` (a
    // libsndfile format) that passes the effect unchanged, as the effect
    // takes 32-bit float samples; nothing when it keeps every sample as it was.
    std::optional<std::string> passthroughLoss (int inputFormat, const OutputFormat& format);

    // Where a stream is held while it is read, and what is told meanwhile.
    struct StreamHolding
    {
        // The file beside which a stream is held, its links followed: kick_host's
        // output, which needs the same room. Empty: the system's temporary folder.
        std::string beside;
        // Told the bytes held so far after each block; may throw to stop.
        std::function<void (uint64_t bytesHeld)> afterBlock;
    };

    // Reads any format libsndfile knows, block by block, from a file, or from a
    // pipe, FIFO or device ("-" is standard input), which is held whole first
    // (HeldStream) and read as a file: the same bytes give the same answer,
    // whatever brings them. libsndfile reads the header, after a size of the
    // audio that was left unfinished or runs past the end of the input is
    // corrected (SizeCorrection). Throws std::runtime_error with the reason
    // when the input is missing, unreadable, a folder, not audio libsndfile
    // reads, a stream that cannot be held, a header cut short, when
    // libsndfile reads no frame where bytes follow the start of the audio or
    // the header declares audio, and when reading fails.
    class AudioFileReader final : public AudioSource
    {
    public:
        explicit AudioFileReader (const std::string& path, const StreamHolding& holding = {});
        ~AudioFileReader() override;
        AudioFileReader (const AudioFileReader&) = delete;
        AudioFileReader& operator= (const AudioFileReader&) = delete;

        int numChannels() const override { return channels; }
        double sampleRate() const override { return rate; }
        // The frames libsndfile reads the header to declare; nothing when it
        // cannot tell before reading them.
        std::optional<int64_t> lengthInFrames() const override { return declaredFrames; }
        int read (float* const* destination, int maxFrames) override;

        // Whether lengthInFrames is an estimate (MPEG's, from its bit rate).
        bool lengthIsEstimate() const noexcept { return estimated; }
        // Its container and sample format, as libsndfile names them (SF_FORMAT_*).
        int sndfileFormat() const noexcept { return format; }
        // The size that was corrected before libsndfile read the header.
        const std::optional<SizeCorrection>& correctedSize() const noexcept { return corrected; }

        int64_t framesRead() const noexcept { return frames; }
        // Samples that were NaN or infinite.
        int64_t nonFiniteSamples() const noexcept { return nonFinite; }

    private:
        // An input of which libsndfile reads no frame is refused, never rendered
        // empty, when bytes follow where its audio starts or its header declares audio.
        void throwIfNoFrame() const;

        std::string path;
        struct File;
        std::unique_ptr<File> file;
        int channels = 0;
        double rate = 0.0;
        std::optional<int64_t> declaredFrames;
        int format = 0;
        bool estimated = false;
        std::optional<SizeCorrection> corrected;
        uint64_t bytesAfterStart = 0; // from where libsndfile's audio starts to the end of the input
        int64_t frames = 0;
        int64_t nonFinite = 0;
        std::vector<float> interleaved;
    };

    // Writes audio in the given format through a descriptor open for
    // writing, which stays open, or to a file it creates (or empties). In a
    // format that cannot hold samples beyond full scale it clips them and
    // counts them. A WAV file is plain WAV when `expectedFrames` fit in WAV's
    // 4 GB, and RF64 when they would not or are unknown (libsndfile turns
    // RF64 back into WAV on closing if it stayed within 4 GB, though in WAV's
    // extensible form). Every write is checked, the ones libsndfile makes as
    // it closes the file included. Throws std::runtime_error naming
    // `nameInMessages` (the file the user sees) when the file cannot be
    // created or written.
    class AudioFileWriter final : public AudioSink
    {
    public:
        AudioFileWriter (int descriptor, const OutputFormat& format, double sampleRate, int numChannels,
                         std::optional<int64_t> expectedFrames, std::string nameInMessages);
        AudioFileWriter (const std::string& path, const OutputFormat& format, double sampleRate, int numChannels,
                         std::optional<int64_t> expectedFrames);
        ~AudioFileWriter() override;
        AudioFileWriter (const AudioFileWriter&) = delete;
        AudioFileWriter& operator= (const AudioFileWriter&) = delete;

        void write (const float* const* source, int numFrames) override;
        // Completes the file (its header's lengths, the last encoded audio);
        // throws when that fails. Does not sync: the file's owner does.
        void close();

        // The largest magnitude handed to the writer, before any clipping.
        float peakBeforeClipping() const noexcept { return largest; }
        // The largest magnitude the file holds, after any clipping.
        float peak() const noexcept { return clips ? std::min (largest, 1.0f) : largest; }
        int64_t clippedSamples() const noexcept { return clipped; }

    private:
        void start (const OutputFormat& format, double sampleRate, std::optional<int64_t> expectedFrames);
        // "cannot write NAME: reason": the failed write's, else libsndfile's for its error number.
        std::runtime_error failure (int libraryError) const;

        std::string name;
        struct File;
        std::unique_ptr<File> file;
        int channels = 0;
        bool clips = false;
        float largest = 0.0f;
        int64_t clipped = 0;
        std::vector<float> interleaved;
    };

    // Whole files at once, for tests and benchmarks.
    struct AudioData
    {
        double sampleRate = 0.0;
        std::vector<std::vector<float>> channels; // all of the same length

        int numChannels() const noexcept { return static_cast<int> (channels.size()); }
        int64_t numFrames() const noexcept { return channels.empty() ? 0 : static_cast<int64_t> (channels.front().size()); }
    };

    AudioData readAudioFile (const std::string& path);
    void writeAudioFile (const std::string& path, const AudioData& audio, const OutputFormat& format);
}
