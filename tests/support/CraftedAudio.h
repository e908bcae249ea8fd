// CraftedAudio.h: audio files' bytes put together field by field, as recorders and converters leave them (sizes never filled in, placeholders, odd layouts), and libsndfile's own reading of a file for the tests to compare with.
#pragma once

#include <sndfile.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace crafted
{
    inline std::string littleEndian (uint64_t value, int bytes)
    {
        std::string text;
        for (int i = 0; i < bytes; ++i)
            text += static_cast<char> (value >> (8 * i));
        return text;
    }

    inline std::string bigEndian (uint64_t value, int bytes)
    {
        std::string text;
        for (int i = bytes - 1; i >= 0; --i)
            text += static_cast<char> (value >> (8 * i));
        return text;
    }

    // A WAV's 'fmt ' chunk: `tag` 1 for integers, 3 for float; `blockAlign` as its writer left it.
    inline std::string waveFormat (int tag, int channels, int sampleRate, int bits, int blockAlign)
    {
        return "fmt " + littleEndian (16, 4) + littleEndian (static_cast<uint64_t> (tag), 2) + littleEndian (static_cast<uint64_t> (channels), 2)
               + littleEndian (static_cast<uint64_t> (sampleRate), 4) + littleEndian (static_cast<uint64_t> (sampleRate * blockAlign), 4)
               + littleEndian (static_cast<uint64_t> (blockAlign), 2) + littleEndian (static_cast<uint64_t> (bits), 2);
    }

    // A RIFF WAVE file up to its data chunk's size field and past it: `format`
    // (a 'fmt ' chunk), `between` (other chunks), then "data" and `dataSize`.
    inline std::string waveHeader (uint32_t riffSize, const std::string& format, uint32_t dataSize, const std::string& between = {})
    {
        return "RIFF" + littleEndian (riffSize, 4) + "WAVE" + format + between + "data" + littleEndian (dataSize, 4);
    }

    // 16-bit stereo at 44.1 kHz, the tests' plain layout.
    inline std::string stereo16Format()
    {
        return waveFormat (1, 2, 44100, 16, 4);
    }

    // `frames` of 16-bit stereo that differ from frame to frame.
    inline std::string stereo16Audio (int frames)
    {
        std::string bytes;
        for (int i = 0; i < frames; ++i)
            bytes += littleEndian (static_cast<uint16_t> (i * 7 + 3), 2) + littleEndian (static_cast<uint16_t> (i * 13 + 5), 2);
        return bytes;
    }

    // What libsndfile reads of a file, all of it, as 32-bit float, interleaved; `opened` false when it refuses it.
    struct SoundFileAudio
    {
        bool opened = false;
        int channels = 0;
        int64_t frames = 0; // its header's, as libsndfile reads it
        std::vector<float> samples;
    };

    inline SoundFileAudio readWithLibsndfile (const std::string& path)
    {
        SoundFileAudio audio;
        SF_INFO info {};
        std::unique_ptr<SNDFILE, int (*) (SNDFILE*)> in (sf_open (path.c_str(), SFM_READ, &info), sf_close);
        if (in == nullptr)
            return audio;
        audio.opened = true;
        audio.channels = info.channels;
        audio.frames = info.frames;
        std::vector<float> block (4096 * static_cast<size_t> (info.channels));
        while (const auto got = sf_readf_float (in.get(), block.data(), 4096))
            audio.samples.insert (audio.samples.end(), block.begin(), block.begin() + got * info.channels);
        return audio;
    }
}
