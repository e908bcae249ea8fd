// The header kick_host hands libsndfile when a size of the audio outgrows its field: inputs of gigabytes that exist only as a header and a length, so that every build tree reads them in a moment. libsndfile itself reads the corrected header.
#include "SizeCorrection.h"
#include "support/CraftedAudio.h"

#include <gtest/gtest.h>

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace
{
    using namespace crafted;

    // A header, then zeros up to `length` bytes, none of them kept.
    class HeaderAndZeros final : public host::InputBytes
    {
    public:
        HeaderAndZeros (std::string headerBytes, uint64_t totalLength) : header (std::move (headerBytes)), total (totalLength) {}

        size_t read (void* destination, size_t size, uint64_t at) const override
        {
            const auto got = static_cast<size_t> (std::min<uint64_t> (size, total - std::min (at, total)));
            auto* bytes = static_cast<char*> (destination);
            std::memset (bytes, 0, got);
            if (at < header.size())
                header.copy (bytes, std::min (got, static_cast<size_t> (header.size() - at)), static_cast<size_t> (at));
            return got;
        }

        uint64_t length() const override { return total; }

    private:
        std::string header;
        uint64_t total;
    };

    // What libsndfile reads of the input as kick_host presents it.
    SF_INFO libsndfileReads (const host::InputBytes& input)
    {
        struct Cursor
        {
            const host::InputBytes& input;
            sf_count_t at = 0;
        } cursor { input };
        static SF_VIRTUAL_IO io {
            [] (void* user) { return static_cast<sf_count_t> (static_cast<Cursor*> (user)->input.length()); },
            [] (sf_count_t offset, int whence, void* user) {
                auto& c = *static_cast<Cursor*> (user);
                c.at = (whence == SEEK_SET ? 0 : whence == SEEK_CUR ? c.at : static_cast<sf_count_t> (c.input.length())) + offset;
                return c.at;
            },
            [] (void* destination, sf_count_t size, void* user) {
                auto& c = *static_cast<Cursor*> (user);
                const auto got = static_cast<sf_count_t> (c.input.read (destination, static_cast<size_t> (size), static_cast<uint64_t> (c.at)));
                c.at += got;
                return got;
            },
            [] (const void*, sf_count_t, void*) { return sf_count_t { 0 }; },
            [] (void* user) { return static_cast<Cursor*> (user)->at; },
        };
        SF_INFO info {};
        std::unique_ptr<SNDFILE, int (*) (SNDFILE*)> file (sf_open_virtual (&io, SFM_READ, &info, &cursor), sf_close);
        if (file == nullptr)
            info.frames = -1;
        return info;
    }

    constexpr uint64_t overFourGibibytes = (uint64_t { 1 } << 32) + 4 * 1000;
}

// An unfinished WAV whose audio outgrows WAV's 32-bit size is handed on as
// RF64, which libsndfile reads to the input's end.
TEST (SizeCorrection, AWavBeyondFourGibibytesIsHandedOnAsRf64)
{
    for (const uint32_t size : { 0u, 0xFFFFFFFFu, 0x7FFFF000u })
    {
        SCOPED_TRACE (size);
        const auto header = waveHeader (size, stereo16Format(), size);
        const HeaderAndZeros input (header, header.size() + overFourGibibytes);
        const auto correction = host::sizeCorrection (input);
        ASSERT_TRUE (correction);
        EXPECT_EQ (correction->reason, host::SizeCorrection::Reason::unfinished);
        EXPECT_EQ (correction->held, overFourGibibytes);

        const host::PresentedInput presented (input, correction);
        const auto info = libsndfileReads (presented);
        EXPECT_EQ (info.format & SF_FORMAT_TYPEMASK, SF_FORMAT_RF64);
        EXPECT_EQ (info.channels, 2);
        EXPECT_EQ (info.frames, static_cast<sf_count_t> (overFourGibibytes / 4));
        EXPECT_FALSE (host::sizeCorrection (presented)) << "the presented header needs correcting again";
    }
}

// AU states "to the end" in its own way, which libsndfile follows; AIFF has
// no way, and the input is refused.
TEST (SizeCorrection, AuBeyondFourGibibytesRunsToTheEndAndAiffIsRefused)
{
    const auto au = ".snd" + bigEndian (24, 4) + bigEndian (0, 4) + bigEndian (3, 4) + bigEndian (44100, 4) + bigEndian (2, 4);
    const HeaderAndZeros auInput (au, au.size() + overFourGibibytes);
    const auto correction = host::sizeCorrection (auInput);
    ASSERT_TRUE (correction);
    const host::PresentedInput presented (auInput, correction);
    EXPECT_EQ (libsndfileReads (presented).frames, static_cast<sf_count_t> (overFourGibibytes / 4));

    const std::string comm = "COMM" + bigEndian (18, 4) + bigEndian (2, 2) + bigEndian (0, 4) + bigEndian (16, 2) + bigEndian (0x400E, 2)
                             + bigEndian (0xAC44000000000000ull, 8);
    const auto aiff = "FORM" + bigEndian (0, 4) + "AIFF" + comm + "SSND" + bigEndian (0, 4) + bigEndian (0, 8);
    const HeaderAndZeros aiffInput (aiff, aiff.size() + overFourGibibytes);
    EXPECT_THROW (host::sizeCorrection (aiffInput), std::runtime_error);
}

// sox, writing an AIFF to a pipe, gives it as many frames as fit in
// 0x7F000000 bytes: unfinished, not a truncated file; any other size past the
// end is a truncation.
TEST (SizeCorrection, SoxsAiffPlaceholderIsUnfinishedAndAnyOtherSizePastTheEndIsTruncated)
{
    const std::string comm = "COMM" + bigEndian (18, 4) + bigEndian (2, 2) + bigEndian (0x7F000000 / 6, 4) + bigEndian (24, 2)
                             + bigEndian (0x400E, 2) + bigEndian (0xAC44000000000000ull, 8);
    for (const auto& [ssndSize, reason] : { std::pair { 8 + 0x7F000000u / 6 * 6, host::SizeCorrection::Reason::unfinished },
                                            std::pair { 8 + 0x7F000000u / 6 * 6 + 6, host::SizeCorrection::Reason::pastTheEnd } })
    {
        const auto aiff = "FORM" + bigEndian (0, 4) + "AIFF" + comm + "SSND" + bigEndian (ssndSize, 4) + bigEndian (0, 8);
        const HeaderAndZeros input (aiff, aiff.size() + 6000);
        const auto correction = host::sizeCorrection (input);
        ASSERT_TRUE (correction) << ssndSize;
        EXPECT_EQ (correction->reason, reason) << ssndSize;
        EXPECT_EQ (correction->held, 6000u);
        const host::PresentedInput presented (input, correction);
        EXPECT_EQ (libsndfileReads (presented).frames, 1000) << ssndSize;
    }
}
