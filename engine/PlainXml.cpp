/*
 * Checks that text is one XML element after an optional prolog of white space, comments and
 * processing instructions. It records where the root and each direct child of the root lie, as
 * views into the caller's text, without building a tree. Scanner walks the text once, keeping only
 * a position and a depth. parts, Attributes::next and find then cut a recorded element into its
 * tag name, attribute text and remainder, relying on read having accepted that text first. decode
 * turns a value's references into characters and each malformed UTF-8 byte into U+FFFD. Every
 * returned view points into the given text, which must outlive it.
 */
#include "PlainXml.h"

#include <cstdint>

namespace
{
    // The most digits other readers (the framework's among them) take in a reference.
    constexpr int maxDecimalDigits = 12;
    // Even the one extra digit the loop reads to detect a too-long reference leaves the value
    // below 10^13, well within the 64-bit accumulator.
    constexpr int maxHexDigits = 8;

    // What a string can hold: code points up to U+10FFFF, surrogates excepted.
    constexpr std::uint32_t highestCodePoint = 0x10ffff;
    constexpr std::uint32_t firstSurrogate = 0xd800, lastSurrogate = 0xdfff;
    // Substituted for a code point a string cannot hold, and for each byte that starts no
    // well-formed UTF-8 character.
    constexpr std::uint32_t replacementCharacter = 0xfffd;

    bool isSpace (char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    bool isNameCharacter (char c) noexcept
    {
        const auto byte = static_cast<unsigned char> (c);
        // Bytes of 0x80 and above count as name characters, so a multi-byte name is taken byte by
        // byte without checking its encoding.
        return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9')
            || c == '_' || c == '-' || c == ':' || c == '.' || byte >= 0x80;
    }

    int hexDigitValue (char c) noexcept
    {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        // -1 for anything else, including the uppercase X of "&#X41;", so such a reference is
        // refused.
        return -1;
    }

    // The five entities a reference may name, and what each stands for.
    struct Entity
    {
        std::string_view name;
        char character;
    };

    // Each name includes its ';', so "&amp" without one matches nothing.
    constexpr Entity entities[] = { { "amp;", '&' }, { "lt;", '<' }, { "gt;", '>' }, { "quot;", '"' }, { "apos;", '\'' } };

    // A reference after its '&': the entity or the code point it names, and
    // its length; a length of zero when it is none the reader takes.
    struct Reference
    {
        // Counted from just after the '&', so a caller advances 1 + length; zero means not taken.
        std::size_t length = 0;
        char character = 0;           // when it names an entity
        std::uint64_t codePoint = 0;  // when it names a character
    };

    Reference readReference (std::string_view text) noexcept
    {
        for (const auto& entity : entities)
            if (text.substr (0, entity.name.size()) == entity.name)
                return { entity.name.size(), entity.character, 0 };

        if (text.substr (0, 1) != "#")
            return {};

        const bool hex = text.substr (1, 1) == "x";
        const int base = hex ? 16 : 10;
        const int maxDigits = hex ? maxHexDigits : maxDecimalDigits;
        auto position = hex ? std::size_t { 2 } : std::size_t { 1 };
        std::uint64_t codePoint = 0;
        int digits = 0;

        // The loop may read one digit past the limit, so a 13th decimal or 9th hex digit leaves
        // digits above the maximum, and the reference is refused below.
        for (; digits <= maxDigits && position < text.size() && text[position] != ';'; ++digits, ++position)
        {
            const auto digit = hexDigitValue (text[position]);

            if (digit < 0 || digit >= base)
                return {};

            codePoint = codePoint * (std::uint64_t) base + (std::uint64_t) digit;
        }

        // Also refused: no digits, no ';' before the text ends, or the value zero. Trace "#x41;":
        // hex, the digits 4 and 1 give 0x41, position stops at 4 on the ';', and the length
        // returned is 5.
        if (digits == 0 || digits > maxDigits || position >= text.size() || codePoint == 0)
            return {};

        // A value above U+10FFFF but within the digit limit is still taken; appendUtf8 turns it
        // into U+FFFD.
        return { position + 1, 0, codePoint };
    }

    // Appends a code point as UTF-8; one a string cannot hold as U+FFFD.
    void appendUtf8 (std::string& out, std::uint64_t codePoint)
    {
        // For example, "&#55296;" names 0xD800 and becomes U+FFFD.
        if (codePoint > highestCodePoint || (codePoint >= firstSurrogate && codePoint <= lastSurrogate))
            codePoint = replacementCharacter;

        const auto c = (std::uint32_t) codePoint;

        if (c < 0x80)
        {
            out += (char) c;
        }
        else if (c < 0x800)
        {
            out += (char) (0xc0 | (c >> 6));
            out += (char) (0x80 | (c & 0x3f));
        }
        else if (c < 0x10000)
        {
            // U+20AC becomes E2 82 AC: 0x20AC >> 12 is 2, the middle six bits are 2, and the low
            // six bits are 0x2C.
            out += (char) (0xe0 | (c >> 12));
            out += (char) (0x80 | ((c >> 6) & 0x3f));
            out += (char) (0x80 | (c & 0x3f));
        }
        else
        {
            out += (char) (0xf0 | (c >> 18));
            out += (char) (0x80 | ((c >> 12) & 0x3f));
            out += (char) (0x80 | ((c >> 6) & 0x3f));
            out += (char) (0x80 | (c & 0x3f));
        }
    }

    // The length of the well-formed UTF-8 character at the start of the
    // bytes (shortest form, no surrogate, nothing above U+10FFFF); zero when
    // they start with none.
    std::size_t utf8CharacterLength (std::string_view bytes) noexcept
    {
        // decode passes a view that starts inside the value, so byte(0) always exists.
        const auto byte = [&] (std::size_t i) { return static_cast<unsigned char> (bytes[i]); };
        const auto lead = byte (0);
        std::size_t extra = 0;
        unsigned char low = 0x80, high = 0xbf; // the allowed range of the first continuation byte

        // C0 and C1 could only start overlong forms. E0 and F0 raise the first continuation's
        // floor against overlong forms, ED caps it below the surrogates, F4 caps it at U+10FFFF,
        // and F5 and above are refused.
        if (lead < 0x80)      return 1;
        else if (lead < 0xc2) return 0;
        else if (lead < 0xe0) extra = 1;
        else if (lead < 0xf0) { extra = 2; if (lead == 0xe0) low = 0xa0; if (lead == 0xed) high = 0x9f; }
        else if (lead < 0xf5) { extra = 3; if (lead == 0xf0) low = 0x90; if (lead == 0xf4) high = 0x8f; }
        else                  return 0;

        // extra >= size means the sequence is cut off by the end of the view, as with a lone C3 as
        // the last byte.
        if (extra >= bytes.size() || byte (1) < low || byte (1) > high)
            return 0;

        // Later continuation bytes need only the 10xxxxxx pattern, checked by masking the top two
        // bits.
        for (std::size_t k = 2; k <= extra; ++k)
            if ((byte (k) & 0xc0) != 0x80)
                return 0;

        return extra + 1;
    }

    // A reading of the text one construct at a time, without recursion.
    class Scanner
    {
    public:
        explicit Scanner (std::string_view textToScan) noexcept : text (textToScan) {}

        // An empty result means the text is refused.
        std::optional<PlainXml::Document> document()
        {
            if (! prolog())
                return {};

            PlainXml::Document result;
            const auto rootStart = position;
            std::size_t childStart = 0;

            // depth counts the elements open around the position. A start tag met at depth 1 is a
            // direct child of the root, recorded from its '<' to the end of its close tag or '/>'.
            for (int depth = 0;;)
            {
                // At an element's start tag, inside depth elements.
                const auto elementStart = position;
                bool empty = false;

                if (! startTag (empty))
                    return {};

                // Trace "<r><a/><b>x</b></r>": r opens (depth 1). a, empty at depth 1, is recorded
                // as "<a/>". b opens to depth 2, and closing it back to 1 records "<b>x</b>". The
                // last close reaches depth 0, and the root spans the whole text.
                if (depth == 1)
                {
                    childStart = elementStart;

                    if (empty)
                        result.children.push_back (text.substr (childStart, position - childStart));
                }

                if (! empty)
                    ++depth;

                // Content and close tags, until the next element starts.
                for (;;)
                {
                    // An empty root such as "<r/>" never raises depth, so it is returned here at
                    // once.
                    if (depth == 0)
                    {
                        result.root = text.substr (rootStart, position - rootStart);
                        return result;
                    }

                    if (! content())
                        return {};

                    // content stopped at a start tag, which the outer loop reads.
                    if (! startsWith ("</"))
                        break;

                    if (! closeTag())
                        return {};

                    // Only a close that returns to depth 1 ends a direct child; deeper closes
                    // record nothing.
                    if (--depth == 1)
                        result.children.push_back (text.substr (childStart, position - childStart));
                }
            }
        }

    private:
        std::string_view text;
        std::size_t position = 0;

        bool atEnd() const noexcept { return position >= text.size(); }
        char peek() const noexcept { return atEnd() ? '\0' : text[position]; }

        bool startsWith (std::string_view prefix) const noexcept
        {
            return text.substr (position, prefix.size()) == prefix;
        }

        bool skipPast (std::string_view prefix) noexcept
        {
            if (! startsWith (prefix))
                return false;

            position += prefix.size();
            return true;
        }

        // Moves past the next occurrence of the terminator.
        bool skipThrough (std::string_view terminator) noexcept
        {
            // Not finding the terminator refuses an unterminated comment, instruction or CDATA
            // section.
            const auto end = text.find (terminator, position);

            if (end == std::string_view::npos)
                return false;

            position = end + terminator.size();
            return true;
        }

        bool skipSpace() noexcept
        {
            const auto start = position;

            while (! atEnd() && isSpace (peek()))
                ++position;

            // Reports whether any space was skipped, which startTag needs in order to require
            // space before each attribute.
            return position > start;
        }

        bool name() noexcept
        {
            const auto start = position;

            while (! atEnd() && isNameCharacter (peek()))
                ++position;

            return position > start;
        }

        // White space, comments and processing instructions (the XML
        // declaration among them) before the element.
        bool prolog() noexcept
        {
            // Any number of these, in any order. "<!DOCTYPE" is none of them, so startTag refuses
            // it because '!' is not a name character.
            for (;;)
            {
                skipSpace();

                if (skipPast ("<!--"))
                {
                    if (! skipThrough ("-->"))
                        return false;
                }
                else if (skipPast ("<?"))
                {
                    if (! skipThrough ("?>"))
                        return false;
                }
                else
                {
                    return true;
                }
            }
        }

        // '&' and what follows: a predefined entity or a character reference.
        bool reference() noexcept
        {
            // position moves even when the reference is refused, but a refusal ends the whole
            // scan.
            const auto length = readReference (text.substr (position + 1)).length;
            position += 1 + length;
            return length > 0;
        }

        // '<' name, attributes, then '>' or, for an element without content, '/>'.
        bool startTag (bool& empty) noexcept
        {
            if (! skipPast ("<") || ! name())
                return false;

            for (;;)
            {
                // An attribute must follow white space, so "<a b='1'c='2'>" is refused, while
                // space before '>' or '/>' is allowed.
                const bool spaced = skipSpace();

                if (skipPast ("/>"))
                {
                    empty = true;
                    return true;
                }

                if (skipPast (">"))
                {
                    empty = false;
                    return true;
                }

                if (! spaced || ! attribute())
                    return false;
            }
        }

        // name = "value" or name = 'value'; a value holds no '<'.
        bool attribute() noexcept
        {
            if (! name())
                return false;

            skipSpace();

            if (! skipPast ("="))
                return false;

            skipSpace();
            const auto quote = peek();

            if (quote != '"' && quote != '\'')
                return false;

            // Inside the value, the other quote character is plain text, '<' is refused, and each
            // '&' must begin a reference that readReference takes.
            for (++position; ! atEnd() && peek() != quote;)
            {
                if (peek() == '<')
                    return false;

                if (peek() != '&')
                    ++position;
                else if (! reference())
                    return false;
            }

            if (atEnd())
                return false;

            ++position;
            return true;
        }

        // '</', a name, optional space, '>'.
        bool closeTag() noexcept
        {
            // name() follows "</" directly, so no space is allowed there, though space before '>'
            // is.
            if (! skipPast ("</") || ! name())
                return false;

            skipSpace();
            return skipPast (">");
        }

        // Text, comments and CDATA sections, up to the next tag: an element's
        // start or a close tag. A processing instruction here is refused.
        bool content() noexcept
        {
            while (! atEnd())
            {
                if (peek() == '&')
                {
                    if (! reference())
                        return false;
                }
                else if (peek() != '<')
                {
                    ++position;
                }
                else if (skipPast ("<!--"))
                {
                    if (! skipThrough ("-->"))
                        return false;
                }
                else if (skipPast ("<![CDATA["))
                {
                    if (! skipThrough ("]]>"))
                        return false;
                }
                else
                {
                    // A '<' that opens no comment or CDATA is accepted only as a close tag or as
                    // '<' followed by a name character. "<?", "<!DOCTYPE" or "< " here fail the
                    // scan.
                    return startsWith ("</") || (text.size() > position + 1 && isNameCharacter (text[position + 1]));
                }
            }

            return false; // the text ends inside an element
        }
    };

    std::size_t endOfName (std::string_view text, std::size_t position) noexcept
    {
        while (position < text.size() && isNameCharacter (text[position]))
            ++position;

        return position;
    }

    std::size_t endOfSpace (std::string_view text, std::size_t position) noexcept
    {
        while (position < text.size() && isSpace (text[position]))
            ++position;

        return position;
    }

    // The attribute at the position, white space before it included, in a
    // start tag that read() took; none at the tag's end. Moves past it.
    std::optional<PlainXml::Attribute> attributeAt (std::string_view text, std::size_t& position) noexcept
    {
        const auto nameStart = endOfSpace (text, position);
        const auto nameEnd = endOfName (text, nameStart);
        // read has already guaranteed the '=' and the quotes, so the + 1 steps over the '=' and
        // quoteAt lands on the opening quote.
        const auto quoteAt = endOfSpace (text, endOfSpace (text, nameEnd) + 1); // past the '='

        // An empty name means the position is at '>', '/>' or the end, which ends the walk.
        if (nameEnd == nameStart || quoteAt >= text.size())
            return {};

        const auto valueEnd = text.find (text[quoteAt], quoteAt + 1);

        if (valueEnd == std::string_view::npos)
            return {};

        // Trace ' id="Kick"' from 0: the name spans 1 to 3, the quote is at 4 and the closing
        // quote at 9, so position becomes 10. The whole attribute keeps its leading space, and the
        // value is returned undecoded.
        const auto start = position;
        position = valueEnd + 1;
        return PlainXml::Attribute { text.substr (start, position - start), text.substr (nameStart, nameEnd - nameStart),
                                     text.substr (quoteAt + 1, valueEnd - quoteAt - 1) };
    }
}

std::optional<PlainXml::Document> PlainXml::read (std::string_view text)
{
    return Scanner (text).document();
}

PlainXml::Element PlainXml::parts (std::string_view element) noexcept
{
    // Starts at 1 to skip the '<' of an element that read recorded.
    const auto tagEnd = endOfName (element, 1);
    auto attributesEnd = tagEnd;

    // Each attribute found moves attributesEnd past it; the walk stops at the first position
    // holding no attribute.
    for (auto position = tagEnd; attributeAt (element, position);)
        attributesEnd = position;

    attributesEnd = endOfSpace (element, attributesEnd);
    // Trace '<X id="a" >y</X>': the name is "X", the attributes are ' id="a"', and the remainder
    // begins at the '>' because the trailing space is skipped.
    return { element.substr (1, tagEnd - 1), element.substr (tagEnd, attributesEnd - tagEnd), element.substr (attributesEnd) };
}

// Each call continues where the previous one stopped, and returns none once the attributes are
// exhausted.
std::optional<PlainXml::Attribute> PlainXml::Attributes::next() noexcept
{
    return attributeAt (text, position);
}

std::optional<PlainXml::Attribute> PlainXml::find (std::string_view attributes, std::string_view name) noexcept
{
    for (Attributes each (attributes);;)
    {
        const auto attribute = each.next();

        // The first attribute with exactly this name wins; read does not refuse repeated names, so
        // a later duplicate is never returned.
        if (! attribute || attribute->name == name)
            return attribute;
    }
}

std::string PlainXml::decode (std::string_view value)
{
    std::string result;
    // Only a starting size: references only shrink when decoded, but each replaced byte grows to
    // the three bytes of U+FFFD.
    result.reserve (value.size());

    for (std::size_t position = 0; position < value.size();)
    {
        if (value[position] == '&')
        {
            // For example, "a&lt;b" becomes "a<b".
            if (const auto reference = readReference (value.substr (position + 1)); reference.length > 0)
            {
                if (reference.character != 0)
                    result += reference.character;
                else
                    appendUtf8 (result, reference.codePoint);

                position += 1 + reference.length;
                continue;
            }
        }

        // An '&' that begins no reference falls through to here and is copied as itself, being a
        // one-byte character.
        if (const auto length = utf8CharacterLength (value.substr (position)); length > 0)
        {
            result.append (value.substr (position, length));
            position += length;
        }
        else
        {
            // Each byte is replaced on its own, so E2 82 cut off at the end yields two U+FFFD.
            appendUtf8 (result, replacementCharacter);
            ++position;
        }
    }

    return result;
}
