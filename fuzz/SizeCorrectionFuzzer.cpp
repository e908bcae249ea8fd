// kick_host's one reading of a header of its own: the size of the audio it
// corrects before libsndfile reads the header. Any bytes give an answer
// within the input, the corrected input reads the same whatever the size of
// the reads, and needs no correction again: the size it states is the size
// the input holds.

#include "FuzzSupport.h"
#include "SizeCorrection.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

namespace
{
    class Bytes final : public host::InputBytes
    {
    public:
        explicit Bytes (std::string bytes) : data (std::move (bytes)) {}

        size_t read (void* destination, size_t wanted, uint64_t at) const override
        {
            const auto got = at >= data.size() ? 0 : std::min<uint64_t> (wanted, data.size() - at);
            std::memcpy (destination, data.data() + at, got);
            return got;
        }

        uint64_t length() const override { return data.size(); }

        std::string data;
    };

    // All of an input, read in pieces of `piece` bytes.
    std::string readWhole (const host::InputBytes& input, size_t piece)
    {
        std::string bytes (input.length(), '\0');
        for (size_t at = 0; at < bytes.size(); at += piece)
            FUZZ_EXPECT (input.read (bytes.data() + at, std::min (piece, bytes.size() - at), at) == std::min (piece, bytes.size() - at));
        return bytes;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const Bytes input (std::string (reinterpret_cast<const char*> (data), size));
    std::optional<host::SizeCorrection> correction;
    try
    {
        correction = host::sizeCorrection (input);
    }
    catch (const std::runtime_error&)
    {
        return 0; // a header cut short, refused
    }
    if (! correction)
        return 0;
    FUZZ_EXPECT (correction->held <= size && correction->declared != correction->held);
    FUZZ_EXPECT (correction->resumeAt <= size && correction->fieldAt + correction->field.size() <= size);

    const host::PresentedInput presented (input, correction);
    const auto whole = readWhole (presented, presented.length());
    FUZZ_EXPECT (readWhole (presented, 3) == whole);
    // Only the size field changes in a header that still fits its format.
    if (correction->head.empty())
    {
        FUZZ_EXPECT (whole.size() == size);
        FUZZ_EXPECT (whole.compare (0, correction->fieldAt, input.data, 0, correction->fieldAt) == 0);
        const auto after = correction->fieldAt + correction->field.size();
        FUZZ_EXPECT (whole.compare (after, std::string::npos, input.data, after, std::string::npos) == 0);
    }
    FUZZ_EXPECT (! host::sizeCorrection (Bytes (whole)));
    return 0;
}
