// The parameters object at the host boundary: calls out of the usual order, null arguments, and objects made and released on several threads.
#include "../../support/ModuleChecks.h"
#include "EffectSession.h"
#include "HostString.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace
{
    using testsupport::controlsChunk;
    using testsupport::stateChunk;

    // What the interface library's base answers for an argument it cannot
    // use: AAX_ERROR_NULL_ARGUMENT, AAX_ERROR_INVALID_PARAMETER_ID and, for a
    // name of a length, AAX_ERROR_INVALID_STRING_CONVERSION.
    constexpr int32_t nullArgument = -20044;
    constexpr int32_t unknownParameter = -20001;
    constexpr int32_t noStringConversion = -20002;

    constexpr auto parameterID = "Kick_HarmonicsId";
    constexpr uint8_t untouched = 0xA5;

    class HostBoundary : public ::testing::Test
    {
    protected:
        // The private-data fields the effect declares, each in a block of its
        // size filled with a pattern, reset through ResetFieldData. True when
        // every block was answered with success and left zero-filled, as the
        // library's base resets a field.
        static bool resetsToZero (host::IEffectParametersV4Slots& parameters, const host::ComponentDescription& component)
        {
            bool allZero = true;
            for (const auto& field : component.fields)
            {
                if (field.kind != host::FieldDescription::Kind::privateData)
                    continue;
                std::vector<uint8_t> block (field.size, untouched);
                EXPECT_EQ (parameters.ResetFieldData (static_cast<int32_t> (field.index), block.data(), field.size), host::resultOk)
                    << "field " << field.index;
                for (const auto byte : block)
                    allZero = allZero && byte == 0;
            }
            return allZero;
        }

        host::LoadedEffect effect { KICK_MODULE_PATH };
    };
}

// The framework's wrapper prepares its processor whenever the host resets the
// prepared-state field, through the host's controller; before Initialize and
// after Uninitialize the object holds none. The fields are then reset without
// preparing anything, as the library's base resets them, and the instance
// sets up as usual afterwards.
TEST_F (HostBoundary, ResettingPrivateDataOutsideInitializeNeverPrepares)
{
    const auto* component = effect.description().component (2, 2);
    ASSERT_NE (component, nullptr);
    {
        host::HostInstance objects (effect.host(), { effect.description().createParameters, nullptr });
        ASSERT_NE (objects.parameters(), nullptr);
        EXPECT_TRUE (resetsToZero (*objects.parameters(), *component)) << "before Initialize";
    }
    {
        host::EffectInstance instance (effect, 2, 48000.0f);
        ASSERT_EQ (instance.parameters().Uninitialize(), host::resultOk);
        EXPECT_TRUE (resetsToZero (instance.parameters(), *component)) << "after Uninitialize";

        ASSERT_EQ (instance.parameters().Initialize (instance.objects().controller().unknown()), host::resultOk);
        std::vector<float> silence (256, 0.0f), left (256), right (256);
        const float* in[] { silence.data(), silence.data() };
        float* out[] { left.data(), right.data() };
        instance.process (in, out, 256);
    }
    testsupport::expectEverythingReturned (effect);
}

// Each call the framework's wrapper answers itself, given a null out pointer
// or identifier, answers what the library's base answers for the same call,
// writes nothing and leaves the instance working.
TEST_F (HostBoundary, NullArgumentsAnswerWhatTheLibraryAnswers)
{
    {
        host::EffectInstance instance (effect, 2, 48000.0f);
        auto& parameters = instance.parameters();
        const auto before = instance.normalizedValue (parameterID);
        host::HostString text ("0.5");
        host::HostString name ("untouched");
        double value = 0.25;
        std::array<uint8_t, 8> block {};
        block.fill (untouched);

        // Chunks: the processor's state chunk is the last of the two.
        EXPECT_EQ (parameters.GetNumberOfChunks (nullptr), nullArgument);
        EXPECT_EQ (parameters.GetChunkIDFromIndex (1, nullptr), nullArgument);
        EXPECT_EQ (parameters.GetNumberOfChanges (nullptr), nullArgument);
        for (const auto chunk : { stateChunk, controlsChunk })
        {
            EXPECT_EQ (parameters.GetChunkSize (chunk, nullptr), nullArgument) << chunk;
            EXPECT_EQ (parameters.GetChunk (chunk, nullptr), nullArgument) << chunk;
            EXPECT_EQ (parameters.SetChunk (chunk, nullptr), nullArgument) << chunk;
        }

        // Values and texts, with a null out pointer.
        EXPECT_EQ (parameters.GetParameterNormalizedValue (parameterID, nullptr), nullArgument);
        EXPECT_EQ (parameters.GetParameterDefaultNormalizedValue (parameterID, nullptr), nullArgument);
        EXPECT_EQ (parameters.GetParameterName (parameterID, nullptr), nullArgument);
        EXPECT_EQ (parameters.GetParameterNameOfLength (parameterID, nullptr, 8), noStringConversion);
        EXPECT_EQ (parameters.GetParameterStringFromValue (parameterID, 0.5, nullptr, 8), nullArgument);
        EXPECT_EQ (parameters.GetParameterValueFromString (parameterID, nullptr, &text), nullArgument);
        EXPECT_EQ (parameters.ResetFieldData (5, nullptr, static_cast<uint32_t> (block.size())), host::resultOk);

        // A null identifier: no such parameter.
        EXPECT_EQ (parameters.GetParameterNormalizedValue (nullptr, &value), unknownParameter);
        EXPECT_EQ (parameters.GetParameterDefaultNormalizedValue (nullptr, &value), unknownParameter);
        EXPECT_EQ (value, 0.25) << "written for no parameter";
        EXPECT_EQ (parameters.SetParameterNormalizedValue (nullptr, 0.5), unknownParameter);
        EXPECT_EQ (parameters.SetParameterNormalizedRelative (nullptr, 0.5), unknownParameter);
        EXPECT_EQ (parameters.UpdateParameterNormalizedValue (nullptr, 0.5, 0), unknownParameter);
        EXPECT_EQ (parameters.GetParameterValueFromString (nullptr, &value, &text), unknownParameter);
        EXPECT_EQ (parameters.GetParameterStringFromValue (nullptr, 0.5, &name, 8), unknownParameter);
        EXPECT_EQ (name.text(), "untouched");
        // The library names no parameter for no identifier.
        EXPECT_EQ (parameters.GetParameterName (nullptr, &name), host::resultOk);
        EXPECT_EQ (name.text(), "");
        name.Set ("untouched");
        EXPECT_EQ (parameters.GetParameterNameOfLength (nullptr, &name, 8), host::resultOk);
        EXPECT_EQ (name.text(), "");

        instance.objects().pumpAutomation();
        EXPECT_EQ (instance.normalizedValue (parameterID), before);
        EXPECT_EQ (instance.automate (parameterID, 0.75), host::resultOk);
        EXPECT_NEAR (instance.normalizedValue (parameterID), 0.75, 1e-6);
        EXPECT_EQ (instance.chunkIDs(), (std::vector<uint32_t> { controlsChunk, stateChunk }));
    }
    testsupport::expectEverythingReturned (effect);
}

// Hosts make and release instances on whichever thread they please: three
// threads make and release parameters objects at once, which the framework's
// wrapper lists in globals of its own. ThreadSanitizer watches the lists.
TEST_F (HostBoundary, ParametersObjectsAreMadeAndReleasedOnThreeThreadsAtOnce)
{
    constexpr int threads = 3;
    constexpr int objectsPerThread = 8;
    const auto create = effect.description().createParameters;
    ASSERT_NE (create, nullptr);
    std::atomic<int> ready { 0 }, made { 0 };

    std::vector<std::thread> hosts;
    for (int t = 0; t < threads; ++t)
        hosts.emplace_back ([&] {
            ++ready;
            while (ready < threads)
                std::this_thread::yield();
            for (int i = 0; i < objectsPerThread; ++i)
                if (auto* object = static_cast<host::IUnknownSlots*> (create()))
                {
                    object->AddRef();
                    object->Release();
                    ++made;
                }
        });
    for (auto& thread : hosts)
        thread.join();

    EXPECT_EQ (made, threads * objectsPerThread);
    testsupport::expectEverythingReturned (effect);
}
