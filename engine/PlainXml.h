// PlainXml.h: reads XML in the plain form writers produce, as far as the saved
// state needs it: the root element and its child elements, as spans of the
// text, and the few attribute values the state decodes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace PlainXml
{
    // An element's parts, as spans of the text it was read from.
    struct Element
    {
        std::string_view tag;
        std::string_view attributes; // between the tag and the start tag's end, white space included
        std::string_view rest;       // "/>", or '>', the content and the close tag
    };

    struct Attribute
    {
        std::string_view text;  // the attribute with the white space before it
        std::string_view name;
        std::string_view value; // between the quotes, references as they stand
    };

    struct Document
    {
        std::string_view root;                // the whole root element
        std::vector<std::string_view> children; // the root's child elements, whole, in order
    };

    // The element of a UTF-8 text, after at most an XML declaration, comments,
    // processing instructions and white space, when the text has the form
    // every XML writer produces: named tags, attributes with quoted values,
    // text, comments and CDATA sections inside elements, and references only
    // to the five predefined entities or to characters (by at most the 12
    // decimal or 8 hexadecimal digits other readers take, never to zero).
    // Whatever follows the element is not looked at. Refused, as no writer
    // produces them and other readers mishandle them: document types (their
    // entities expand without limit) and processing instructions inside an
    // element (the framework's reader loops on them for ever). Close tags are
    // not matched against their open tags. Bytes are taken as they are:
    // names, values and text may hold any byte but zero.
    //
    // Nothing recurses per level and nothing is decoded: the time is linear
    // in the text, whatever its depth and names.
    std::optional<Document> read (std::string_view text);

    // The parts of an element that read() gave.
    Element parts (std::string_view element) noexcept;

    // The attributes of an element's attributes span, one at a time.
    class Attributes
    {
    public:
        explicit Attributes (std::string_view span) noexcept : text (span) {}

        std::optional<Attribute> next() noexcept;

    private:
        std::string_view text;
        std::size_t position = 0;
    };

    // The first attribute of that name in an attributes span.
    std::optional<Attribute> find (std::string_view attributes, std::string_view name) noexcept;

    // An attribute's value with each reference replaced by what it stands
    // for, in UTF-8. A reference to no character a string holds (beyond
    // U+10FFFF, or a surrogate) and each byte that is not part of well-formed
    // UTF-8 become U+FFFD, so the result is always well-formed.
    std::string decode (std::string_view value);
}
