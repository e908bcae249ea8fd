// The saved state read and written near the reader's limit (65 KB): the effect's own state, the shapes whose cost grows
// fastest, and states whose names no earlier state had, restored one after another.
#include "PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
    const juce::String rootTag ("VANTO_GROUNDWORK_COMPLETE_1");
    // Short of the 65 KB the reader reads by the room binding may add, so that
    // each state is restored and saved.
    constexpr int textBytes = 66000;

    juce::MemoryBlock block (const juce::String& xml)
    {
        juce::MemoryOutputStream out;
        out.writeInt (0x21324356);
        out.writeInt ((int) xml.getNumBytesAsUTF8());
        out.write (xml.toRawUTF8(), xml.getNumBytesAsUTF8());
        out.writeByte (0);
        return out.getMemoryBlock();
    }

    juce::String withNote (const juce::String& quotedNote)
    {
        return "<" + rootTag + " note=" + quotedNote + "/>";
    }

    // The root with as many parts (numbered from 0) as fit in textBytes, as
    // its attributes or as its children.
    juce::String filled (bool asAttributes, const std::function<juce::String (int)>& part)
    {
        juce::String parts;
        const auto empty = "<" + rootTag + "></" + rootTag + ">";

        for (int i = 0; empty.length() + parts.length() + part (i).length() <= textBytes; ++i)
            parts += part (i);

        return asAttributes ? "<" + rootTag + parts + "></" + rootTag + ">"
                            : "<" + rootTag + ">" + parts + "</" + rootTag + ">";
    }

    struct Shape
    {
        const char* name;
        std::function<juce::String()> text; // empty: the effect's own state
    };

    const std::array<Shape, 8> shapes { {
        { "own state", {} },
        { "quotes, saved near 64 KB", [] { return withNote ("'" + juce::String::repeatedString ("\"", 10790) + "'"); } },
        { "character references", [] { return withNote ("\"" + juce::String::repeatedString ("&#128512;", 6600) + "\""); } },
        { "elements", [] { return filled (false, [] (int) { return juce::String ("<a/>"); }); } },
        { "distinct element names", [] { return filled (false, [] (int i) { return "<n" + juce::String::toHexString (i) + "/>"; }); } },
        { "distinct attribute names", [] { return filled (true, [] (int i) { return " n" + juce::String::toHexString (i) + "=\"\""; }); } },
        { "binary attributes declaring 2 GB", [] { return filled (false, [] (int i) { return "<a base64:n" + juce::String::toHexString (i) + "=\"2147483647.\"/>"; }); } },
        { "elements naming one parameter", [] { return filled (false, [] (int) { return juce::String ("<X id=\"Kick_SubId\"/>"); }); } },
    } };

    juce::MemoryBlock chunkOf (TemplateEffectAudioProcessor& processor, const Shape& shape)
    {
        if (shape.text)
            return block (shape.text());

        juce::MemoryBlock own;
        processor.getStateInformation (own);
        return own;
    }

    void restore (benchmark::State& state)
    {
        const auto& shape = shapes[(size_t) state.range (0)];
        TemplateEffectAudioProcessor processor;
        const auto chunk = chunkOf (processor, shape);
        state.SetLabel (shape.name);

        for (auto _ : state)
            processor.setStateInformation (chunk.getData(), (int) chunk.getSize());

        state.SetBytesProcessed (state.iterations() * (int64_t) chunk.getSize());
    }

    void save (benchmark::State& state)
    {
        const auto& shape = shapes[(size_t) state.range (0)];
        TemplateEffectAudioProcessor processor;
        const auto chunk = chunkOf (processor, shape);
        processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
        state.SetLabel (shape.name);

        for (auto _ : state)
        {
            juce::MemoryBlock saved;
            processor.getStateInformation (saved);
            benchmark::DoNotOptimize (saved.getData());
        }
    }
    // 16 states of 63 KB, each with 9,000 attribute names no state before it had, each restored into a processor of
    // its own that stays, as a host restores a session: the first and the last restore's times side by side.
    void restoreNewNamesEachTime (benchmark::State& state)
    {
        constexpr int namesPerState = 9000;
        const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ", characters = letters + "0123456789_-:.";
        const auto size = (int) characters.size();
        int names = 0;
        std::vector<std::unique_ptr<TemplateEffectAudioProcessor>> processors;
        std::vector<double> milliseconds;

        for (auto _ : state)
        {
            juce::String text = "<" + rootTag;
            for (int i = 0; i < namesPerState; ++i, ++names)
                text << " " << letters[(size_t) (names / (size * size))] << characters[(size_t) (names / size % size)]
                     << characters[(size_t) (names % size)] << "=\"\"";
            const auto chunk = block (text + "/>");
            processors.push_back (std::make_unique<TemplateEffectAudioProcessor>());

            const auto start = std::chrono::steady_clock::now();
            processors.back()->setStateInformation (chunk.getData(), (int) chunk.getSize());
            milliseconds.push_back (std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count());
            state.SetIterationTime (milliseconds.back() / 1000.0);
        }

        state.counters["first_ms"] = milliseconds.front();
        state.counters["last_ms"] = milliseconds.back();
    }
}

BENCHMARK (restore)->DenseRange (0, (int) shapes.size() - 1)->Unit (benchmark::kMillisecond);
BENCHMARK (save)->DenseRange (0, (int) shapes.size() - 1)->Unit (benchmark::kMillisecond);
BENCHMARK (restoreNewNamesEachTime)->Iterations (16)->UseManualTime()->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
