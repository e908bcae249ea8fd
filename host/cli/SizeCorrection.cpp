// SizeCorrection.cpp: each format's header walked to the size of its audio, the values writers leave there when they cannot know it, and the corrected bytes.
//
// The sizes, as each format defines them, and when one is corrected:
// - RIFF WAVE: "RIFF", size, "WAVE", then chunks (4-character ID, 32-bit
//   little-endian size, body padded to an even length). The audio is the body
//   of the "data" chunk. Unfinished: 0 (a recorder stopped before it wrote
//   it), 0xFFFFFFFF (ffmpeg's, for a size it cannot know or state) and
//   0x7FFFF000 (sox's, writing to a pipe); unless the chunks after the size
//   lead exactly to the end of the input, which makes it a real size. Beyond
//   4 GiB the corrected size is more than a 32-bit size states: the header is
//   handed on as RF64 (an "RF64" container whose "ds64" chunk holds the 64-bit size).
// - RF64: as WAVE, with "RF64" for "RIFF", the "data" size 0xFFFFFFFF, and the
//   64-bit size in the "ds64" chunk (after the container's own 64-bit size).
//   Unfinished: 0 or all ones in the size that holds it.
// - AIFF and AIFC: "FORM", size, "AIFF" or "AIFC", then chunks as in RIFF but
//   big-endian. The audio is the body of the "SSND" chunk after its offset and
//   block size fields and `offset` bytes. Unfinished: 0, 0xFFFFFFFF, and sox's
//   (writing to a pipe, the frames that fit in 0x7F000000 bytes, frames as the
//   "COMM" chunk sets them: channels times whole bytes of each sample), unless
//   chunks lead from there to the end of the input.
// - Sun/NeXT AU: ".snd" (big-endian) or "dns." (little-endian), the offset of
//   the audio, its size. 0xFFFFFFFF is the format's own "unknown" and reads to
//   the end; unfinished: 0.
// - CAF: "caff", version, flags, then chunks (4-character type, 64-bit
//   big-endian size, no padding). The audio is the "data" chunk's body after its
//   4-byte edit count. -1 is the format's own "to the end of the file", which
//   libsndfile does not read so; it counts as unfinished.
// In all of them a size past the end of the input is corrected to what the input
// holds: the input is truncated. An input that ends inside the size, or before
// the audio's offset, is refused: its header is cut short.
#include "SizeCorrection.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace
{
    using host::InputBytes;
    using host::SizeCorrection;

    // Chunks walked to the audio, or after a size, at most: no writer makes more.
    constexpr int longestWalk = 4096;
    constexpr uint64_t all32 = 0xFFFFFFFF;
    constexpr uint64_t all64 = ~uint64_t { 0 };
    constexpr uint64_t soxWaveUnknown = 0x7FFFF000;
    constexpr uint64_t soxAiffUnknown = 0x7F000000;

    // Fixed-width numbers and IDs of one byte order.
    struct Fields
    {
        const InputBytes& input;
        bool bigEndian;

        // False where the input ends inside the field.
        bool number (uint64_t at, size_t width, uint64_t& value) const
        {
            std::array<unsigned char, 8> bytes {};
            if (input.read (bytes.data(), width, at) != width)
                return false;
            value = 0;
            for (size_t i = 0; i < width; ++i)
                value |= uint64_t { bytes[bigEndian ? width - 1 - i : i] } << (8 * i);
            return true;
        }

        bool id (uint64_t at, std::string& text) const
        {
            std::array<char, 4> bytes {};
            if (input.read (bytes.data(), bytes.size(), at) != bytes.size())
                return false;
            text.assign (bytes.begin(), bytes.end());
            return true;
        }

        std::string encoded (uint64_t value, size_t width) const
        {
            std::string bytes (width, '\0');
            for (size_t i = 0; i < width; ++i)
                bytes[bigEndian ? width - 1 - i : i] = static_cast<char> (value >> (8 * i));
            return bytes;
        }
    };

    // A chunk of RIFF or AIFF: ID, 32-bit size, body padded to an even length.
    struct Chunk
    {
        std::string id;
        uint64_t at = 0;
        uint64_t size = 0;
        bool cut = false; // the input ends inside its size

        uint64_t body() const noexcept { return at + 8; }
        uint64_t next() const noexcept { return body() + size + size % 2; }
    };

    // The chunk whose ID the input holds at `at`, if any.
    std::optional<Chunk> chunkAt (const Fields& fields, uint64_t at)
    {
        Chunk chunk { {}, at, 0 };
        if (! fields.id (at, chunk.id))
            return std::nullopt;
        chunk.cut = ! fields.number (at + 4, 4, chunk.size);
        return chunk;
    }

    [[noreturn]] void endsInsideTheHeader()
    {
        throw std::runtime_error ("it ends inside its header");
    }

    bool printable (const std::string& id)
    {
        return std::all_of (id.begin(), id.end(), [] (unsigned char c) { return c >= 0x20 && c < 0x7F; });
    }

    // Whether the bytes from `at` on are whole chunks that end with the input
    // (an odd-sized last one with or without its pad byte).
    bool chunksToTheEnd (const Fields& fields, uint64_t at)
    {
        const auto end = fields.input.length();
        for (int link = 0; link < longestWalk && at <= end; ++link)
        {
            if (at == end)
                return true;
            const auto chunk = chunkAt (fields, at);
            if (! chunk || chunk->cut || ! printable (chunk->id))
                return false;
            if (chunk->size % 2 == 1 && chunk->body() + chunk->size == end)
                return true;
            at = chunk->next();
        }
        return false;
    }

    // The chunks from `at` on, each handed to `visit` until it answers true:
    // that chunk. Throws when the input ends inside that chunk's size.
    template <typename Visit>
    std::optional<Chunk> walk (const Fields& fields, uint64_t at, Visit visit)
    {
        for (int link = 0; link < longestWalk; ++link)
        {
            const auto chunk = chunkAt (fields, at);
            if (! chunk)
                return std::nullopt;
            if (visit (*chunk))
            {
                if (chunk->cut)
                    endsInsideTheHeader();
                return chunk;
            }
            if (chunk->cut)
                return std::nullopt;
            at = chunk->next();
        }
        return std::nullopt;
    }

    // A size field and what it is judged by.
    struct SizeField
    {
        uint64_t at = 0;
        size_t width = 4;
        uint64_t value = 0;       // the body's size as the field gives it
        uint64_t bodyStart = 0;   // where the body it sizes starts
        uint64_t preamble = 0;    // the body's bytes before the audio
        bool placeholder = false; // a value writers leave when they cannot know the size
        bool padded = true;       // chunks after it start on even bytes
    };

    // The correction of `size`, if it needs one: a placeholder the input does
    // not bear out, or a size past the end of the input.
    std::optional<SizeCorrection> judge (const Fields& fields, const SizeField& size)
    {
        const auto end = fields.input.length();
        if (size.bodyStart > end)
            endsInsideTheHeader();
        const auto held = end - size.bodyStart;
        if (size.value == held)
            return std::nullopt;
        const bool pastTheEnd = size.value > held;
        const auto after = size.bodyStart + size.value + (size.padded ? size.value % 2 : 0);
        const bool unfinished = size.placeholder && (pastTheEnd || ! chunksToTheEnd (fields, after));
        if (! unfinished && ! pastTheEnd)
            return std::nullopt;

        SizeCorrection correction;
        correction.reason = unfinished ? SizeCorrection::Reason::unfinished : SizeCorrection::Reason::pastTheEnd;
        correction.found = size.value;
        correction.declared = size.value - std::min (size.value, size.preamble);
        correction.held = held - std::min (held, size.preamble);
        if (correction.declared == correction.held)
            return std::nullopt; // no audio either way: an offset past both
        correction.fieldAt = size.at;
        // Left empty when the field cannot state it: the format's to decide.
        if (size.width == 8 || held <= all32)
            correction.field = fields.encoded (held, size.width);
        return correction;
    }

    [[noreturn]] void beyondTheHeader (const SizeCorrection& correction)
    {
        throw std::runtime_error ("its audio takes " + std::to_string (correction.held)
                                  + " bytes, more than its header can state (4 GiB)");
    }

    // A WAVE header whose audio outgrows a 32-bit size, handed on as RF64: the
    // same chunks after a "ds64" chunk that holds the size, the "data" size
    // all ones.
    void asRf64 (const Fields& fields, SizeCorrection& correction, uint64_t held)
    {
        constexpr uint64_t riffHeader = 12;
        const std::string ds64Body = fields.encoded (0, 8) + fields.encoded (held, 8) + fields.encoded (0, 8) + fields.encoded (0, 4);
        correction.head = "RF64" + fields.encoded (all32, 4) + "WAVE" + "ds64" + fields.encoded (ds64Body.size(), 4) + ds64Body;
        const auto riffSize = correction.head.size() + fields.input.length() - riffHeader - 8;
        correction.head.replace (20, 8, fields.encoded (riffSize, 8));
        correction.resumeAt = riffHeader;
        correction.field = fields.encoded (all32, 4);
    }

    std::optional<SizeCorrection> wave (const Fields& fields, bool rf64)
    {
        std::optional<SizeField> ds64;
        const auto data = walk (fields, 12, [&] (const Chunk& chunk) {
            // A ds64 too short to hold the data size is no ds64.
            if (rf64 && chunk.id == "ds64" && chunk.size >= 16 && ! ds64)
            {
                ds64.emplace();
                ds64->at = chunk.body() + 8;
                ds64->width = 8;
                if (! fields.number (ds64->at, 8, ds64->value))
                    ds64.reset();
            }
            return chunk.id == "data";
        });
        if (! data)
            return std::nullopt;

        auto size = rf64 && data->size == all32 && ds64 ? *ds64 : SizeField { data->at + 4, 4, data->size };
        size.bodyStart = data->body();
        size.placeholder = size.value == 0 || size.value == (size.width == 8 ? all64 : all32) || (! rf64 && size.value == soxWaveUnknown);
        auto correction = judge (fields, size);
        if (correction && correction->field.empty())
        {
            if (rf64)
                beyondTheHeader (*correction);
            asRf64 (fields, *correction, correction->held);
        }
        return correction;
    }

    std::optional<SizeCorrection> aiff (const Fields& fields)
    {
        uint64_t frameBytes = 0;
        const auto ssnd = walk (fields, 12, [&] (const Chunk& chunk) {
            uint64_t channels = 0, bits = 0;
            if (chunk.id == "COMM" && fields.number (chunk.body(), 2, channels) && fields.number (chunk.body() + 6, 2, bits))
                frameBytes = channels * ((bits + 7) / 8);
            return chunk.id == "SSND";
        });
        uint64_t offset = 0;
        if (! ssnd)
            return std::nullopt;
        if (! fields.number (ssnd->body(), 4, offset))
            endsInsideTheHeader();
        SizeField size { ssnd->at + 4, 4, ssnd->size, ssnd->body(), 8 + offset };
        const bool sox = frameBytes > 0 && size.value == size.preamble + soxAiffUnknown / frameBytes * frameBytes;
        size.placeholder = size.value == 0 || size.value == all32 || sox;
        auto correction = judge (fields, size);
        if (correction && correction->field.empty())
            beyondTheHeader (*correction);
        return correction;
    }

    std::optional<SizeCorrection> au (const Fields& fields)
    {
        SizeField size { 8, 4 };
        if (! fields.number (4, 4, size.bodyStart) || ! fields.number (8, 4, size.value) || size.value == all32)
            return std::nullopt;
        size.placeholder = size.value == 0;
        size.padded = false;
        auto correction = judge (fields, size);
        if (correction && correction->field.empty())
            correction->field = fields.encoded (all32, 4); // the format's own "to the end"
        return correction;
    }

    std::optional<SizeCorrection> caf (const Fields& fields)
    {
        uint64_t at = 8;
        for (int link = 0; link < longestWalk; ++link)
        {
            std::string type;
            uint64_t bytes = 0;
            if (! fields.id (at, type) || ! fields.number (at + 4, 8, bytes))
                return std::nullopt;
            if (type == "data")
                return judge (fields, SizeField { at + 4, 8, bytes, at + 12, 4, bytes == all64, false });
            if (bytes > fields.input.length())
                return std::nullopt;
            at += 12 + bytes;
        }
        return std::nullopt;
    }
}

std::optional<SizeCorrection> host::sizeCorrection (const InputBytes& input)
{
    const Fields little { input, false }, big { input, true };
    std::string container, type;
    if (! little.id (0, container))
        return std::nullopt;
    little.id (8, type);
    if ((container == "RIFF" || container == "RF64") && type == "WAVE")
        return wave (little, container == "RF64");
    if (container == "FORM" && (type == "AIFF" || type == "AIFC"))
        return aiff (big);
    if (container == ".snd")
        return au (big);
    if (container == "dns.")
        return au (little);
    if (container == "caff")
        return caf (big);
    return std::nullopt;
}

host::PresentedInput::PresentedInput (const InputBytes& bytes, std::optional<SizeCorrection> correction)
    : input (bytes), corrected (std::move (correction))
{
}

uint64_t host::PresentedInput::length() const
{
    return corrected ? corrected->head.size() + input.length() - std::min (input.length(), corrected->resumeAt) : input.length();
}

size_t host::PresentedInput::read (void* destination, size_t size, uint64_t at) const
{
    if (! corrected)
        return input.read (destination, size, at);
    auto* bytes = static_cast<char*> (destination);
    const auto& head = corrected->head;
    size_t done = 0;
    if (at < head.size())
    {
        done = std::min (size, static_cast<size_t> (head.size() - at));
        head.copy (bytes, done, static_cast<size_t> (at));
    }
    if (done == size)
        return done;
    const auto from = corrected->resumeAt + (at + done - head.size());
    const auto got = input.read (bytes + done, size - done, from);
    // The corrected size over the bytes it stands for.
    const auto& field = corrected->field;
    for (size_t i = 0; i < field.size(); ++i)
        if (const auto position = corrected->fieldAt + i; position >= from && position - from < got)
            bytes[done + (position - from)] = field[i];
    return done + got;
}
