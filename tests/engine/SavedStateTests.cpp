#include <gtest/gtest.h>

#include "support/AllocationCounter.h"
#include "support/WrapperDriver.h"

#include <atomic>
#include <cstring>
#include <functional>
#include <new>
#include <thread>
#include <utility>
#include <vector>

namespace
{
    using testsupport::WrapperDriver;

    // The longest text the reader reads: the 64 KB a previous release read,
    // and room for the values binding the parameters adds.
    constexpr size_t longestRead = 64 * 1024 + 1024;

    constexpr const char* freshXml =
        "<VANTO_GROUNDWORK_COMPLETE_1>"
        "<PARAM id=\"powerId\" value=\"1\"/>"
        "<PARAM id=\"graphModeId\" value=\"1\"/>"
        "<PARAM id=\"Kick_HarmonicsId\" value=\"0\"/>"
        "<PARAM id=\"Kick_PressureId\" value=\"0\"/>"
        "<PARAM id=\"Kick_SubId\" value=\"0\"/>"
        "<PARAM id=\"Kick_SubFreqId\" value=\"0\"/>"
        "<PARAM id=\"Kick_AirId\" value=\"0\"/>"
        "<PARAM id=\"Kick_MidsId\" value=\"100\"/>"
        "<PARAM id=\"Kick_TransId\" value=\"0\"/>"
        "<PARAM id=\"Kick_CompressionId\" value=\"0\"/>"
        "<PARAM id=\"Kick_WidthId\" value=\"100\"/>"
        "</VANTO_GROUNDWORK_COMPLETE_1>";

    // A block as the writer lays it out: magic, text length, text, zero byte.
    juce::MemoryBlock block (const juce::String& xml, bool withTerminator = true)
    {
        juce::MemoryOutputStream out;
        out.writeInt (0x21324356);
        out.writeInt ((int) xml.getNumBytesAsUTF8());
        out.write (xml.toRawUTF8(), xml.getNumBytesAsUTF8());

        if (withTerminator)
            out.writeByte (0);

        return out.getMemoryBlock();
    }

    juce::String xmlOf (const juce::MemoryBlock& chunk)
    {
        return juce::String::fromUTF8 (static_cast<const char*> (chunk.getData()) + 8, (int) chunk.getSize() - 9);
    }

    juce::String stateWith (const juce::String& children, const juce::String& tag = "VANTO_GROUNDWORK_COMPLETE_1")
    {
        return "<" + tag + ">" + children + "</" + tag + ">";
    }

    float value (WrapperDriver& host, const char* id)
    {
        return host.processor().parameterManager.getParameterValue (id);
    }

    // Every parameter of one instance holds the value it holds in the other.
    void expectSameValues (WrapperDriver& expected, WrapperDriver& actual)
    {
        for (auto* parameter : expected.processor().getParameters())
        {
            const auto id = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter)->paramID;
            EXPECT_EQ (value (actual, id.toRawUTF8()), value (expected, id.toRawUTF8())) << id;
        }
    }

    // The longest length at which a state restores, given one at which it
    // restores and a longer one at which it does not.
    template <typename RestoresAtLength>
    int longestRestored (int restored, int refused, RestoresAtLength&& restoresAt)
    {
        EXPECT_TRUE (restoresAt (restored));
        EXPECT_FALSE (restoresAt (refused));

        while (refused - restored > 1)
        {
            const auto middle = restored + (refused - restored) / 2;
            (restoresAt (middle) ? restored : refused) = middle;
        }

        return restored;
    }

    void setEveryParameterAwayFromItsDefault (WrapperDriver& host)
    {
        auto& manager = host.processor().parameterManager;
        manager.setParameterValue ("powerId", 0.0f);
        manager.setParameterValue ("graphModeId", 3.0f);
        manager.setParameterValue ("Kick_HarmonicsId", 11.0f);
        manager.setParameterValue ("Kick_PressureId", 22.0f);
        manager.setParameterValue ("Kick_SubId", 33.0f);
        manager.setParameterValue ("Kick_SubFreqId", 7.0f);
        manager.setParameterValue ("Kick_AirId", 44.0f);
        manager.setParameterValue ("Kick_MidsId", 155.0f);
        manager.setParameterValue ("Kick_TransId", 66.0f);
        manager.setParameterValue ("Kick_CompressionId", 77.0f);
        manager.setParameterValue ("Kick_WidthId", 188.0f);
    }

    TEST (SavedState, FreshProcessorWritesTheExactBlock)
    {
        WrapperDriver host;
        const auto chunk = host.getState();
        const auto* bytes = static_cast<const juce::uint8*> (chunk.getData());
        const auto xmlLength = std::strlen (freshXml);

        ASSERT_EQ (chunk.getSize(), xmlLength + 9);
        EXPECT_EQ (std::memcmp (bytes, "VC2!", 4), 0);
        EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) xmlLength);
        EXPECT_EQ (xmlOf (chunk), freshXml);
        EXPECT_EQ (bytes[chunk.getSize() - 1], 0);
    }

    // No message loop runs here, so the framework's timer never copies the
    // values into the tree: the writer must take the latest values itself.
    TEST (SavedState, RoundTripRestoresEveryValueWithoutAMessageLoop)
    {
        WrapperDriver saving, restoring;
        setEveryParameterAwayFromItsDefault (saving);
        const auto chunk = saving.getState();

        EXPECT_TRUE (xmlOf (chunk).contains ("<PARAM id=\"Kick_MidsId\" value=\"155\"/>"));

        restoring.setState (chunk);

        expectSameValues (saving, restoring);

        EXPECT_EQ (restoring.getState(), chunk);
    }

    // What a plug-in saving through the framework's stock path writes: an XML
    // declaration first, the parameters ordered by identifier, whole values
    // written as "155.0".
    TEST (SavedState, ABlockFromTheFrameworksStockWriterRestoresEveryValue)
    {
        WrapperDriver saving, restoring;
        setEveryParameterAwayFromItsDefault (saving);

        juce::StringArray ids;
        for (auto* parameter : saving.processor().getParameters())
            ids.add (dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter)->paramID);
        ids.sort (false);

        // Characters the writer escapes as references ("&#233;&#9;&#128512;").
        juce::ValueTree tree ("VANTO_GROUNDWORK_COMPLETE_1");
        tree.setProperty ("note", juce::String (juce::CharPointer_UTF8 ("caf\xc3\xa9\t\xf0\x9f\x98\x80")), nullptr);
        for (const auto& id : ids)
            tree.appendChild ({ "PARAM", { { "id", id }, { "value", (double) value (saving, id.toRawUTF8()) } } }, nullptr);

        juce::MemoryBlock chunk;
        juce::AudioProcessor::copyXmlToBinary (*tree.createXml(), chunk);
        ASSERT_TRUE (xmlOf (chunk).startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <VANTO_GROUNDWORK_COMPLETE_1"
                                               " note=\"caf&#233;&#9;&#128512;\"><PARAM id=\"Kick_AirId\" value=\"44.0\"/>"))
            << xmlOf (chunk);

        restoring.setState (chunk);

        for (const auto& id : ids)
            EXPECT_EQ (value (restoring, id.toRawUTF8()), value (saving, id.toRawUTF8())) << id;
        EXPECT_TRUE (xmlOf (restoring.getState()).startsWith ("<VANTO_GROUNDWORK_COMPLETE_1 note=\"caf&#233;&#9;&#128512;\">"));
    }

    TEST (SavedState, MalformedBlocksAreIgnored)
    {
        WrapperDriver host;
        host.processor().parameterManager.setParameterValue ("Kick_SubId", 12.0f);
        const auto before = host.getState();

        const auto valid = block (stateWith ("<PARAM id=\"Kick_SubId\" value=\"90\"/>"));
        const auto* validBytes = static_cast<const char*> (valid.getData());

        auto swappedMagic = valid;
        std::memcpy (swappedMagic.getData(), "!2CV", 4);

        auto zeroLength = valid;
        std::memset (static_cast<char*> (zeroLength.getData()) + 4, 0, 4);

        auto topBitLength = valid;
        static_cast<juce::uint8*> (topBitLength.getData())[7] |= 0x80;

        const juce::MemoryBlock eightBytes (validBytes, 8);

        auto textStartsWithZero = valid;
        static_cast<char*> (textStartsWithZero.getData())[8] = 0;

        const juce::MemoryBlock cases[] = {
            eightBytes,
            swappedMagic,
            zeroLength,
            topBitLength,
            block ("<VANTO_GROUNDWORK_COMPLETE_1><PARAM id=\"Kick_SubId\" value=\"90\"/>"),
            block (stateWith ("<PARAM id=\"Kick_SubId\" value=\"90\"/>", "SOME_OTHER_STATE")),
            block (""),
            textStartsWithZero,
            // A document type could define entities; one that names itself would
            // recurse without end while the text is parsed.
            block ("<!DOCTYPE VANTO_GROUNDWORK_COMPLETE_1 [<!ENTITY x \"a&x;\">]>"
                   + stateWith ("<PARAM id=\"Kick_SubId\" value=\"90\" note=\"&x;\"/>")),
        };

        for (const auto& chunk : cases)
        {
            SCOPED_TRACE (&chunk - cases);
            host.setState (chunk);
            EXPECT_EQ (value (host, "Kick_SubId"), 12.0f);
        }

        host.setState (nullptr, 0);
        EXPECT_EQ (host.getState(), before);
    }

    // Hosts may restore chunks on threads with small stacks (512 KB on macOS).
    // Nothing recurses once per level of the text: foreign children nested as
    // deep as a text the reader takes can hold restore there, as those nested
    // 65 deep did in a previous release.
    TEST (SavedState, DeeplyNestedForeignChildrenRestoreOnAHostThreadsStack)
    {
        const auto nestedBeside = [] (int levels) {
            return block (stateWith ("<PARAM id=\"Kick_SubId\" value=\"90\"/>"
                                     + juce::String::repeatedString ("<a>", levels)
                                     + juce::String::repeatedString ("</a>", levels)));
        };
        const auto deepest = (int) (longestRead - stateWith ("<PARAM id=\"Kick_SubId\" value=\"90\"/>").length()) / 7 - 100;

        for (const auto levels : { 64, 65, deepest })
        {
            SCOPED_TRACE (levels);
            WrapperDriver host;
            const auto chunk = nestedBeside (levels);

            struct ChunkThread : juce::Thread
            {
                ChunkThread (WrapperDriver& h, const juce::MemoryBlock& c) : juce::Thread ("chunk", 512 * 1024), host (h), data (c) {}
                void run() override { host.setState (data); }
                WrapperDriver& host;
                const juce::MemoryBlock& data;
            } restoring (host, chunk);

            ASSERT_TRUE (restoring.startThread());
            ASSERT_TRUE (restoring.waitForThreadToExit (-1));
            EXPECT_EQ (value (host, "Kick_SubId"), 90.0f);
            EXPECT_TRUE (xmlOf (host.getState()).contains (juce::String::repeatedString ("<a>", levels) + "</a>"));
        }
    }

    // The XML reader slows with the square of the distinct names in a text;
    // texts longer than any state are not read. (The padding is a comment,
    // which the state does not keep, so only the text's own length counts.)
    TEST (SavedState, TextsFarLongerThanAStateAreIgnored)
    {
        const auto ofLength = [] (size_t bytes) {
            const auto head = stateWith ("<PARAM id=\"Kick_SubId\" value=\"90\"/><!---->");
            return block (head.replace ("<!---->", "<!--" + juce::String::repeatedString ("x", (int) (bytes - head.getNumBytesAsUTF8())) + "-->"));
        };

        for (const auto& [bytes, restored] : { std::pair { longestRead, true }, std::pair { longestRead + 1, false } })
        {
            SCOPED_TRACE (bytes);
            WrapperDriver host;
            host.setState (ofLength (bytes));
            EXPECT_EQ (value (host, "Kick_SubId"), restored ? 90.0f : 0.0f);
        }
    }

    // Characters the writer escapes, in runs as long as the reader takes: a
    // state is restored only when what the effect would then save, escaped
    // and with its parameters bound, is text the reader takes again. Restored,
    // saved and restored elsewhere, the longest such state keeps every value;
    // one character more leaves every value as it was. Both with every
    // parameter named, and with none, which binding then appends.
    TEST (SavedState, StatesWithLongRunsOfEscapedCharactersAreRestoredOnlyWhenTheirSavedFormIsReadBack)
    {
        struct Run
        {
            const char* name;
            const char* written; // as the restored text holds it
            const char* text;    // as the attribute holds it
            char quote;          // around the attribute that holds the run
        };
        constexpr auto controls = "\x01\x02\x03\x04\x05\x06\x07\x08\x0b\x0c\x0e\x0f\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1a\x1b\x1c\x1d\x1e\x1f";
        const Run runs[] = {
            { "quote", "\"", "\"", '\'' },
            { "apostrophe", "'", "'", '"' },
            { "ampersand", "&amp;", "&", '"' },
            { "less-than", "&lt;", "<", '"' },
            { "greater-than", ">", ">", '"' },
            { "tab", "\t", "\t", '"' },
            { "control characters", controls, controls, '"' },
            { "2-byte UTF-8", "\xc3\xa9", "\xc3\xa9", '"' },
            { "3-byte UTF-8", "\xe2\x82\xac", "\xe2\x82\xac", '"' },
            { "4-byte UTF-8", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80", '"' },
        };
        const juce::String everyParameter ("<PARAM id=\"powerId\" value=\"1\"/>"
                                           "<PARAM id=\"graphModeId\" value=\"2\"/>"
                                           "<PARAM id=\"Kick_HarmonicsId\" value=\"12\"/>"
                                           "<PARAM id=\"Kick_PressureId\" value=\"23\"/>"
                                           "<PARAM id=\"Kick_SubId\" value=\"34\"/>"
                                           "<PARAM id=\"Kick_SubFreqId\" value=\"5\"/>"
                                           "<PARAM id=\"Kick_AirId\" value=\"45\"/>"
                                           "<PARAM id=\"Kick_MidsId\" value=\"56\"/>"
                                           "<PARAM id=\"Kick_TransId\" value=\"67\"/>"
                                           "<PARAM id=\"Kick_CompressionId\" value=\"78\"/>"
                                           "<PARAM id=\"Kick_WidthId\" value=\"150\"/>");

        for (const auto& run : runs)
            for (const auto& children : { everyParameter, juce::String() })
            {
                SCOPED_TRACE (juce::String (run.name) + (children.isEmpty() ? ", no parameter" : ", every parameter"));
                const auto written = juce::String::fromUTF8 (run.written);
                const auto withRun = [&] (int length) {
                    const auto quote = juce::String::charToString (run.quote);
                    return block ("<VANTO_GROUNDWORK_COMPLETE_1 note=" + quote + juce::String::repeatedString (written, length) + quote
                                  + ">" + children + "</VANTO_GROUNDWORK_COMPLETE_1>");
                };
                // Restored over values away from both the state's and the defaults.
                const auto restores = [&] (const juce::MemoryBlock& chunk) {
                    WrapperDriver host;
                    setEveryParameterAwayFromItsDefault (host);
                    host.setState (chunk);
                    return value (host, "Kick_WidthId") != 188.0f;
                };

                // The longest run restored, between one character and a text the reader does not take.
                const auto longest = longestRestored (1, (int) (longestRead / written.getNumBytesAsUTF8()) + 1,
                                                      [&] (int length) { return restores (withRun (length)); });

                {
                    WrapperDriver host;
                    setEveryParameterAwayFromItsDefault (host);
                    const auto before = host.getState();
                    host.setState (withRun (longest + 1));
                    EXPECT_EQ (host.getState(), before) << "one more restored";
                }

                WrapperDriver first, second;
                first.setState (withRun (longest));
                const auto saved = first.getState();
                EXPECT_LE (saved.getSize() - 9, longestRead);
                setEveryParameterAwayFromItsDefault (second);
                second.setState (saved);
                expectSameValues (first, second);
                EXPECT_EQ (value (second, "Kick_WidthId"), children.isEmpty() ? 100.0f : 150.0f);
                const auto savedXml = juce::XmlDocument::parse (xmlOf (saved));
                ASSERT_NE (savedXml, nullptr);
                EXPECT_EQ (savedXml->getStringAttribute ("note"), juce::String::repeatedString (juce::String::fromUTF8 (run.text), longest))
                    << "the run was not kept";
                first.setState (saved);
                EXPECT_EQ (first.getState(), saved);
            }
    }

    // A state that the reader takes but whose saved form it would not: a
    // text as long as the reader reads, naming no parameter, to which binding
    // adds a child for each of the eleven. It is refused, as a text too long
    // to read is, rather than restored and then lost at the next save; the
    // same text shorter by the room binding takes restores.
    TEST (SavedState, AStateWhoseSavedFormWouldNotBeReadIsIgnored)
    {
        const auto withNoteOfLength = [] (size_t bytes) {
            const juce::String open ("<VANTO_GROUNDWORK_COMPLETE_1 note=\""), close ("\"></VANTO_GROUNDWORK_COMPLETE_1>");
            return block (open + juce::String::repeatedString ("x", (int) bytes - open.length() - close.length()) + close);
        };

        for (const auto& [bytes, restored] : { std::pair { longestRead, false }, std::pair { longestRead - 1024, true } })
        {
            SCOPED_TRACE (bytes);
            WrapperDriver host;
            setEveryParameterAwayFromItsDefault (host);
            const auto before = host.getState();
            const auto chunk = withNoteOfLength (bytes);
            ASSERT_EQ (chunk.getSize(), bytes + 9);

            host.setState (chunk);

            if (restored)
                EXPECT_EQ (value (host, "Kick_WidthId"), 100.0f);
            else
                EXPECT_EQ (host.getState(), before);
        }
    }

    // A value between a parameter's steps that snaps to where the parameter
    // already is leaves the parameter where it is and stays in the state as
    // read, and every one of its digits is saved. A state is restored only
    // when that saved form, too, is text the reader takes: the longest one
    // restored, saved and restored elsewhere, keeps every value.
    TEST (SavedState, ValuesBetweenStepsCountTowardsTheSavedFormsLength)
    {
        // Each snaps to the parameter's default; most are saved with 20 digits.
        const juce::String offSteps ("<PARAM id=\"powerId\" value=\"1.0000001\"/>"
                                     "<PARAM id=\"graphModeId\" value=\"1.0000001\"/>"
                                     "<PARAM id=\"Kick_HarmonicsId\" value=\"1e-300\"/>"
                                     "<PARAM id=\"Kick_PressureId\" value=\"1e-300\"/>"
                                     "<PARAM id=\"Kick_SubId\" value=\"1e-300\"/>"
                                     "<PARAM id=\"Kick_SubFreqId\" value=\"1e-300\"/>"
                                     "<PARAM id=\"Kick_AirId\" value=\"1e-300\"/>"
                                     "<PARAM id=\"Kick_MidsId\" value=\"100.0000001\"/>"
                                     "<PARAM id=\"Kick_TransId\" value=\"1e-300\"/>"
                                     "<PARAM id=\"Kick_CompressionId\" value=\"1e-300\"/>"
                                     "<PARAM id=\"Kick_WidthId\" value=\"100.0000001\"/>");
        const auto withNote = [&] (int length) {
            return block ("<VANTO_GROUNDWORK_COMPLETE_1 note=\"" + juce::String::repeatedString ("x", length) + "\">"
                          + offSteps + "</VANTO_GROUNDWORK_COMPLETE_1>");
        };
        const auto restores = [&] (const juce::MemoryBlock& chunk) {
            WrapperDriver host;
            host.processor().parameterManager.setParameterValue ("Kick_SubId", 50.0f);
            host.setState (chunk);
            return value (host, "Kick_SubId") == 0.0f;
        };

        const auto longest = longestRestored (1, (int) longestRead, [&] (int length) { return restores (withNote (length)); });

        WrapperDriver first, second;
        first.setState (withNote (longest));
        const auto saved = first.getState();
        EXPECT_TRUE (xmlOf (saved).contains ("<PARAM id=\"Kick_SubId\" value=\"1.0000000000000000251e-300\"/>"))
            << "the value was not kept as read";
        EXPECT_LE (saved.getSize() - 9, longestRead);
        setEveryParameterAwayFromItsDefault (second);
        second.setState (saved);
        expectSameValues (first, second);
    }

    // What writers produce binds as the framework's own reading binds it (its
    // XML reader, a value tree from the element, the tree replaced): the same
    // child for each parameter, the same number from each value's text.
    TEST (SavedState, BindingAgreesWithTheFrameworksOwnReading)
    {
        const auto frameworkRestore = [] (WrapperDriver& host, const juce::MemoryBlock& chunk) {
            const auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
            if (xml != nullptr && xml->getTagName().equalsIgnoreCase (host.processor().stateTypeName))
                host.processor().parameterManager.valueTreeState.replaceState (juce::ValueTree::fromXml (*xml));
        };

        juce::StringArray children;
        for (const auto* value : { "  12", "\t12", "&#32;12", "&#10;12", "1e2", "1E1", "1e+1", "0x10", "+5", "-0", ".5", "5.",
                                   "1.e1", "0012", "12abc", "12 34", "1,5", "--5", "5e", "e5", "", "abc", "&#x31;2", "1&#x2e;5",
                                   "50.5", "49.5", "1e-400", "99.99999999" })
            children.add ("<PARAM id=\"Kick_SubId\" value=\"" + juce::String (value) + "\"/>");

        children.addArray ({
            "<PARAM id=\"kick_subid\" value=\"5\"/>", "<PARAM id=\"Kick_SubId \" value=\"5\"/>",
            "<PARAM id=\"&#75;ick_Sub&#x49;d\" value='5'/>", "<PARAM\n id = 'Kick_SubId'\tvalue\r\n=\"5\" />",
            "<PARAM id=\"Kick_SubId\" id=\"Kick_AirId\" value=\"5\"/>", "<PARAM id=\"x\" id=\"Kick_AirId\" value=\"5\"/>",
            "<PARAM id=\"Kick_SubId\" value=\"5\" value=\"6\"/>", "<PARAM value=\"5\" id=\"Kick_SubId\"/>",
            "<FOO id=\"Kick_SubId\" value=\"5\"/>", "<ns:PARAM xmlns:ns=\"u\" id=\"Kick_SubId\" value=\"5\"/>",
            "<PARAM ns:id=\"Kick_SubId\" value=\"5\"/>", "<PARAM ID=\"Kick_SubId\" value=\"5\"/>", "<PARAM id=\"Kick_SubId\" VALUE=\"5\"/>",
            "<PARAM id=\"Kick_SubId\" base64:value=\"AAAA\"/>",
            "<PARAM id=\"Kick_SubId\" value=\"5\"/><PARAM id=\"Kick_SubId\" value=\"6\"/>",
            "<PARAM id=\"Kick_SubId\" value=\"5\"/><PARAM id=\"Kick_SubId\"/>",
            "<PARAM id=\"Kick_SubId\" value=\"5\"/><X><PARAM id=\"Kick_SubId\" value=\"6\"/></X>",
            "<PARAM id=\"Kick_SubId\" value=\"5\" note=\"a>b&quot;'\">text<![CDATA[<x/>]]><!-- c --><y/></PARAM >",
            " text &amp; <!-- <PARAM id=\"Kick_SubId\" value=\"8\"/> --><![CDATA[<PARAM id=\"Kick_AirId\" value=\"7\"/>]]>",
        });

        for (const auto& child : children)
            for (const auto& text : { stateWith (child), "<?xml version=\"1.0\"?>\n<!-- c -->\n<vanto_groundwork_complete_1 a='1' >"
                                                         + child + "</vanto_groundwork_complete_1>" })
            {
                SCOPED_TRACE (text);
                const auto chunk = block (text);
                WrapperDriver ours, framework;
                setEveryParameterAwayFromItsDefault (ours);
                setEveryParameterAwayFromItsDefault (framework);
                ours.setState (chunk);
                frameworkRestore (framework, chunk);
                expectSameValues (framework, ours);
            }
    }

    TEST (SavedState, LenientBlocksAreAccepted)
    {
        const auto xml = stateWith ("<PARAM id=\"Kick_SubId\" value=\"90\"/>");

        // A stored length beyond the data, with the XML complete inside it.
        {
            WrapperDriver host;
            auto chunk = block (xml);
            const juce::uint32 tooLong = 100000;
            std::memcpy (static_cast<char*> (chunk.getData()) + 4, &tooLong, 4);
            host.setState (chunk);
            EXPECT_EQ (value (host, "Kick_SubId"), 90.0f);
        }

        // No final zero byte.
        {
            WrapperDriver host;
            host.setState (block (xml, false));
            EXPECT_EQ (value (host, "Kick_SubId"), 90.0f);
        }

        // A whole value written with a decimal point, as other writers do.
        {
            WrapperDriver host;
            host.setState (block (stateWith ("<PARAM id=\"Kick_SubId\" value=\"90.0\"/>")));
            EXPECT_EQ (value (host, "Kick_SubId"), 90.0f);
        }
    }

    TEST (SavedState, RootTagIsMatchedIgnoringCaseAndKeptAsRead)
    {
        WrapperDriver host;
        host.setState (block (stateWith ("<PARAM id=\"Kick_AirId\" value=\"3\"/>", "vanto_Groundwork_complete_1")));

        EXPECT_EQ (value (host, "Kick_AirId"), 3.0f);
        EXPECT_TRUE (xmlOf (host.getState()).startsWith ("<vanto_Groundwork_complete_1>"));
    }

    TEST (SavedState, MissingParametersReturnToTheirDefaultsAndReappear)
    {
        WrapperDriver saving, restoring;
        setEveryParameterAwayFromItsDefault (saving);
        setEveryParameterAwayFromItsDefault (restoring);
        const auto withoutWidth = xmlOf (saving.getState()).replace ("<PARAM id=\"Kick_WidthId\" value=\"188\"/>", "");

        restoring.setState (block (withoutWidth));

        EXPECT_EQ (value (restoring, "Kick_WidthId"), 100.0f);
        EXPECT_EQ (value (restoring, "Kick_MidsId"), 155.0f);
        EXPECT_EQ (value (restoring, "Kick_SubFreqId"), 7.0f);
        EXPECT_TRUE (xmlOf (restoring.getState()).contains ("<PARAM id=\"Kick_WidthId\" value=\"100\"/>"));
    }

    TEST (SavedState, UnknownContentIsKeptAndWrittenAgain)
    {
        WrapperDriver host;
        const auto xml = juce::String ("<VANTO_GROUNDWORK_COMPLETE_1 build=\"7\">"
                                       "<PARAM id=\"Kick_SubId\" value=\"20\" note=\"x\"/>"
                                       "<EXTRA a=\"b\" base64:c=\"-1.\" base64:=\"4.AAAAAA\"/>"
                                       "<PARAM id=\"retiredId\" value=\"nan\"/>"
                                       "</VANTO_GROUNDWORK_COMPLETE_1>");
        host.setState (block (xml));

        const auto written = xmlOf (host.getState());
        EXPECT_TRUE (written.startsWith ("<VANTO_GROUNDWORK_COMPLETE_1 build=\"7\">")) << written;
        EXPECT_TRUE (written.contains ("<PARAM id=\"Kick_SubId\" value=\"20\" note=\"x\"/>")) << written;
        // Attributes the framework would decode as binary blocks are text like any other.
        EXPECT_TRUE (written.contains ("<EXTRA a=\"b\" base64:c=\"-1.\" base64:=\"4.AAAAAA\"/>")) << written;
        EXPECT_TRUE (written.contains ("<PARAM id=\"retiredId\" value=\"nan\"/>")) << written;
        EXPECT_EQ (value (host, "Kick_SubId"), 20.0f);
    }

    // A value beyond the range takes its nearest end, infinity and numbers
    // too large for a double included; one that is not a number the default.
    TEST (SavedState, ValuesBeyondTheRangeTakeItsNearestEndAndNaNTheDefault)
    {
        WrapperDriver host;
        setEveryParameterAwayFromItsDefault (host);
        host.setState (block (stateWith ("<PARAM id=\"Kick_MidsId\" value=\"nan\"/>"
                                         "<PARAM id=\"Kick_WidthId\" value=\"inf\"/>"
                                         "<PARAM id=\"Kick_SubId\" value=\"-1e999\"/>"
                                         "<PARAM id=\"Kick_TransId\" value=\"1e400\"/>"
                                         "<PARAM id=\"Kick_CompressionId\" value=\"" + juce::String::repeatedString ("9", 400) + "\"/>"
                                         "<PARAM id=\"Kick_HarmonicsId\" value=\"-inf\"/>"
                                         "<PARAM id=\"Kick_AirId\" value=\"50\"/>")));

        EXPECT_EQ (value (host, "Kick_MidsId"), 100.0f);
        EXPECT_EQ (value (host, "Kick_WidthId"), 200.0f);
        EXPECT_EQ (value (host, "Kick_SubId"), 0.0f);
        EXPECT_EQ (value (host, "Kick_TransId"), 100.0f);
        EXPECT_EQ (value (host, "Kick_CompressionId"), 100.0f);
        EXPECT_EQ (value (host, "Kick_HarmonicsId"), 0.0f);
        EXPECT_EQ (value (host, "Kick_AirId"), 50.0f);
        const auto saved = xmlOf (host.getState());
        EXPECT_TRUE (saved.contains ("<PARAM id=\"Kick_MidsId\" value=\"100\"/>")) << saved;
        EXPECT_TRUE (saved.contains ("<PARAM id=\"Kick_WidthId\" value=\"200\"/>")) << saved;
    }

    // A restore that runs out of memory anywhere leaves the state as it was
    // or takes it whole: what is saved then holds the foreign content and the
    // values of one state, never the content of one with the values of the
    // other, and restored elsewhere it gives every value the instance holds
    // (the new state lacks a parameter, which returns to its default).
    TEST (SavedState, ARestoreThatRunsOutOfMemoryKeepsOneStateWhole)
    {
        const auto oldState = block (stateWith ("<PARAM id=\"Kick_SubId\" value=\"12\"/><PARAM id=\"Kick_AirId\" value=\"13\"/><OLD/>"));
        const auto newState = block (stateWith ("<PARAM id=\"Kick_SubId\" value=\"90\"/><NEW/>"));
        int failedRestores = 0;

        for (long n = 1;; ++n)
        {
            SCOPED_TRACE (n);
            WrapperDriver host;
            host.setState (oldState);
            bool reached = false;
            {
                testsupport::ScopedAllocationFailure failure (n);
                try
                {
                    host.setState (newState);
                }
                catch (const std::bad_alloc&)
                {
                    ++failedRestores;
                }
                reached = failure.reached();
            }

            const auto chunk = host.getState();
            const auto saved = xmlOf (chunk);
            SCOPED_TRACE (saved);
            EXPECT_NE (saved.contains ("<OLD/>"), saved.contains ("<NEW/>"));
            EXPECT_EQ (saved.contains ("<OLD/>"), saved.contains ("<PARAM id=\"Kick_SubId\" value=\"12\"/>"));

            WrapperDriver elsewhere;
            setEveryParameterAwayFromItsDefault (elsewhere);
            elsewhere.setState (chunk);
            expectSameValues (host, elsewhere);

            if (! reached)
                break;
        }

        EXPECT_GT (failedRestores, 0);
    }

    // Two host threads restoring different states, one saving and the editor
    // moving another parameter, all at once: every save holds the foreign
    // content and the values of one state.
    TEST (SavedState, SavesBesideRestoresOnOtherThreadsHoldOneStateWhole)
    {
        WrapperDriver host;
        const auto oldState = block (stateWith ("<PARAM id=\"Kick_SubId\" value=\"12\"/><OLD/>"));
        const auto newState = block (stateWith ("<PARAM id=\"Kick_SubId\" value=\"90\"/><NEW/>"));
        host.setState (oldState);

        std::atomic<bool> saving { true };
        const auto restoring = [&] (const juce::MemoryBlock& chunk) { while (saving) host.setState (chunk); };
        std::thread restoringOld (restoring, std::cref (oldState)), restoringNew (restoring, std::cref (newState));
        std::thread editor ([&] {
            for (int step = 0; saving; ++step)
                host.processor().parameterManager.setParameterValue ("Kick_AirId", (float) (step % 100));
        });

        int mixed = 0;
        for (int save = 0; save < 1000; ++save)
        {
            const auto saved = xmlOf (host.getState());
            const bool old = saved.contains ("<OLD/>");
            mixed += old == saved.contains ("<NEW/>")
                  || old != saved.contains ("<PARAM id=\"Kick_SubId\" value=\"12\"/>");
        }

        saving = false;
        for (auto* thread : { &restoringOld, &restoringNew, &editor })
            thread->join();
        EXPECT_EQ (mixed, 0);
    }

    // The text stops at the stored length even where a multi-byte character is
    // cut in two there; what follows in the data is never read into the text.
    TEST (SavedState, TextEndingInACutCharacterIsReadWithinItsLength)
    {
        WrapperDriver host;
        const juce::String head ("<VANTO_GROUNDWORK_COMPLETE_1><PARAM id=\"Kick_SubId\" value=\"30\"/></VANTO_GROUNDWORK_COMPLETE_1>");
        juce::MemoryOutputStream out;
        out.writeInt (0x21324356);
        out.writeInt ((int) head.getNumBytesAsUTF8() + 1);
        out.write (head.toRawUTF8(), head.getNumBytesAsUTF8());
        out.writeByte ((char) 0xe2); // the first byte of a three-byte character, at the end of the block

        // Exactly sized, so that a sanitiser build sees any read beyond the block.
        const std::vector<char> exact (static_cast<const char*> (out.getData()),
                                       static_cast<const char*> (out.getData()) + out.getDataSize());
        host.setState (exact.data(), (int) exact.size());
        EXPECT_EQ (value (host, "Kick_SubId"), 30.0f);
    }
}
