// The parameters object at the host boundary: calls out of the usual order, null arguments, and objects made and released on several threads.
#include "../../support/ModuleChecks.h"
#include "AlgorithmContext.h"
#include "EffectSession.h"
#include "HostString.h"
#include "KickPattern.h"

#include <gtest/gtest.h>

#include <algorithm>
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
        // What the context's process procedure makes of a bar of kicks, both
        // channels one after the other (no packets are delivered).
        static std::vector<float> processedKicks (host::AlgorithmContext& context)
        {
            const auto kicks = host::renderKickPattern (48000.0, 1);
            std::vector<float> left (kicks.size()), right (kicks.size());
            for (size_t start = 0; start < kicks.size(); start += host::AlgorithmContext::maxBlockSize)
            {
                const auto length = std::min<size_t> (host::AlgorithmContext::maxBlockSize, kicks.size() - start);
                const float* in[] { kicks.data() + start, kicks.data() + start };
                float* out[] { left.data() + start, right.data() + start };
                context.process (in, out, static_cast<int> (length));
            }
            left.insert (left.end(), right.begin(), right.end());
            return left;
        }

        host::LoadedEffect effect { KICK_MODULE_PATH };
    };
}

// The framework's wrapper prepares its processor whenever the host resets the
// prepared-state field, through the host's controller; before Initialize and
// after Uninitialize the object holds none. That field is then reset without
// preparing anything, and the other fields are filled as always: a context
// reset then processes, once the instance is initialised, exactly as one
// reset while it is.
TEST_F (HostBoundary, ResettingPrivateDataOutsideInitializeNeverPrepares)
{
    const auto* component = effect.description().component (2, 2);
    ASSERT_NE (component, nullptr);
    {
        host::EffectInstance usual (effect, 2, 48000.0f);
        host::HostInstance objects (effect.host(), { effect.description().createParameters, nullptr });
        ASSERT_NE (objects.parameters(), nullptr);

        host::AlgorithmContext early (*component);
        ASSERT_EQ (early.resetPrivateData (*objects.parameters()), host::resultOk);
        ASSERT_EQ (objects.initialize(), host::resultOk);
        EXPECT_EQ (processedKicks (early), processedKicks (usual.algorithm())) << "reset before Initialize";

        host::AlgorithmContext late (*component);
        ASSERT_EQ (objects.parameters()->Uninitialize(), host::resultOk);
        ASSERT_EQ (late.resetPrivateData (*objects.parameters()), host::resultOk);
        ASSERT_EQ (objects.initialize(), host::resultOk);
        ASSERT_EQ (usual.parameters().Uninitialize(), host::resultOk);
        ASSERT_EQ (usual.parameters().Initialize (usual.objects().controller().unknown()), host::resultOk);
        EXPECT_EQ (processedKicks (late), processedKicks (usual.algorithm())) << "reset after Uninitialize";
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

// Hosts make and release instances on whichever thread they please, and may
// register the effect again on another meanwhile: three threads make and
// release parameters objects at once while a fourth registers. The
// framework's wrapper lists its objects, and names the kind of wrapper that
// makes a processor (the registration makes one too), in globals of its own.
// ThreadSanitizer watches them.
TEST_F (HostBoundary, ObjectsAreMadeAndReleasedOnThreeThreadsWhileAFourthRegisters)
{
    constexpr int threads = 3;
    constexpr int objectsPerThread = 8;
    constexpr int registrations = 4;
    const auto create = effect.description().createParameters;
    ASSERT_NE (create, nullptr);
    std::atomic<int> ready { 0 }, made { 0 }, registered { 0 };
    const auto startTogether = [&] {
        ++ready;
        while (ready < threads + 1)
            std::this_thread::yield();
    };

    std::vector<std::thread> hosts;
    for (int t = 0; t < threads; ++t)
        hosts.emplace_back ([&] {
            startTogether();
            for (int i = 0; i < objectsPerThread; ++i)
                if (auto* object = static_cast<host::IUnknownSlots*> (create()))
                {
                    object->AddRef();
                    object->Release();
                    ++made;
                }
        });
    hosts.emplace_back ([&] {
        startTogether();
        for (int i = 0; i < registrations; ++i)
        {
            host::IUnknownSlots* definition = nullptr;
            if (effect.entryPoints().registerPlugin (effect.host().hostUnknown(), &definition) == host::resultOk)
                ++registered;
            if (definition != nullptr)
                definition->Release();
        }
    });
    for (auto& thread : hosts)
        thread.join();

    EXPECT_EQ (made, threads * objectsPerThread);
    EXPECT_EQ (registered, registrations);
    testsupport::expectEverythingReturned (effect);
}
