/*
 * Rebuilds the saved XML from a layout kept as text: the root's tag and attributes, runs of
 * children no parameter binds to, and each bound child's tag, other attributes and remainder.
 * write interleaves those runs with the bound children, taking each one's id and value from the
 * current tree, then writes the tree's other children as plain self-closing elements. The one-tag
 * constructor gives an empty layout, where every child takes that plain form.
 */
#include "StateLayout.h"

#include <charconv>

namespace
{
    void writeText (juce::OutputStream& out, const std::string& text)
    {
        out.write (text.data(), text.size());
    }
}

StateLayout::StateLayout (const juce::String& tag)
    : rootTag (tag.toStdString()), foreignRuns (1)
{
}

StateLayout::StateLayout (std::string tag, std::string attributes,
                          std::vector<std::string> runs, std::vector<BoundChild> bound)
    : rootTag (std::move (tag)), rootAttributes (std::move (attributes)),
      foreignRuns (std::move (runs)), boundChildren (std::move (bound))
{
    // One run before each bound child and one after the last, so write can index foreignRuns by
    // child and then take back().
    jassert (foreignRuns.size() == boundChildren.size() + 1);
}

juce::String StateLayout::valueText (const juce::var& value)
{
    if (! value.isDouble())
        return value.toString();

    char text[64];
    // General format picks fixed or scientific notation with at most valueDigits significant
    // digits; the text is not terminated, so its length comes from the returned pointer.
    const auto result = std::to_chars (std::begin (text), std::end (text), (double) value,
                                       std::chars_format::general, valueDigits);
    return juce::String (text, (size_t) (result.ptr - text));
}

bool StateLayout::isBound (const juce::String& parameterID) const noexcept
{
    for (const auto& child : boundChildren)
        if (child.parameterID == parameterID)
            return true;

    return false;
}

// Identifiers and values are written as they are: the identifiers are the
// effect's own, and a value is a number (or, measuring a longest form, digits).
void StateLayout::writeChild (const juce::ValueTree& child, const std::string& tag,
                              const std::string& otherAttributes, const std::string& rest, juce::OutputStream& out) const
{
    out << "<";
    writeText (out, tag);
    out << " id=\"" << child.getProperty (idProperty).toString() << "\"";

    // A child without a value, such as one appended only with its id for a missing parameter, gets
    // no value attribute.
    if (const auto* value = child.getPropertyPointer (valueProperty))
        out << " value=\"" << valueText (*value) << "\"";

    writeText (out, otherAttributes);
    writeText (out, rest);
}

void StateLayout::write (const juce::ValueTree& tree, juce::OutputStream& out) const
{
    out << "<";
    writeText (out, rootTag);
    writeText (out, rootAttributes);
    out << ">";

    for (size_t i = 0; i < boundChildren.size(); ++i)
    {
        const auto& bound = boundChildren[i];
        writeText (out, foreignRuns[i]);
        // Only the id and value come from the tree; the tag, the other attributes and the closing
        // text stay as they were read.
        writeChild (tree.getChildWithProperty (idProperty, bound.parameterID), bound.tag, bound.otherAttributes, bound.rest, out);
    }

    writeText (out, foreignRuns.back());

    // Children no restored child named, such as parameters the state lacked, follow in tree order.
    for (const auto& child : tree)
        if (! isBound (child.getProperty (idProperty).toString()))
            writeChild (child, paramType.toString().toStdString(), {}, "/>", out);

    out << "</";
    writeText (out, rootTag);
    out << ">";
}
