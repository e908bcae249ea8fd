// StateLayout.h: the text of a saved state around the parameters' values.
#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <string>
#include <vector>

// What a restored state carried besides the parameters' values, kept as the
// text it came in and written back around them: the root's tag and
// attributes, the children no parameter binds to, and of each child a
// parameter binds to, its tag, its other attributes and its content. None of
// it becomes a juce::Identifier: the framework keeps every identifier's name
// in one process-wide sorted pool (for 30 s, and while anything holds it),
// so foreign names kept there would make every later restore slower.
class StateLayout
{
public:
    // A child of the root that a parameter binds to.
    struct BoundChild
    {
        juce::String parameterID;
        std::string tag;
        std::string otherAttributes; // each with the white space before it
        std::string rest;            // "/>", or '>', the content and the close tag
    };

    // The tree handed to the framework: a "PARAM" child per parameter, with
    // its "id" and its "value".
    static inline const juce::Identifier paramType { "PARAM" }, idProperty { "id" }, valueProperty { "value" };

    // The layout of the effect's own state: the root tag alone.
    explicit StateLayout (const juce::String& rootTag);

    // The children of a restored root in their order: a run of foreign text
    // before each bound child and one after the last.
    StateLayout (std::string rootTag, std::string rootAttributes,
                 std::vector<std::string> foreignRuns, std::vector<BoundChild> boundChildren);

    // The state on one line: the root, its foreign runs and bound children in
    // their order, each bound child with the "id" and the "value" of the
    // tree's child for its parameter, then the tree's children that no bound
    // child stands for (those binding appended), as "PARAM" elements.
    void write (const juce::ValueTree& tree, juce::OutputStream& out) const;

    // A value as the writer writes it: a double with valueDigits significant
    // digits in general notation, independent of the C locale ("1", "100", "0.5").
    static juce::String valueText (const juce::var& value);
    static constexpr int valueDigits = 20;

private:
    void writeChild (const juce::ValueTree& child, const std::string& tag,
                     const std::string& otherAttributes, const std::string& rest, juce::OutputStream& out) const;
    bool isBound (const juce::String& parameterID) const noexcept;

    std::string rootTag, rootAttributes;
    std::vector<std::string> foreignRuns;
    std::vector<BoundChild> boundChildren;
};
