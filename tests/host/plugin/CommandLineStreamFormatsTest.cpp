// kick_host reads an input the same from a file, from standard input redirected from it, from a pipe and from a FIFO: every format libsndfile writes, and headers as recorders and converters leave them. Exit 0 holds all the audio; anything else is a refusal that writes nothing.
#include "AudioFile.h"
#include "support/CraftedAudio.h"
#include "support/KickHostRun.h"

#include <gtest/gtest.h>

#include <sndfile.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{
    using namespace kick_host_run;
    using namespace crafted;

    // A format libsndfile writes here, as one short file of it.
    struct WrittenFormat
    {
        int format = 0;
        int channels = 2;
        int sampleRate = 44100;
        std::string name; // for the test's name: letters and digits
    };

    constexpr int writtenFrames = 2400;

    // Bytes in memory that libsndfile writes as a file.
    struct MemoryFile
    {
        std::string bytes;
        sf_count_t at = 0;

        static MemoryFile& of (void* user) { return *static_cast<MemoryFile*> (user); }
        static sf_count_t length (void* user) { return static_cast<sf_count_t> (of (user).bytes.size()); }
        static sf_count_t tell (void* user) { return of (user).at; }
        static sf_count_t seek (sf_count_t offset, int whence, void* user)
        {
            auto& file = of (user);
            file.at = std::max<sf_count_t> (0, (whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file.at : length (user)) + offset);
            return file.at;
        }
        static sf_count_t read (void* destination, sf_count_t bytes, void* user)
        {
            auto& file = of (user);
            const auto got = std::clamp<sf_count_t> (length (user) - file.at, 0, bytes);
            std::memcpy (destination, file.bytes.data() + file.at, static_cast<size_t> (got));
            file.at += got;
            return got;
        }
        static sf_count_t write (const void* source, sf_count_t bytes, void* user)
        {
            auto& file = of (user);
            if (file.bytes.size() < static_cast<size_t> (file.at + bytes))
                file.bytes.resize (static_cast<size_t> (file.at + bytes));
            std::memcpy (file.bytes.data() + file.at, source, static_cast<size_t> (bytes));
            file.at += bytes;
            return bytes;
        }
    };

    // A decaying tone with a little of everything in it, different in each channel; empty when libsndfile cannot write the format.
    std::string written (const WrittenFormat& format, int frames = writtenFrames)
    {
        SF_INFO info { 0, format.sampleRate, format.channels, format.format, 0, 0 };
        static SF_VIRTUAL_IO io { MemoryFile::length, MemoryFile::seek, MemoryFile::read, MemoryFile::write, MemoryFile::tell };
        MemoryFile file;
        {
            std::unique_ptr<SNDFILE, int (*) (SNDFILE*)> out (sf_open_virtual (&io, SFM_WRITE, &info, &file), sf_close);
            if (out == nullptr)
                return {};
            std::vector<float> samples;
            for (int i = 0; i < frames; ++i)
                for (int c = 0; c < format.channels; ++c)
                    samples.push_back (0.6f * std::exp (-float (i) / 900.0f) * std::sin (float (i) * (0.05f + 0.03f * float (c))));
            if (sf_writef_float (out.get(), samples.data(), frames) != frames)
                return {};
        }
        return file.bytes;
    }

    std::string lettersAndDigits (const char* text)
    {
        std::string kept;
        for (const char* c = text; *c != 0; ++c)
            if (std::isalnum (static_cast<unsigned char> (*c)))
                kept += *c;
        return kept;
    }

    // Every major format libsndfile writes here with each sample format it
    // takes, in stereo at 44.1 kHz where it can, else mono, else at a rate it
    // takes. But Sound Designer II: on this system its description is a
    // second file beside it (the resource fork), found by the file's name,
    // which no single stream of bytes carries.
    std::vector<WrittenFormat> formatsWrittenHere()
    {
        int majors = 0, subtypes = 0;
        sf_command (nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &majors, sizeof (majors));
        sf_command (nullptr, SFC_GET_FORMAT_SUBTYPE_COUNT, &subtypes, sizeof (subtypes));
        std::vector<WrittenFormat> formats;
        for (int m = 0; m < majors; ++m)
        {
            SF_FORMAT_INFO major {};
            major.format = m;
            sf_command (nullptr, SFC_GET_FORMAT_MAJOR, &major, sizeof (major));
            if (major.format == SF_FORMAT_SD2)
                continue;
            for (int s = 0; s < subtypes; ++s)
            {
                SF_FORMAT_INFO subtype {};
                subtype.format = s;
                sf_command (nullptr, SFC_GET_FORMAT_SUBTYPE, &subtype, sizeof (subtype));
                for (const auto& [channels, rate] : { std::pair { 2, 44100 }, { 1, 44100 }, { 2, 48000 }, { 1, 8000 } })
                {
                    SF_INFO info { 0, rate, channels, major.format | subtype.format, 0, 0 };
                    if (sf_format_check (&info) == SF_FALSE)
                        continue;
                    const WrittenFormat format { info.format, channels, rate,
                                                 lettersAndDigits (major.name) + "_" + lettersAndDigits (subtype.name) };
                    if (! written (format).empty())
                        formats.push_back (format);
                    break;
                }
            }
        }
        return formats;
    }

    std::vector<float> interleaved (const host::AudioData& audio)
    {
        std::vector<float> samples;
        for (int64_t i = 0; i < audio.numFrames(); ++i)
            for (const auto& channel : audio.channels)
                samples.push_back (channel[static_cast<size_t> (i)]);
        return samples;
    }

    // What one way of handing kick_host the input gave.
    struct Answer
    {
        std::string way;
        Run run;
        bool written = false;
        std::vector<float> samples; // the output's, when it was written
    };

    // The input at `in` rendered with `arguments` four ways: named, redirected
    // into standard input, through a pipe and through a FIFO. Every run is
    // bounded, so that one that hangs fails the test rather than the suite.
    std::vector<Answer> everyWay (const Folder& folder, const std::string& in, const std::string& arguments = {})
    {
        const auto fifo = folder / "in.fifo";
        ::unlink (fifo.c_str());
        ::mkfifo (fifo.c_str(), 0666);
        const std::string bound = "timeout -s KILL " + std::to_string (patience.count()) + " ";
        const struct
        {
            const char* name;
            std::string input, prefix;
        } ways[] {
            { "a file", in, bound },
            { "standard input redirected from the file", "- < '" + in + "'", bound },
            { "a pipe", "-", "cat '" + in + "' | " + bound },
            // The writer opens the FIFO under the bound too, its output away from
            // the one read here: should a run never open the FIFO, the writer
            // neither keeps that output open nor outlives the bound.
            { "a FIFO", fifo, bound + "sh -c \"cat '" + in + "' > '" + fifo + "'\" > /dev/null & " + bound },
        };
        std::vector<Answer> answers;
        for (const auto& way : ways)
        {
            const auto out = folder / "out.wav";
            Answer answer { way.name, kickHost ("--in " + way.input + " --out " + out + arguments, way.prefix), false, {} };
            answer.written = ::access (out.c_str(), F_OK) == 0;
            if (answer.written)
                answer.samples = interleaved (host::readAudioFile (out));
            ::unlink (out.c_str());
            answers.push_back (std::move (answer));
        }
        return answers;
    }

    // The message after "cannot read NAME: ", which names the input differently each way.
    std::string reason (const std::string& output)
    {
        const auto at = output.find ("kick_host: cannot read ");
        if (at == std::string::npos)
            return {};
        const auto colon = output.find (": ", at + 23);
        return output.substr (colon, output.find ('\n', colon) - colon);
    }

    // Every way gives the file's answer: the same exit, the same samples,
    // the same reason for a refusal; a refusal writes nothing.
    void expectOneAnswer (const std::vector<Answer>& answers)
    {
        const auto& file = answers.front();
        for (const auto& each : answers)
        {
            EXPECT_EQ (each.run.exitCode, file.run.exitCode) << each.way << "\n" << each.run.output << "\nfrom the file:\n" << file.run.output;
            EXPECT_EQ (each.written, each.run.exitCode == 0) << each.way << "\n" << each.run.output;
            EXPECT_TRUE (each.samples == file.samples) << each.way << ": not the file's audio\n" << each.run.output;
            EXPECT_EQ (reason (each.run.output), reason (file.run.output)) << each.way;
        }
    }

    void writeFile (const std::string& path, const std::string& bytes)
    {
        std::ofstream (path, std::ios::binary) << bytes;
    }

    void PrintTo (const WrittenFormat& format, std::ostream* out)
    {
        *out << format.name << " in " << format.channels << " channels at " << format.sampleRate << " Hz";
    }

    class StreamFormats : public ::testing::TestWithParam<WrittenFormat>
    {
    };
}

// libsndfile's reading of the file is the reference: exit 0 only with all of
// its audio, sample for sample (the output is 32-bit float, which the effect
// passes on unchanged with nothing set), and a refusal only of what
// libsndfile does not read as mono or stereo.
TEST_P (StreamFormats, AreReadAsTheFileIsEveryWay)
{
    const auto& format = GetParam();
    const Folder folder;
    const auto in = folder / "in";
    writeFile (in, written (format));
    const auto reference = readWithLibsndfile (in);
    const bool fileIsRead = reference.opened && (reference.channels == 1 || reference.channels == 2);

    const auto answers = everyWay (folder, in);
    expectOneAnswer (answers);
    const auto& file = answers.front();
    if (file.run.exitCode == 0)
    {
        EXPECT_TRUE (file.samples == reference.samples) << "not all of the file's audio\n" << file.run.output;
        EXPECT_FALSE (contains (file.run.output, "warning")) << file.run.output;
    }
    else
    {
        EXPECT_EQ (file.run.exitCode, 1) << file.run.output;
        EXPECT_TRUE (contains (file.run.output, "kick_host: cannot read ")) << file.run.output;
        EXPECT_FALSE (fileIsRead) << "libsndfile reads the file\n" << file.run.output;
    }
}

INSTANTIATE_TEST_SUITE_P (EveryFormatLibsndfileWrites, StreamFormats, ::testing::ValuesIn (formatsWrittenHere()),
                          [] (const ::testing::TestParamInfo<WrittenFormat>& info) { return info.param.name; });

//==============================================================================
// arecord's 24-bit samples in 4-byte blocks: libsndfile tells them by their
// contents and reads 32-bit samples, a block a frame. That is the length.
TEST (StreamHeaders, TwentyFourBitSamplesInFourByteBlocksAreReadAsLibsndfileReadsTheFile)
{
    const Folder folder;
    constexpr int frames = 9600;
    std::string audio;
    for (int i = 0; i < frames; ++i)
    {
        // 24 bits, sign-extended into the block's fourth byte, as ALSA leaves S24_LE.
        const auto sample = static_cast<int32_t> (4000000.0 * std::sin (0.01 * i));
        audio += littleEndian (static_cast<uint32_t> (sample), 4);
    }
    const auto in = folder / "arecord.wav";
    writeFile (in, waveHeader (static_cast<uint32_t> (36 + audio.size()), waveFormat (1, 1, 48000, 24, 4), static_cast<uint32_t> (audio.size()))
                       + audio);
    const auto reference = readWithLibsndfile (in);
    ASSERT_EQ (reference.frames, frames) << "libsndfile reads these otherwise";

    const auto answers = everyWay (folder, in);
    expectOneAnswer (answers);
    ASSERT_EQ (answers.front().run.exitCode, 0) << answers.front().run.output;
    EXPECT_TRUE (answers.front().samples == reference.samples);
    for (const auto& each : answers)
    {
        EXPECT_TRUE (contains (each.run.output, "1 channel at 48000 Hz, 0.2 s\n")) << each.way << "\n" << each.run.output;
        EXPECT_FALSE (contains (each.run.output, "warning")) << each.way << "\n" << each.run.output;
    }
}

// An AIFF whose audio starts 8 bytes into its SSND chunk's data, as its offset field says.
TEST (StreamHeaders, AnAiffWhoseAudioStartsAfterAnOffsetIsReadWhole)
{
    const Folder folder;
    constexpr int frames = 3000;
    const auto audio = stereo16Audio (frames);
    std::string sampleRate80 = bigEndian (0x400E, 2) + bigEndian (0xAC44000000000000ull, 8); // 44100 as an 80-bit float
    const std::string comm = "COMM" + bigEndian (18, 4) + bigEndian (2, 2) + bigEndian (frames, 4) + bigEndian (16, 2) + sampleRate80;
    // Little-endian audio bytes read as big-endian: any samples will do.
    const std::string ssnd = "SSND" + bigEndian (8 + 8 + audio.size(), 4) + bigEndian (8, 4) + bigEndian (0, 4) + std::string (8, '\x55') + audio;
    const auto in = folder / "offset.aiff";
    writeFile (in, "FORM" + bigEndian (4 + comm.size() + ssnd.size(), 4) + "AIFF" + comm + ssnd);
    const auto reference = readWithLibsndfile (in);
    ASSERT_EQ (reference.frames, frames);

    const auto answers = everyWay (folder, in);
    expectOneAnswer (answers);
    ASSERT_EQ (answers.front().run.exitCode, 0) << answers.front().run.output;
    EXPECT_TRUE (answers.front().samples == reference.samples);
}

// An empty data chunk, then a data chunk of 20,000 frames: libsndfile reads
// no such file, and every way refuses it before any output.
TEST (StreamHeaders, AnEmptyDataChunkFollowedByAnotherIsRefusedEveryWay)
{
    const Folder folder;
    const auto second = "data" + littleEndian (20000 * 4, 4) + stereo16Audio (20000);
    const auto in = folder / "two.wav";
    writeFile (in, waveHeader (static_cast<uint32_t> (36 + second.size()), stereo16Format(), 0) + second);

    const auto answers = everyWay (folder, in);
    expectOneAnswer (answers);
    EXPECT_EQ (answers.front().run.exitCode, 1) << answers.front().run.output;
    EXPECT_TRUE (contains (answers.front().run.output, "kick_host: cannot read ")) << answers.front().run.output;
}

// An AU whose data size reads 0 and a CAF whose data chunk's size reads -1
// ("to the end of the file"): the audio after the header is all rendered, as
// libsndfile reads the same file with its size written out.
TEST (StreamHeaders, AuSizeZeroAndCafSizeMinusOneHoldTheAudioToTheirEnd)
{
    const Folder folder;
    constexpr int frames = 20000;
    const WrittenFormat formats[] { { SF_FORMAT_AU | SF_FORMAT_PCM_16, 2, 44100, "au" }, { SF_FORMAT_CAF | SF_FORMAT_PCM_16, 2, 44100, "caf" } };
    for (const auto& format : formats)
    {
        SCOPED_TRACE (format.name);
        const auto finished = written (format, frames);
        writeFile (folder / "finished", finished);
        const auto reference = readWithLibsndfile (folder / "finished");
        ASSERT_EQ (reference.frames, frames);

        auto unfinished = finished;
        if (format.name == "au")
            unfinished.replace (8, 4, bigEndian (0, 4));
        else
            unfinished.replace (finished.find ("data") + 4, 8, bigEndian (~uint64_t { 0 }, 8));
        const auto in = folder / "unfinished";
        writeFile (in, unfinished);

        const auto answers = everyWay (folder, in);
        expectOneAnswer (answers);
        ASSERT_EQ (answers.front().run.exitCode, 0) << answers.front().run.output;
        EXPECT_TRUE (answers.front().samples == reference.samples) << answers.front().run.output;
        EXPECT_TRUE (contains (answers.front().run.output, "was never finished")) << answers.front().run.output;
    }
}

// A header that declares audio, of which the input holds no frame: cut right
// after the header, or inside it. Each is refused, saying what was found,
// never rendered as an empty success; a header that declares no audio and
// holds none is an empty input, rendered empty.
TEST (StreamHeaders, AHeaderThatDeclaresAudioItDoesNotHoldIsRefusedEveryWay)
{
    const Folder folder;
    const auto cutAfter = [] (const std::string& bytes, const std::string& marker, size_t after) {
        return bytes.substr (0, bytes.find (marker) + after);
    };
    const auto aiff = written ({ SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2, 44100, "aiff" });
    const auto caf = written ({ SF_FORMAT_CAF | SF_FORMAT_PCM_16, 2, 44100, "caf" });
    const auto flac = written ({ SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 44100, "flac" });
    // FLAC's frames start after its metadata blocks (a 4-byte header each, the last flagged).
    size_t flacAudio = 4;
    for (bool last = false; ! last; flacAudio += 4 + ((unsigned char) flac[flacAudio + 1] << 16 | (unsigned char) flac[flacAudio + 2] << 8
                                                    | (unsigned char) flac[flacAudio + 3]))
        last = (flac[flacAudio] & 0x80) != 0;
    // An AU whose audio starts after 8 bytes of notes, at byte 32.
    const auto au = ".snd" + bigEndian (32, 4) + bigEndian (12000, 4) + bigEndian (3, 4) + bigEndian (44100, 4) + bigEndian (2, 4) + std::string (8, 'n');
    const struct
    {
        const char* name;
        std::string bytes, reason;
    } inputs[] {
        { "a WAV cut after its data header", waveHeader (36 + 12000, stereo16Format(), 12000), "its header gives its audio 12000 bytes, but none follow" },
        { "a WAV cut inside its data size", waveHeader (36 + 12000, stereo16Format(), 12000).substr (0, 42), "it ends inside its header" },
        { "an AIFF cut after its SSND header", cutAfter (aiff, "SSND", 16), "but none follow" },
        { "an AU cut after its header", au, "its header gives its audio 12000 bytes, but none follow" },
        { "an AU cut before its audio starts", au.substr (0, 28), "it ends inside its header" },
        { "a CAF cut after its data header", cutAfter (caf, "data", 16), "but none follow" },
        { "a FLAC cut after its metadata", flac.substr (0, flacAudio), "its header declares 2400 frames, but none follow" },
    };
    for (const auto& input : inputs)
    {
        SCOPED_TRACE (input.name);
        writeFile (folder / "cut", input.bytes);
        const auto answers = everyWay (folder, folder / "cut");
        expectOneAnswer (answers);
        EXPECT_EQ (answers.front().run.exitCode, 1) << answers.front().run.output;
        EXPECT_TRUE (contains (answers.front().run.output, "kick_host: cannot read " + folder / "cut" + ": ")) << answers.front().run.output;
        EXPECT_TRUE (contains (answers.front().run.output, input.reason)) << answers.front().run.output;
    }

    writeFile (folder / "empty.wav", waveHeader (36, stereo16Format(), 0));
    const auto empty = everyWay (folder, folder / "empty.wav");
    expectOneAnswer (empty);
    EXPECT_EQ (empty.front().run.exitCode, 0) << empty.front().run.output;
    EXPECT_TRUE (empty.front().written && empty.front().samples.empty()) << empty.front().run.output;
    EXPECT_FALSE (contains (empty.front().run.output, "warning")) << empty.front().run.output;
}

// Sizes a writer left unfinished (0, as a recorder leaves it; all ones, as
// ffmpeg leaves one it cannot know; 0x7FFFF000, as sox writes to a pipe) run
// to the end of the input, and every frame there is rendered; an empty data
// chunk whose chunks after it lead exactly to the end was finished so.
TEST (StreamHeaders, UnfinishedWavSizesRunToTheEndOfTheInput)
{
    const Folder folder;
    const auto audio = stereo16Audio (3008);
    const auto in = folder / "in.wav";
    writeFile (folder / "finished.wav", waveHeader (36 + 12032, stereo16Format(), 12032) + audio);
    const auto reference = readWithLibsndfile (folder / "finished.wav");
    for (const uint32_t size : { 0u, 0xFFFFFFFFu, 0x7FFFF000u })
    {
        SCOPED_TRACE (size);
        writeFile (in, waveHeader (size, stereo16Format(), size) + audio);
        const auto answers = everyWay (folder, in);
        expectOneAnswer (answers);
        ASSERT_EQ (answers.front().run.exitCode, 0) << answers.front().run.output;
        EXPECT_TRUE (answers.front().samples == reference.samples);
        EXPECT_TRUE (contains (answers.front().run.output, "was never finished")) << answers.front().run.output;
        EXPECT_TRUE (contains (answers.front().run.output, "2 channels at 44100 Hz, 0.1 s\n")) << answers.front().run.output;
    }

    // Audio that happens to start like a chunk ("ABCD" and a size that lands nowhere) is audio.
    writeFile (in, waveHeader (0, stereo16Format(), 0) + "ABCD" + audio);
    const auto likeAChunk = everyWay (folder, in);
    expectOneAnswer (likeAChunk);
    EXPECT_EQ (likeAChunk.front().samples.size(), 2u * 3009) << likeAChunk.front().run.output;

    // A LIST chunk that ends with the input: an empty recording with its notes,
    // whose bytes are no audio; refused, never rendered as noise or as nothing.
    const std::string list = "LIST" + littleEndian (12, 4) + "INFOICMT" + littleEndian (0, 4);
    writeFile (in, waveHeader (36 + static_cast<uint32_t> (list.size()), stereo16Format(), 0) + list);
    const auto notes = everyWay (folder, in);
    expectOneAnswer (notes);
    EXPECT_EQ (notes.front().run.exitCode, 1) << notes.front().run.output;
    EXPECT_TRUE (contains (notes.front().run.output, "no audio, though 20 bytes follow where its audio starts")) << notes.front().run.output;
}

// A stream is held whole before it is read, in a file no one else sees beside
// the output: a stream too long to hold is refused before any output.
TEST (StreamHeaders, AStreamThatCannotBeHeldIsRefusedBeforeAnyOutput)
{
    const Folder folder;
    writeFile (folder / "in.wav", waveHeader (36 + 400000, stereo16Format(), 400000) + stereo16Audio (100000));
    std::ofstream (folder / "out.wav") << "an earlier render";
    // At most 200 blocks of 512 bytes: the 400 KB stream does not fit.
    const auto run = kickHost ("--in - --out " + folder / "out.wav", "ulimit -f 200; cat '" + folder / "in.wav" + "' |");
    EXPECT_EQ (run.exitCode, 1) << run.output;
    EXPECT_TRUE (contains (run.output, "kick_host: cannot read -: cannot hold it beside " + folder / "out.wav" + ": File too large\n")) << run.output;
    EXPECT_FALSE (contains (run.output, "Input: ")) << run.output;
    EXPECT_EQ (contents (folder / "out.wav"), "an earlier render");
    EXPECT_EQ (folder.entries(), (std::vector<std::string> { "in.wav", "out.wav" }));
}

// Held first, a long stream shows how much of it has come as it comes.
TEST (StreamHeaders, ProgressShowsWhileALongStreamIsHeld)
{
    const Folder folder;
    // 20 MB of 16-bit stereo: about two minutes.
    constexpr int frames = 5 * 1024 * 1024;
    const auto header = waveHeader (36 + frames * 4, stereo16Format(), frames * 4);
    writeFile (folder / "header", header);
    const auto run = kickHost ("--in - --out " + folder / "out.wav",
                               "{ cat '" + folder / "header" + "'; head -c " + std::to_string (frames * 4) + " /dev/zero; } |");
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE (contains (run.output, "Reading -: 16 MB\n")) << run.output;
    EXPECT_EQ (host::readAudioFile (folder / "out.wav").numFrames(), frames);
}

// A stream is held only once libsndfile recognises its format, within its
// first 64 MB: an MP3 behind a longer ID3 tag (which libsndfile skips in a
// file) is refused from a pipe, saying so rather than calling it no audio,
// and read from its file. The file is sparse: the tag's 70 MB are a hole.
TEST (StreamHeaders, AStreamWhoseFormatIsNotRecognisedInItsFirst64MBIsRefusedSayingSo)
{
    const Folder folder;
    const auto mp3 = written ({ SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 2, 44100, "mp3" });
    ASSERT_FALSE (mp3.empty());
    constexpr uint32_t tagSize = 70 << 20;
    std::string tag = "ID3" + std::string ("\x03\x00\x00", 3);
    for (const int shift : { 21, 14, 7, 0 })
        tag += static_cast<char> ((tagSize >> shift) & 0x7F); // a "synchsafe" size: 7 bits a byte
    {
        std::ofstream out (folder / "tagged.mp3", std::ios::binary);
        out << tag;
        out.seekp (static_cast<std::streamoff> (tag.size() + tagSize));
        out << mp3;
    }

    const auto fromTheFile = kickHost ("--in " + folder / "tagged.mp3" + " --out " + folder / "file.wav");
    EXPECT_EQ (fromTheFile.exitCode, 0) << fromTheFile.output;
    const auto fromAPipe = kickHost ("--in - --out " + folder / "pipe.wav", "cat '" + folder / "tagged.mp3" + "' |");
    EXPECT_EQ (fromAPipe.exitCode, 1) << fromAPipe.output;
    EXPECT_TRUE (contains (fromAPipe.output, "kick_host: cannot read -: libsndfile recognises no format in its first 64 MB\n")) << fromAPipe.output;
    EXPECT_EQ (folder.entries(), (std::vector<std::string> { "file.wav", "tagged.mp3" }));
}

// A file system that makes no unnamed files (the second open in the output's
// folder, answered as such a file system answers, under strace): the stream is
// held under a hidden name there, removed once read, or once refused.
TEST (StreamHeaders, WhereNoUnnamedFileCanBeMadeAStreamIsHeldUnderAHiddenNameAndRemoved)
{
    const Folder folder;
    ASSERT_EQ (::mkdir ((folder / "out").c_str(), 0777), 0);
    const auto noUnnamedFiles = "strace -f -o /dev/null -P '" + folder / "out" + "' -e trace=openat -e inject=openat:error=EOPNOTSUPP:when=2 "
                                + "env ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\"";
    if (std::system ((noUnnamedFiles + " true > /dev/null 2>&1").c_str()) != 0)
        GTEST_SKIP() << "strace cannot inject errors here";
    writeFile (folder / "in.wav", waveHeader (36 + 12032, stereo16Format(), 12032) + stereo16Audio (3008));
    writeFile (folder / "noise", std::string (100000, 'x'));

    for (const std::string input : { "noise", "in.wav" })
    {
        const auto run = kickHost ("--in - --out " + folder / "out/out.wav", "cat '" + folder / input + "' | " + noUnnamedFiles);
        EXPECT_EQ (run.exitCode, input == "noise" ? 1 : 0) << input << "\n" << run.output;
        EXPECT_EQ (entriesIn (folder / "out"), input == "noise" ? std::vector<std::string> {} : std::vector<std::string> { "out.wav" })
            << input << ": the held stream was left";
    }
    EXPECT_EQ (readWithLibsndfile (folder / "out/out.wav").samples, readWithLibsndfile (folder / "in.wav").samples);
}
