// The saved state: the parameter-state tree as one line of XML behind an
// 8-byte header (magic number, text length), followed by a zero byte.

#include "PlainXml.h"
#include "PluginProcessor.h"
#include "StateLayout.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace
{
    constexpr juce::uint32 stateMagic = 0x21324356;
    constexpr int headerSize = 8;
    constexpr int terminatorSize = 1;

    // A state is far shorter (ours: about 600 bytes); the reader reads in time
    // and memory linear in the text, and this bounds both. A previous release
    // read texts of up to 64 KB and saved them with its parameters' values
    // bound in; the limit leaves room for what binding adds (a child per
    // parameter at its longest: under 500 bytes for ours), so that every such
    // state reads. The same bound holds for what the writer would save from a
    // state the reader accepts, so that whatever the effect saves, it reads back.
    constexpr size_t previousReleaseTextBytes = 64 * 1024;
    constexpr size_t bindingRoomBytes = 1024;
    constexpr size_t maxTextBytes = previousReleaseTextBytes + bindingRoomBytes;

    const auto& paramType = StateLayout::paramType;
    const auto& idProperty = StateLayout::idProperty;
    const auto& valueProperty = StateLayout::valueProperty;

    // An output stream that only counts the bytes written to it.
    class ByteCounter final : public juce::OutputStream
    {
    public:
        void flush() override {}
        bool setPosition (juce::int64) override { return false; }
        juce::int64 getPosition() override { return written; }

        bool write (const void*, size_t numBytes) override
        {
            written += (juce::int64) numBytes;
            return true;
        }

    private:
        juce::int64 written = 0;
    };

    // Written, a double takes at most a sign, the digits, a point and a
    // three-digit exponent ("-1.2345678901234567890e-308").
    constexpr int longestValueLength = 1 + StateLayout::valueDigits + 1 + 5;

    // The longest text the writer gives any value the parameter can take. A
    // parameter snaps to its range's steps: with whole steps between whole
    // ends (all of ours), no value is written longer than one of the ends.
    int longestValueText (const juce::NormalisableRange<float>& range)
    {
        const auto whole = [] (float value) { return value == std::round (value); };

        if (range.interval != 1.0f || ! whole (range.start) || ! whole (range.end))
            return longestValueLength;

        return juce::jmax (StateLayout::valueText ((double) range.start).length(),
                           StateLayout::valueText ((double) range.end).length());
    }

    juce::uint32 readLittleEndian (const juce::uint8* bytes) noexcept
    {
        return juce::ByteOrder::littleEndianInt (bytes);
    }

    // The text of a block: at most the stored length, never beyond the data,
    // ending early at a zero byte.
    std::string_view readText (const juce::uint8* bytes, int available, juce::int32 storedLength) noexcept
    {
        const std::string_view text { reinterpret_cast<const char*> (bytes), (size_t) juce::jmin (available, (int) storedLength) };
        return text.substr (0, text.find ('\0'));
    }

    juce::String decoded (std::string_view value)
    {
        const auto text = PlainXml::decode (value);
        return juce::String::fromUTF8 (text.data(), (int) text.size());
    }

    // The value a parameter takes from a bound child's text, read as the
    // framework reads a number: a value beyond the range (infinity and numbers
    // too large for a double among them) takes its nearest end; one that is
    // not a number, the default.
    double boundValue (std::string_view text, const juce::RangedAudioParameter& parameter)
    {
        const auto value = decoded (text).getDoubleValue();
        const auto& range = parameter.getNormalisableRange();

        if (std::isnan (value))
            return parameter.convertFrom0to1 (parameter.getDefaultValue());

        return juce::jlimit ((double) range.start, (double) range.end, value);
    }

    // A restored state split in two: the tree the parameters bind to, with
    // only their children, their "id" and their "value", and the layout that
    // keeps the rest as text.
    struct SplitState
    {
        juce::ValueTree tree;
        StateLayout layout;
    };

    // The children the parameters bind to, as the framework binds them: each
    // parameter to the last child, of any type, whose first "id" names it.
    std::vector<std::optional<size_t>> boundChildIndices (const PlainXml::Document& document,
                                                          const std::vector<std::string>& parameterIDs)
    {
        std::vector<std::optional<size_t>> bound (parameterIDs.size());

        for (size_t child = 0; child < document.children.size(); ++child)
            if (const auto id = PlainXml::find (PlainXml::parts (document.children[child]).attributes, "id"))
            {
                const auto named = std::find (parameterIDs.begin(), parameterIDs.end(), PlainXml::decode (id->value));

                if (named != parameterIDs.end())
                    bound[(size_t) (named - parameterIDs.begin())] = child;
            }

        return bound;
    }

    // A child a parameter binds to, split: its "id" and first "value" (into
    // the range) for the tree, the rest for the layout. Later duplicates of
    // the two are dropped: the first ones count, and the writer writes them.
    std::pair<juce::ValueTree, StateLayout::BoundChild> splitBoundChild (std::string_view text, const juce::String& id,
                                                                         const juce::RangedAudioParameter& parameter)
    {
        const auto element = PlainXml::parts (text);
        juce::ValueTree child { paramType, { { idProperty, id } } };
        std::string otherAttributes;

        for (PlainXml::Attributes attributes (element.attributes); const auto attribute = attributes.next();)
        {
            if (attribute->name == "value" && ! child.hasProperty (valueProperty))
                child.setProperty (valueProperty, boundValue (attribute->value, parameter), nullptr);
            else if (attribute->name != "id" && attribute->name != "value")
                otherAttributes.append (attribute->text);
        }

        return { child, { id, std::string (element.tag), std::move (otherAttributes), std::string (element.rest) } };
    }

    SplitState split (const PlainXml::Document& document, const juce::String& stateTypeName,
                      const juce::AudioProcessorValueTreeState& parameters, const std::vector<std::string>& parameterIDs)
    {
        const auto bound = boundChildIndices (document, parameterIDs);
        const auto root = PlainXml::parts (document.root);

        juce::ValueTree tree { juce::Identifier (stateTypeName) };
        std::vector<std::string> foreignRuns (1);
        std::vector<StateLayout::BoundChild> boundChildren;

        for (size_t child = 0; child < document.children.size(); ++child)
        {
            const auto parameter = (size_t) (std::find (bound.begin(), bound.end(), std::optional<size_t> { child }) - bound.begin());

            if (parameter == bound.size())
            {
                foreignRuns.back().append (document.children[child]);
                continue;
            }

            const juce::String id (parameterIDs[parameter]);
            auto [treeChild, layoutChild] = splitBoundChild (document.children[child], id, *parameters.getParameter (id));
            tree.appendChild (treeChild, nullptr);
            boundChildren.push_back (std::move (layoutChild));
            foreignRuns.emplace_back();
        }

        // A child with only the "id" of each parameter the state lacks, as
        // binding would append them (the framework's parameters are sorted by
        // identifier). Made here, binding finds a child for every parameter
        // and does not allocate once the tree is in place, where running out
        // of memory would leave a parameter without one.
        std::vector<std::string> missing;

        for (size_t parameter = 0; parameter < bound.size(); ++parameter)
            if (! bound[parameter])
                missing.push_back (parameterIDs[parameter]);

        std::sort (missing.begin(), missing.end());

        for (const auto& id : missing)
            tree.appendChild ({ paramType, { { idProperty, juce::String (id) } } }, nullptr);

        return { tree, StateLayout (std::string (root.tag), std::string (root.attributes),
                                    std::move (foreignRuns), std::move (boundChildren)) };
    }

    // The length of the state the writer could save once the parameters are
    // bound: every parameter's child with a value as long as any the
    // parameter can take, or as the value the state gave it if that is
    // longer. Binding leaves such a value in the tree as it is when it snaps
    // to where the parameter already is: one between the steps is then saved
    // with all its digits.
    size_t longestSavedLength (const SplitState& state, const juce::String& stateTypeName,
                               const std::vector<std::string>& parameterIDs, const std::vector<int>& longestValues)
    {
        juce::ValueTree longest { juce::Identifier (stateTypeName) };

        for (size_t index = 0; index < parameterIDs.size(); ++index)
        {
            const juce::String id (parameterIDs[index]);
            const auto restored = state.tree.getChildWithProperty (idProperty, id)[valueProperty];
            const auto length = juce::jmax (longestValues[index], restored.isVoid() ? 0 : StateLayout::valueText (restored).length());
            longest.appendChild ({ paramType, { { idProperty, id }, { valueProperty, juce::String::repeatedString ("0", length) } } },
                                 nullptr);
        }

        ByteCounter counter;
        state.layout.write (longest, counter);
        return (size_t) counter.getPosition();
    }
}

juce::ValueTree TemplateEffectAudioProcessor::createStateTree() const
{
    // The children exist, in host order, before the parameters bind to them:
    // that is the order in which the saved state lists them.
    juce::ValueTree tree { juce::Identifier (stateTypeName) };

    for (const auto* description : parameterDescriptions())
        tree.appendChild (juce::ValueTree { paramType, { { idProperty, description->paramID } } }, nullptr);

    return tree;
}

void TemplateEffectAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::ValueTree tree;
    std::shared_ptr<const StateLayout> layout;
    {
        // copyState first writes every pending parameter value into the tree, so a
        // host that saves without a running message loop still gets the latest values.
        const juce::ScopedLock lock (restoredStateLock);
        tree = parameterManager.valueTreeState.copyState();
        layout = restoredLayout;
    }

    if (! tree.isValid())
        return;

    {
        juce::MemoryOutputStream out (destData, false);
        out.writeInt ((int) stateMagic);
        out.writeInt (0); // the text length, patched below
        layout->write (tree, out);
        out.writeByte (0);
    }

    const auto textLength = juce::ByteOrder::swapIfBigEndian ((juce::uint32) (destData.getSize() - headerSize - terminatorSize));
    std::memcpy (static_cast<char*> (destData.getData()) + 4, &textLength, sizeof (textLength));
}

void TemplateEffectAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto* bytes = static_cast<const juce::uint8*> (data);

    if (bytes == nullptr || sizeInBytes < headerSize + terminatorSize)
        return;

    if (readLittleEndian (bytes) != stateMagic)
        return;

    const auto storedLength = (juce::int32) readLittleEndian (bytes + 4);

    if (storedLength <= 0)
        return;

    const auto text = readText (bytes + headerSize, sizeInBytes - headerSize, storedLength);

    if (text.size() > maxTextBytes)
        return;

    const auto document = PlainXml::read (text);

    if (! document || ! decoded (PlainXml::parts (document->root).tag).equalsIgnoreCase (stateTypeName))
        return;

    std::vector<std::string> parameterIDs;
    std::vector<int> longestValues;

    for (const auto* description : parameterDescriptions())
    {
        parameterIDs.push_back (description->paramID.toStdString());
        longestValues.push_back (longestValueText (description->range));
    }

    auto state = split (*document, stateTypeName, parameterManager.valueTreeState, parameterIDs);

    // A state whose saved text could outgrow what the reader reads (its
    // parameters bound) would be saved as a block that is then refused: it is
    // refused now instead, as a text too long to read is.
    if (longestSavedLength (state, stateTypeName, parameterIDs, longestValues) > maxTextBytes)
        return;

    // The tree and its layout are replaced as one. The framework can run out
    // of memory while it binds the parameters, once the tree is in place or
    // just before: the layout then goes with whichever tree it left.
    auto layout = std::make_shared<const StateLayout> (std::move (state.layout));
    const juce::ScopedLock lock (restoredStateLock);
    std::swap (restoredLayout, layout);

    try
    {
        parameterManager.valueTreeState.replaceState (state.tree);
    }
    catch (...)
    {
        if (parameterManager.valueTreeState.state != state.tree)
            std::swap (restoredLayout, layout);

        throw;
    }
}
