// SizeCorrection.h: the one place where kick_host reads an audio header itself: a size of the audio that its writer left unfinished, as a placeholder, or past the end of the input, and the header libsndfile is handed instead, giving the size the input holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace host
{
    // An input's bytes, read at any offset.
    class InputBytes
    {
    public:
        virtual ~InputBytes() = default;
        // Copies up to `size` bytes from `at` on; answers how many there were.
        virtual size_t read (void* destination, size_t size, uint64_t at) const = 0;
        virtual uint64_t length() const = 0;
    };

    // A size of the audio that does not stand, and the input as libsndfile
    // is to read it: `head`, then the input's bytes from `resumeAt` on, with
    // `field` written over those at `fieldAt` (the size, as the input holds it).
    struct SizeCorrection
    {
        enum class Reason
        {
            unfinished, // a placeholder: the audio runs to the end of the input
            pastTheEnd  // the header gives more than the input holds: it is truncated
        };

        Reason reason = Reason::unfinished;
        uint64_t found = 0;    // the size field as it reads
        uint64_t declared = 0; // the bytes of audio it gives
        uint64_t held = 0;     // the bytes of audio the input holds

        std::string head;
        uint64_t resumeAt = 0;
        uint64_t fieldAt = 0;
        std::string field;
    };

    // The size to correct, if any. Read from the header as each format defines
    // it (RIFF WAVE and RF64, AIFF and AIFC, Sun/NeXT AU, Apple CAF); every
    // other format, and every size that stands, is libsndfile's alone. Throws
    // std::runtime_error, saying why, when the input ends inside the header,
    // or the size the input holds is more than the format can state.
    std::optional<SizeCorrection> sizeCorrection (const InputBytes& input);

    // The input as libsndfile is handed it: unchanged without a correction.
    class PresentedInput final : public InputBytes
    {
    public:
        PresentedInput (const InputBytes& input, std::optional<SizeCorrection> correction);

        size_t read (void* destination, size_t size, uint64_t at) const override;
        uint64_t length() const override;

    private:
        const InputBytes& input;
        std::optional<SizeCorrection> corrected;
    };
}
