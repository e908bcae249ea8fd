// AudioFile.cpp: libsndfile streams to and from files; a stream held first and read as a file, a size corrected on the way.
#include "AudioFile.h"
#include "FilePaths.h"
#include "HeldStream.h"
#include "Interruption.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

namespace
{
    using SoundFile = std::unique_ptr<SNDFILE, int (*) (SNDFILE*)>;

    // A descriptor, closed when it is one this program opened, after libsndfile is done with it.
    struct Descriptor
    {
        // Starts as no descriptor (-1) and not owned, so destroying one that was never set closes
        // nothing.
        Descriptor() = default;
        Descriptor (const Descriptor&) = delete;
        Descriptor& operator= (const Descriptor&) = delete;
        ~Descriptor() { close(); }

        // Answers close's error, or 0.
        int close() noexcept
        {
            // Only an owned descriptor is closed, and ownership is dropped either way, so the
            // destructor after an explicit close() answers 0 without closing the number a second
            // time. The number itself is kept.
            const int closed = owned && ::close (number) != 0 ? errno : 0;
            owned = false;
            return closed;
        }

        int number = -1;
        bool owned = false;
    };

    std::string lowerCase (std::string text)
    {
        // Each byte goes through unsigned char first, since std::tolower is undefined for the
        // negative values a plain char can hold above 127.
        std::transform (text.begin(), text.end(), text.begin(), [] (unsigned char c) { return static_cast<char> (std::tolower (c)); });
        return text;
    }

    // libsndfile's text for one of its own error numbers; given any other
    // (some of its encoders and decoders leave -1), sf_error_number and
    // sf_strerror print a complaint to standard output instead, so that one
    // gets `otherwise`.
    std::string libraryReason (int error, const std::string& otherwise)
    {
        // Only positive numbers are passed to libsndfile, so 0 and the -1 some codecs leave fall
        // to `otherwise`.
        return error > 0 ? sf_error_number (error) : otherwise;
    }

    // A regular file's bytes from `start` on, as they were when it was opened.
    // A read that fails keeps its error in `error`: libsndfile takes a short count for the end.
    class FileBytes final : public host::InputBytes
    {
    public:
        // Offsets given to read() count from `startingAt`, so offset 0 is the first byte at or
        // after where the descriptor stood.
        FileBytes (int fileDescriptor, uint64_t startingAt, uint64_t bytes) : descriptor (fileDescriptor), start (startingAt), size (bytes) {}

        size_t read (void* destination, size_t wanted, uint64_t at) const override
        {
            size_t done = 0;
            // Clamps the request to what is left: with a size of 100, a read of 64 at 90 asks for
            // 10, and any read at or past 100 asks for none.
            wanted = static_cast<size_t> (std::min<uint64_t> (wanted, size - std::min (at, size)));
            while (done < wanted)
            {
                // pread leaves the descriptor's own position alone, so reads at any offset in any
                // order give the same bytes.
                const auto got = ::pread (descriptor, static_cast<char*> (destination) + done, wanted - done, static_cast<off_t> (start + at + done));
                if (got < 0 && errno == EINTR)
                    continue;
                // Only the first error is kept; read() in AudioFileReader checks it after each
                // libsndfile read.
                if (got < 0 && error == 0)
                    error = errno;
                // Zero bytes (the file ended sooner than its size at opening) and a failure both
                // stop with what was read so far, a short count.
                if (got <= 0)
                    break;
                done += static_cast<size_t> (got);
            }
            return done;
        }

        uint64_t length() const override { return size; }

        // Mutable because read() is const in host::InputBytes yet must record the failure.
        mutable int error = 0;

    private:
        int descriptor;
        uint64_t start, size;
    };

    // Input bytes as libsndfile reads a file, through its virtual I/O.
    struct VirtualFile
    {
        // Not owned: the bytes must outlive every libsndfile call on the handle this opens.
        const host::InputBytes* bytes = nullptr;
        sf_count_t position = 0;

        // `user` is the VirtualFile passed to sf_open_virtual as its user data.
        static VirtualFile& of (void* user) { return *static_cast<VirtualFile*> (user); }
        static sf_count_t length (void* user) { return static_cast<sf_count_t> (of (user).bytes->length()); }
        static sf_count_t tell (void* user) { return of (user).position; }
        // Answers 0 bytes written, as this is only ever opened for reading.
        static sf_count_t write (const void*, sf_count_t, void*) { return 0; }

        static sf_count_t seek (sf_count_t offset, int whence, void* user)
        {
            auto& file = of (user);
            // For a length of 1000, SEEK_END with -10 gives 990; a negative result becomes 0, and
            // a position past the end is kept, where read() then answers 0.
            const auto from = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file.position : length (user);
            file.position = std::max<sf_count_t> (0, from + offset);
            return file.position;
        }

        static sf_count_t read (void* destination, sf_count_t size, void* user)
        {
            auto& file = of (user);
            // A negative size is read as 0 bytes.
            const auto got = file.bytes->read (destination, static_cast<size_t> (std::max<sf_count_t> (size, 0)), static_cast<uint64_t> (file.position));
            file.position += static_cast<sf_count_t> (got);
            return static_cast<sf_count_t> (got);
        }

        SoundFile open (SF_INFO& info)
        {
            // One table serves every VirtualFile; each one's position lives in the object passed
            // as user data.
            static SF_VIRTUAL_IO io { length, seek, read, write, tell };
            // A null handle means the open failed; sf_error (nullptr) then holds the reason, as
            // the reader's constructor reads it.
            return { sf_open_virtual (&io, SFM_READ, &info, this), sf_close };
        }
    };

    // A stream is held only once libsndfile recognises a format in it, within
    // this many bytes: rather than held to its end, which a device such as
    // /dev/zero never reaches. Only audio that libsndfile finds further in
    // (behind ID3 tags this long) is refused there, where its file is read.
    constexpr int recognisedWithinMB = 64;

    // The folder a stream is held in: the one of the file `beside` leads to, else the system's temporary one.
    std::string holdingFolder (const std::string& beside)
    {
        if (! beside.empty())
            return host::folderOf (host::linkTarget (beside));
        const char* temporary = std::getenv ("TMPDIR");
        // An empty TMPDIR counts as unset.
        return temporary != nullptr && *temporary != 0 ? temporary : "/tmp";
    }

    // WAV's sizes are 32-bit; the data may take all but room for the header's chunks.
    constexpr int64_t waveDataLimit = 0xFFFFFFFFll - 4096;

    // WAV for an output known to fit in it, else RF64.
    int containerFor (int format, std::optional<int64_t> frames, int channels)
    {
        // Only WAV is ever replaced; AIFF, FLAC and Ogg formats pass unchanged.
        if ((format & SF_FORMAT_TYPEMASK) != SF_FORMAT_WAV)
            return format;
        const int subtype = format & SF_FORMAT_SUBMASK;
        // Two channels of 24-bit take 6 bytes a frame, so (4294967295 - 4096) / 6 = 715827199
        // frames still fit; float and anything other than 16- or 24-bit counts 4 bytes.
        const int64_t bytesPerFrame = channels * (subtype == SF_FORMAT_PCM_16 ? 2 : subtype == SF_FORMAT_PCM_24 ? 3 : 4);
        // An unknown length (no expected frames) is never taken to fit, so it is written as RF64.
        const bool fits = frames && *frames <= waveDataLimit / bytesPerFrame;
        // RF64 keeps the sample subtype chosen for WAV.
        return fits ? format : SF_FORMAT_RF64 | subtype;
    }

    int sndfileDepth (host::SampleDepth depth)
    {
        switch (depth)
        {
            case host::SampleDepth::int16: return SF_FORMAT_PCM_16;
            case host::SampleDepth::int24: return SF_FORMAT_PCM_24;
            case host::SampleDepth::float32: break;
        }
        // Reached for float32 and for any value the switch does not name.
        return SF_FORMAT_FLOAT;
    }

    std::string depthText (host::SampleDepth depth)
    {
        switch (depth)
        {
            case host::SampleDepth::int16: return "16-bit";
            case host::SampleDepth::int24: return "24-bit";
            case host::SampleDepth::float32: break;
        }
        return "32-bit float";
    }
}

std::optional<host::SampleDepth> host::sampleDepthFromText (const std::string& text)
{
    // Only these exact texts are accepted; "16-bit" or "FLOAT" give no depth.
    if (text == "16") return SampleDepth::int16;
    if (text == "24") return SampleDepth::int24;
    if (text == "float") return SampleDepth::float32;
    return std::nullopt;
}

host::OutputFormat host::outputFormatFor (const std::string& path, std::optional<SampleDepth> depth)
{
    const auto name = nameOf (path);
    const auto dot = name.find_last_of ('.');
    // Lower-cased so "Mix.WAV" matches "wav"; a name with no dot gives an empty extension, which
    // matches nothing and reaches the throw at the end.
    const auto extension = dot == std::string::npos ? std::string {} : lowerCase (name.substr (dot + 1));

    struct Container
    {
        const char* extension;
        int format;
        const char* name;
        bool holdsFloat;
    };
    // FLAC cannot hold float, which makes its default depth 24-bit rather than float.
    static constexpr Container containers[] { { "wav", SF_FORMAT_WAV, "WAV", true },   { "aiff", SF_FORMAT_AIFF, "AIFF", true },
                                              { "aif", SF_FORMAT_AIFF, "AIFF", true }, { "flac", SF_FORMAT_FLAC, "FLAC", false } };

    if (extension == "ogg")
    {
        if (depth)
            throw std::invalid_argument ("an Ogg Vorbis file is lossy and has no bit depth to choose; leave out --bits, or write .wav, .aiff or .flac");
        return { SF_FORMAT_OGG | SF_FORMAT_VORBIS, "Ogg Vorbis", false, true };
    }
    for (const auto& container : containers)
    {
        if (extension != container.extension)
            continue;
        // Without a depth, "out.wav" becomes 32-bit float WAV and "out.flac" 24-bit FLAC,
        // described as "24-bit FLAC".
        const auto chosen = depth.value_or (container.holdsFloat ? SampleDepth::float32 : SampleDepth::int24);
        if (chosen == SampleDepth::float32 && ! container.holdsFloat)
            throw std::invalid_argument (std::string (container.name) + " holds 16- or 24-bit samples, not float; use --bits 16 or 24, or write .wav or .aiff");
        // Only a float output is marked as holding samples over full scale; the writer clips every
        // other at 1.
        return { container.format | sndfileDepth (chosen), depthText (chosen) + " " + container.name, chosen == SampleDepth::float32 };
    }
    throw std::invalid_argument ("cannot tell the format of " + path + " from its extension; write .wav, .aiff, .flac or .ogg");
}

std::optional<std::string> host::passthroughLoss (int inputFormat, const OutputFormat& output)
{
    if (output.lossy)
        return "the output is the input encoded as " + output.description + ", which is lossy";

    // Whole numbers of up to 24 bits, and 32-bit float, pass through 32-bit float unchanged.
    const auto integerBits = [] (int subtype) -> int {
        // Bits of the whole numbers a subtype holds, or 0 for float, double, 32-bit integers and
        // any subtype not named.
        switch (subtype)
        {
            case SF_FORMAT_PCM_S8: case SF_FORMAT_PCM_U8: case SF_FORMAT_DPCM_8: return 8;
            case SF_FORMAT_PCM_16: case SF_FORMAT_ALAC_16: case SF_FORMAT_DWVW_12: case SF_FORMAT_DWVW_16: case SF_FORMAT_DPCM_16:
            case SF_FORMAT_ULAW: case SF_FORMAT_ALAW: case SF_FORMAT_IMA_ADPCM: case SF_FORMAT_MS_ADPCM: case SF_FORMAT_GSM610:
                return 16;
            case SF_FORMAT_PCM_24: case SF_FORMAT_ALAC_20: case SF_FORMAT_ALAC_24: case SF_FORMAT_DWVW_24: return 24;
            default: return 0; // not whole numbers that float holds
        }
    };
    const int input = inputFormat & SF_FORMAT_SUBMASK;
    const int outputBits = integerBits (output.sndfileFormat & SF_FORMAT_SUBMASK);
    // A 24-bit input written as 16-bit, or a float input written as 24-bit (its bits are 0), is
    // reported; a 16-bit input written as 24-bit passes.
    if (outputBits > 0 && (integerBits (input) == 0 || integerBits (input) > outputBits))
        return "the output is the input rounded to " + std::to_string (outputBits) + "-bit integers";
    // These 32-bit integers are reported even for a float output, as the effect sees them only as
    // float.
    if (input == SF_FORMAT_PCM_32 || input == SF_FORMAT_ALAC_32)
        return "the output is the input rounded to 24 bits, as the effect takes 32-bit float samples";
    if (input == SF_FORMAT_DOUBLE)
        return "the output is the input rounded to 32-bit float, as the effect takes 32-bit float samples";
    // A 16-bit WAV written as float WAV, for example, loses nothing.
    return std::nullopt;
}

//==============================================================================
struct host::AudioFileReader::File
{
    // Members are destroyed in the reverse order, so the libsndfile handle is closed first, while
    // the bytes it reads, the held stream and the descriptor still exist.
    Descriptor descriptor;
    std::optional<HeldStream> held;
    std::optional<FileBytes> bytes;
    std::optional<PresentedInput> presented;
    VirtualFile virtualFile;
    SoundFile handle { nullptr, sf_close };
};

host::AudioFileReader::AudioFileReader (const std::string& pathToRead, const StreamHolding& holding)
    : path (pathToRead), file (std::make_unique<File>())
{
    // Standard input is read but never owned, so its descriptor is not closed here.
    const bool standardInput = path == "-";
    {
        // Opening a FIFO waits for a writer.
        const UnboundedWait waiting;
        file->descriptor.number = standardInput ? STDIN_FILENO : ::open (path.c_str(), O_RDONLY | O_CLOEXEC);
    }
    // Owned only when this opened it and the open succeeded.
    file->descriptor.owned = ! standardInput && file->descriptor.number >= 0;
    if (file->descriptor.number < 0)
        throw std::runtime_error ("cannot read " + path + ": " + std::strerror (errno));

    struct stat status {};
    // When fstat fails the input is not known to be a regular file, so it is held as a stream like
    // a pipe.
    const bool known = ::fstat (file->descriptor.number, &status) == 0;
    if (known && S_ISDIR (status.st_mode))
        throw std::runtime_error ("cannot read " + path + ": it is a folder, not an audio file");
    if (known && S_ISREG (status.st_mode))
    {
        // From where its descriptor stands, as a stream would give it.
        const auto start = static_cast<uint64_t> (std::max<off_t> (::lseek (file->descriptor.number, 0, SEEK_CUR), 0));
        // A start past the file's end leaves 0 bytes rather than a wrapped-round size.
        file->bytes.emplace (file->descriptor.number, start, static_cast<uint64_t> (status.st_size) - std::min<uint64_t> (start, status.st_size));
    }
    else
    {
        try
        {
            bool recognised = false;
            // The callback runs with the total bytes held so far, so the caller's own afterBlock
            // sees every block before the check below.
            file->held.emplace (file->descriptor.number, holdingFolder (holding.beside), [&] (uint64_t held) {
                if (holding.afterBlock)
                    holding.afterBlock (held);
                // The prefix is tried once, when the total first reaches 64 << 20 = 67108864
                // bytes; earlier blocks, and every block after a success, return at once.
                if (recognised || held < uint64_t { recognisedWithinMB } << 20)
                    return;
                const FileBytes start (file->held->descriptor(), 0, held);
                VirtualFile prefix { &start };
                SF_INFO info {};
                // Any failure other than an unrecognised format counts as recognised, so holding
                // goes on and the real error surfaces when the whole input is opened below. The
                // handle from the prefix is closed at the end of this statement.
                recognised = prefix.open (info) != nullptr || sf_error (nullptr) != SF_ERR_UNRECOGNISED_FORMAT;
                // This std::runtime_error is no std::system_error, so it leaves emplace past both
                // handlers unchanged and stops the holding.
                if (! recognised)
                    throw std::runtime_error ("cannot read " + path + ": libsndfile recognises no format in its first "
                                              + std::to_string (recognisedWithinMB) + " MB");
            });
        }
        catch (const HeldStream::NoRoom& error)
        {
            // NoRoom is tried before std::system_error so that it keeps its own message naming the
            // folder.
            throw std::runtime_error ("cannot read " + path + ": cannot hold it beside "
                                      + (holding.beside.empty() ? std::string ("the temporary files") : holding.beside) + ": "
                                      + std::strerror (error.code().value()));
        }
        catch (const std::system_error& error)
        {
            throw std::runtime_error ("cannot read " + path + ": " + std::strerror (error.code().value()));
        }
        // The held copy is then read from its start, like a regular file.
        file->bytes.emplace (file->held->descriptor(), 0, file->held->size());
    }

    try
    {
        // A header cut short makes sizeCorrection throw; the message gains the path here.
        corrected = sizeCorrection (*file->bytes);
    }
    catch (const std::runtime_error& error)
    {
        throw std::runtime_error ("cannot read " + path + ": " + error.what());
    }
    // libsndfile reads through this view rather than the raw bytes, so it sees the header as
    // corrected.
    file->presented.emplace (*file->bytes, corrected);
    file->virtualFile.bytes = &*file->presented;
    SF_INFO info {};
    file->handle = file->virtualFile.open (info);
    // sf_error (nullptr) is read at once, while it still holds the error of this open.
    if (const int error = sf_error (nullptr); file->handle == nullptr)
        throw std::runtime_error ("cannot read " + path + ": "
                                  + (error == SF_ERR_UNRECOGNISED_FORMAT ? "it is not audio libsndfile reads (no format it knows)"
                                                                         : libraryReason (error, "libsndfile could not open it")));
    if (info.channels < 1 || info.samplerate < 1)
        throw std::runtime_error (path + " holds no audio");

    channels = info.channels;
    rate = info.samplerate;
    format = info.format;
    // MPEG declares no length: libsndfile estimates one from the bit rate.
    estimated = (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG;
    // SF_COUNT_MAX: a length libsndfile cannot know before reading.
    if (info.frames >= 0 && info.frames != SF_COUNT_MAX)
        declaredFrames = info.frames;
    // libsndfile stands at the start of the audio once it has read the header.
    bytesAfterStart = file->presented->length() - std::min<uint64_t> (file->presented->length(), file->virtualFile.position);
    // A header declaring no frames is checked now, as read() might never be reached; frames is
    // still 0 here.
    if (declaredFrames == 0)
        throwIfNoFrame();
}

host::AudioFileReader::~AudioFileReader() = default;

void host::AudioFileReader::throwIfNoFrame() const
{
    // Only a reader that has never given a frame can fail here.
    if (frames > 0)
        return;
    std::string found;
    // The order matters: bytes left where audio starts explain the failure best, then a correction
    // that found the data past the end, then a declared count.
    if (bytesAfterStart > 0)
        found = "libsndfile reads no audio, though " + std::to_string (bytesAfterStart) + (bytesAfterStart == 1 ? " byte follows" : " bytes follow")
                + " where its audio starts";
    else if (corrected && corrected->reason == SizeCorrection::Reason::pastTheEnd)
        found = "its header gives its audio " + std::to_string (corrected->declared) + " bytes, but none follow";
    else if (declaredFrames.value_or (0) > 0)
        found = "its header declares " + std::to_string (*declaredFrames) + " frames, but none follow";
    else
        return; // an empty input: its header declares no audio, and it holds none
    throw std::runtime_error ("cannot read " + path + ": " + found);
}

int host::AudioFileReader::read (float* const* destination, int maxFrames)
{
    // The buffer is reused across calls and only grows when a larger block is asked for.
    interleaved.resize (static_cast<size_t> (maxFrames) * static_cast<size_t> (channels));
    const auto got = static_cast<int> (sf_readf_float (file->handle.get(), interleaved.data(), maxFrames));
    // Checked before libsndfile's own error, since libsndfile took the failed read's short count
    // for the end of the file.
    if (file->bytes->error != 0)
        throw std::runtime_error ("cannot read " + path + ": " + std::strerror (file->bytes->error));
    if (got <= 0 && sf_error (file->handle.get()) != SF_ERR_NO_ERROR)
        throw std::runtime_error ("cannot read " + path + ": " + libraryReason (sf_error (file->handle.get()), "libsndfile could not read it"));
    // At the end, this throws only when no frame was ever read; otherwise the end answers 0.
    if (got <= 0)
        throwIfNoFrame();

    // Channel by channel, so that the loops stay simple enough to vectorise.
    for (int channel = 0; channel < channels; ++channel)
    {
        const float* sample = interleaved.data() + channel;
        float* out = destination[channel];
        int64_t notFinite = 0;
        for (int frame = 0; frame < got; ++frame)
        {
            const float value = sample[static_cast<size_t> (frame) * static_cast<size_t> (channels)];
            out[frame] = value;
            // Infinities and NaN both fail the comparison and are counted.
            notFinite += std::abs (value) <= std::numeric_limits<float>::max() ? 0 : 1; // false for NaN too
        }
        // The count runs over all reads, channel by channel.
        nonFinite += notFinite;
    }
    // A negative count from libsndfile adds nothing and is answered as 0.
    frames += std::max (got, 0);
    return std::max (got, 0);
}

//==============================================================================
// libsndfile drops some write errors, such as those sf_close makes (FLAC's
// last frame, Ogg's last pages), so every write passes through here and the
// first that fails or falls short is kept.
struct host::AudioFileWriter::File
{
    Descriptor descriptor;
    SoundFile handle { nullptr, sf_close };
    // The error of the first read or write that failed; 0 when none did.
    int ioError = 0;

    static File& of (void* user) { return *static_cast<File*> (user); }

    static sf_count_t length (void* user)
    {
        struct stat status {};
        // -1 tells libsndfile the length is unknown when fstat fails.
        return ::fstat (of (user).descriptor.number, &status) == 0 ? status.st_size : -1;
    }

    // Both go straight to the descriptor; on a pipe lseek fails and answers -1.
    static sf_count_t seek (sf_count_t offset, int whence, void* user) { return ::lseek (of (user).descriptor.number, offset, whence); }
    static sf_count_t tell (void* user) { return ::lseek (of (user).descriptor.number, 0, SEEK_CUR); }

    // libsndfile reads back what it wrote (an Ogg or FLAC stream's pages); it takes a short count for the end.
    static sf_count_t read (void* destination, sf_count_t bytes, void* user)
    {
        auto& file = of (user);
        for (;;)
        {
            const auto got = ::read (file.descriptor.number, destination, static_cast<size_t> (bytes));
            // Interrupted reads are retried; any other failure keeps its error, if none is kept
            // yet, and answers 0, which libsndfile takes for the end.
            if (got >= 0 || errno != EINTR)
            {
                if (got < 0 && file.ioError == 0)
                    file.ioError = errno;
                return std::max<sf_count_t> (got, 0);
            }
        }
    }

    static sf_count_t write (const void* source, sf_count_t bytes, void* user)
    {
        auto& file = of (user);
        sf_count_t done = 0;
        // Once any error is kept, every later write answers 0, so each write after the first
        // failure falls short.
        while (done < bytes && file.ioError == 0)
        {
            const auto written = ::write (file.descriptor.number, static_cast<const char*> (source) + done, static_cast<size_t> (bytes - done));
            if (written > 0)
                done += written;
            else if (written == 0 || errno != EINTR)
                file.ioError = written == 0 ? EIO : errno;
        }
        return done;
    }
};

host::AudioFileWriter::AudioFileWriter (int descriptor, const OutputFormat& format, double sampleRate, int numChannels,
                                        std::optional<int64_t> expectedFrames, std::string nameInMessages)
    : name (std::move (nameInMessages)), file (std::make_unique<File>()), channels (numChannels),
      clips (! format.holdsOverFullScale)
{
    // Not owned: close() leaves this descriptor open for its caller.
    file->descriptor.number = descriptor;
    start (format, sampleRate, expectedFrames);
}

host::AudioFileWriter::AudioFileWriter (const std::string& path, const OutputFormat& format, double sampleRate, int numChannels,
                                        std::optional<int64_t> expectedFrames)
    : name (path), file (std::make_unique<File>()), channels (numChannels), clips (! format.holdsOverFullScale)
{
    // The 0666 permissions are narrowed by the umask; an existing file is emptied.
    file->descriptor.number = ::open (path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (file->descriptor.number < 0)
        throw std::runtime_error ("cannot write " + name + ": " + std::strerror (errno));
    // Owned, so close() closes it and reports its error.
    file->descriptor.owned = true;
    start (format, sampleRate, expectedFrames);
}

void host::AudioFileWriter::start (const OutputFormat& format, double sampleRate, std::optional<int64_t> expectedFrames)
{
    SF_INFO info {};
    // The rate is truncated, so 44100.9 is written as 44100 Hz.
    info.samplerate = static_cast<int> (sampleRate);
    info.channels = channels;
    // The expected length decides between WAV and RF64 before the format is checked.
    info.format = containerFor (format.sndfileFormat, expectedFrames, channels);
    if (sf_format_check (&info) == SF_FALSE)
        throw std::runtime_error ("cannot write " + name + " as " + format.description + " at " + std::to_string (info.samplerate)
                                  + " Hz with " + std::to_string (channels) + " channels");

    // One table for every writer; file.get() stays the same for the writer's life, as the File is
    // held by pointer.
    static SF_VIRTUAL_IO io { File::length, File::seek, File::read, File::write, File::tell };
    file->handle.reset (sf_open_virtual (&io, SFM_WRITE, &info, file.get()));
    if (file->handle == nullptr)
        throw failure (sf_error (nullptr));
    // Whole numbers saturate at full scale instead of wrapping round.
    sf_command (file->handle.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);
    if ((info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_RF64)
        sf_command (file->handle.get(), SFC_RF64_AUTO_DOWNGRADE, nullptr, SF_TRUE);
}

std::runtime_error host::AudioFileWriter::failure (int libraryError) const
{
    // An I/O error caught in the virtual I/O wins, as libsndfile may report nothing or something
    // vaguer.
    return std::runtime_error ("cannot write " + name + ": "
                               + (file->ioError != 0 ? std::strerror (file->ioError)
                                                        : libraryReason (libraryError, "libsndfile could not write it")));
}

host::AudioFileWriter::~AudioFileWriter() = default;

void host::AudioFileWriter::write (const float* const* source, int numFrames)
{
    interleaved.resize (static_cast<size_t> (numFrames) * static_cast<size_t> (channels));
    // The peak of this block over all channels; std::max keeps the earlier peak against NaN, so
    // NaN never raises it.
    float blockPeak = 0.0f;
    for (int channel = 0; channel < channels; ++channel)
    {
        const float* in = source[channel];
        float* sample = interleaved.data() + channel;
        for (int frame = 0; frame < numFrames; ++frame)
        {
            blockPeak = std::max (blockPeak, std::abs (in[frame]));
            sample[static_cast<size_t> (frame) * static_cast<size_t> (channels)] = in[frame];
        }
    }
    largest = std::max (largest, blockPeak);

    // Clipping is skipped for formats holding over full scale, and for blocks whose peak stays
    // within 1.
    if (clips && blockPeak > 1.0f)
    {
        for (auto& sample : interleaved)
        {
            // NaN fails this comparison too and is written unchanged.
            if (std::abs (sample) > 1.0f)
            {
                // Counts samples, not frames: one frame over full scale in two channels counts 2.
                ++clipped;
                // Keeps the sign: -1.5 becomes -1.
                sample = std::copysign (1.0f, sample);
            }
        }
    }

    // A short count and a kept I/O error both fail, as libsndfile may report neither.
    if (sf_writef_float (file->handle.get(), interleaved.data(), numFrames) != numFrames || file->ioError != 0)
        throw failure (sf_error (file->handle.get()));
}

void host::AudioFileWriter::close()
{
    // The header's lengths and the last of the encoded audio are written
    // here, so a full disk can still fail now.
    const int error = sf_error (file->handle.get());
    const int closed = sf_close (file->handle.release());
    // The descriptor is closed even when sf_close failed; its error is kept only when no earlier
    // one was.
    if (const int descriptorClosed = file->descriptor.close(); file->ioError == 0)
        file->ioError = descriptorClosed;
    if (error != SF_ERR_NO_ERROR || closed != 0 || file->ioError != 0)
        throw failure (error != SF_ERR_NO_ERROR ? error : closed);
}

//==============================================================================
host::AudioData host::readAudioFile (const std::string& path)
{
    AudioFileReader reader (path);
    AudioData audio { reader.sampleRate(), std::vector<std::vector<float>> (static_cast<size_t> (reader.numChannels())) };
    // One block of streamBlockFrames per channel, reused for every read.
    std::vector<std::vector<float>> block (audio.channels.size(), std::vector<float> (streamBlockFrames));
    std::vector<float*> pointers;
    for (auto& channel : block)
        pointers.push_back (channel.data());

    // The loop ends when read() answers 0; an input that gives no frame at all throws from the
    // reader instead.
    while (const int frames = reader.read (pointers.data(), streamBlockFrames))
        for (size_t c = 0; c < block.size(); ++c)
            audio.channels[c].insert (audio.channels[c].end(), block[c].begin(), block[c].begin() + frames);
    return audio;
}

void host::writeAudioFile (const std::string& path, const AudioData& audio, const OutputFormat& format)
{
    // The known frame count is passed as the expected one, which lets a WAV output stay WAV when
    // it fits.
    AudioFileWriter writer (path, format, audio.sampleRate, audio.numChannels(), audio.numFrames());
    std::vector<const float*> pointers;
    for (const auto& channel : audio.channels)
        pointers.push_back (channel.data());
    for (int64_t start = 0; start < audio.numFrames(); start += streamBlockFrames)
    {
        // The last block takes what is left: 10 frames in blocks of 4 are written as 4, 4 and 2.
        const auto frames = static_cast<int> (std::min<int64_t> (streamBlockFrames, audio.numFrames() - start));
        std::vector<const float*> at;
        // Each block's pointers are moved forward by the frames already written.
        for (const auto* channel : pointers)
            at.push_back (channel + start);
        writer.write (at.data(), frames);
    }
    // close() writes the header's lengths and the last encoded audio, so it can still throw here.
    writer.close();
}
