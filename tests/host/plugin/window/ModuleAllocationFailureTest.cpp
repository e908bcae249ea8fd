// An allocation that fails anywhere in detaching, uninitialising and releasing the module's objects: the module's own code never ends the host.
#define KICK_DEFINE_ALLOCATION_COUNTER
#include "../../../support/AllocationCounter.h"
#include "../../../support/ModuleChecks.h"
#include "EffectSession.h"
#include "WindowCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace
{
    // One run of host calls with the n-th operator new the module makes on
    // the host's thread failing; true when the calls made that many.
    using Scenario = std::function<bool (host::LoadedEffect&, long failing)>;

    // What a sweep found: how many allocations the calls make, the failing
    // allocations after which the host ended (std::terminate: an exception
    // met a destructor or another function that may not throw), and how a
    // host process died any other way, if one did.
    struct SweepOutcome
    {
        long allocations = 0;
        std::vector<long> endedHost;
        std::string crash;
    };

    constexpr int terminated = 3;
    constexpr int childFailed = 4;
    constexpr int64_t sweepFinished = -1;

    // Runs the scenario for n = 1, 2, ... until it makes fewer allocations
    // than n. Each n runs in a host process of its own making: a child that
    // loads the module and goes on with the next n for as long as it lives,
    // telling this process through a pipe which n it is at. A child that
    // terminates is followed by another from the next n; a crash ends the
    // sweep. The module is never loaded in this process, which therefore
    // forks with no thread but its own.
    SweepOutcome sweep (const Scenario& scenario)
    {
        SweepOutcome outcome;

        for (long next = 1;;)
        {
            int channel[2];
            if (::pipe (channel) != 0)
                throw std::runtime_error ("no pipe");

            const auto child = ::fork();
            if (child < 0)
                throw std::runtime_error ("no fork");

            if (child == 0)
            {
                ::close (channel[0]);
                std::set_terminate ([] { ::_exit (terminated); });
                host::installLenientXErrorHandler();
                const auto tell = [&] (int64_t n) { return ::write (channel[1], &n, sizeof (n)) == sizeof (n); };
                try
                {
                    host::LoadedEffect effect (KICK_MODULE_PATH);
                    // Keeps the module's framework up from one run to the next.
                    host::EffectInstance bystander (effect, 2, 48000.0f);

                    for (long n = next;; ++n)
                        if (! tell (n) || ! scenario (effect, n))
                            break;
                    tell (sweepFinished);
                }
                catch (...)
                {
                    ::_exit (childFailed);
                }
                ::_exit (0);
            }

            ::close (channel[1]);
            int64_t started = 0;
            bool finished = false;
            for (int64_t n = 0; ::read (channel[0], &n, sizeof (n)) == sizeof (n);)
            {
                if (n == sweepFinished)
                    finished = true;
                else
                    started = n;
            }
            ::close (channel[0]);

            int status = 0;
            ::waitpid (child, &status, 0);

            // The last run started made fewer allocations than it asked to fail.
            if (finished && WIFEXITED (status) && WEXITSTATUS (status) == 0)
            {
                outcome.allocations = started - 1;
                return outcome;
            }

            if (! (WIFEXITED (status) && WEXITSTATUS (status) == terminated && started > 0))
            {
                // Whatever crashed once (a sanitizer's report among them) may crash every run after it.
                outcome.crash = "at allocation " + std::to_string (started) + ": "
                                + (WIFSIGNALED (status) ? "signal " + std::to_string (WTERMSIG (status))
                                                        : "exit " + std::to_string (WEXITSTATUS (status)));
                return outcome;
            }

            outcome.endedHost.push_back (started);
            next = started + 1;
        }

        return outcome;
    }

    std::string listed (const std::vector<long>& values)
    {
        std::string text;
        for (const auto value : values)
            text += (text.empty() ? "" : ", ") + std::to_string (value);
        return text;
    }

    // Runs the calls with the n-th allocation the module makes on this thread
    // failing. The host's own allocations never fail: a host that runs out of
    // memory in its own code does not throw into the module.
    template <typename Calls>
    bool failing (long n, Calls&& calls)
    {
        const testsupport::ScopedAllocationFailure failure (n, testsupport::CodeRange::ofLoadedObject (KICK_MODULE_PATH));
        calls();
        return failure.reached();
    }
}

// The last Release of a window object that holds the instance's parameters
// object and shows no editor, and of the parameters object once the window
// is gone: what these take down is the module's own (the window's place in
// the editor's turns, the processor's guard against the message thread).
TEST (ModuleAllocationFailure, ReleasingWhatShowsNoEditorNeverEndsTheHost)
{
    const auto outcome = sweep ([] (host::LoadedEffect& effect, long n) {
        host::EffectInstance instance (effect, 2, 48000.0f, host::EffectInstance::Window::wanted);
        auto& objects = instance.objects();
        objects.setViewContainer (host::HostViewContainer::Kind::x11Window);
        objects.clearViewContainer();
        return failing (n, [&] {
            objects.releaseWindow (false);
            objects.releaseParameters (false);
        });
    });
    EXPECT_GT (outcome.allocations, 0);
    EXPECT_TRUE (outcome.endedHost.empty()) << "after allocations " << listed (outcome.endedHost);
    EXPECT_EQ (outcome.crash, "");
}

// A window that shows the editor, detached, uninitialised and released as a
// host does, and the parameters object after it. The framework's own
// destructors (the editor's) still allocate, so some failing allocations
// still end the host there; none may crash it any other way. The share is
// reported as the test's "ended" property.
TEST (ModuleAllocationFailure, DetachUninitializeAndReleaseEndTheHostOnlyByTermination)
{
    const auto outcome = sweep ([] (host::LoadedEffect& effect, long n) {
        host::EffectInstance instance (effect, 2, 48000.0f, host::EffectInstance::Window::wanted);
        auto& objects = instance.objects();
        if (instance.openWindow() == nullptr)
            throw std::runtime_error ("the window refused its view");
        return failing (n, [&] {
            objects.clearViewContainer();
            objects.gui()->Uninitialize();
            objects.parameters()->Uninitialize();
            objects.releaseWindow (false);
            objects.releaseParameters (false);
        });
    });
    EXPECT_GT (outcome.allocations, 0);
    EXPECT_EQ (outcome.crash, "");
    ::testing::Test::RecordProperty ("ended", std::to_string (outcome.endedHost.size()) + " of " + std::to_string (outcome.allocations));
    std::printf ("the host ended after %zu of %ld failing allocations: %s\n", outcome.endedHost.size(), outcome.allocations,
                 listed (outcome.endedHost).c_str());
}
