// Holds of the message thread taken on another thread: what a hold allocates, and what it does when JUCE cannot ask for the thread.
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include "MessageThreadExclusion.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>
#include <new>
#include <thread>

namespace
{
    bool holdsMessageThread()
    {
        return juce::MessageManager::getInstance()->currentThreadHasLockedMessageManager();
    }

    // The test's thread is the message thread: it dispatches messages while
    // `work` runs on another thread, as a host's thread beside the module's
    // message thread.
    template <typename Work>
    void onAnotherThread (Work&& work)
    {
        std::atomic<bool> done { false };
        std::thread other ([&] {
            work();
            done = true;
        });
        while (! done)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        other.join();
    }

    // Whether the calls make fewer allocations than n.
    template <typename Calls>
    bool makeFewerAllocationsThan (long n, Calls&& calls)
    {
        const testsupport::ScopedAllocationFailure failure (n);
        calls();
        return ! failure.reached();
    }

    class MessageThreadLockTest : public ::testing::Test
    {
    protected:
        const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    };
}

// A hold with a reservation asks only for JUCE's own request, letting any
// hold go allocates nothing, and a hold whose request JUCE cannot make holds
// nothing and keeps the reservation for the next.
TEST_F (MessageThreadLockTest, AHoldWithAReservationAndEveryLettingGoAllocateNothingOfTheirOwn)
{
    bool heldWithoutRequest = true, heldWithTheReservationKept = false, releaseAllocates = true;

    onAnotherThread ([&] {
        MessageThreadLock::Reservation reserved;
        {
            const testsupport::ScopedAllocationFailure noRequest (1);
            const MessageThreadLock hold (reserved);
            heldWithoutRequest = holdsMessageThread();
        }

        auto failure = std::make_unique<testsupport::ScopedAllocationFailure> (2);
        {
            const MessageThreadLock hold (reserved);
            heldWithTheReservationKept = ! failure->reached() && holdsMessageThread();
            failure.reset();
            failure = std::make_unique<testsupport::ScopedAllocationFailure> (1);
        }
        releaseAllocates = failure->reached();
    });

    EXPECT_FALSE (heldWithoutRequest) << "held although JUCE could not ask for the thread";
    EXPECT_TRUE (heldWithTheReservationKept);
    EXPECT_FALSE (releaseAllocates);
}

// A hold that may throw makes what it needs and throws when it cannot hold,
// and the exclusion that guards a processor takes its destructor's hold with
// what it reserved.
TEST_F (MessageThreadLockTest, AHoldThatMayThrowThrowsWhenItCannotHoldAndTheExclusionReservesForItsDestructor)
{
    int throwsWithoutMemory = 0;
    bool exclusionReleaseAllocates = true, exclusionAcquireAllocates = true, exclusionHolds = false;

    onAnotherThread ([&] {
        for (const long n : { 1L, 2L })
        {
            const testsupport::ScopedAllocationFailure failure (n);
            try
            {
                const MessageThreadLock hold;
            }
            catch (const std::bad_alloc&)
            {
                throwsWithoutMemory += holdsMessageThread() ? 0 : 1;
            }
        }

        MessageThreadExclusion exclusion;
        exclusionReleaseAllocates = ! makeFewerAllocationsThan (1, [&] { exclusion.release(); });
        exclusionAcquireAllocates = ! makeFewerAllocationsThan (2, [&] { exclusion.acquire(); });
        exclusionHolds = holdsMessageThread();
    });

    EXPECT_EQ (throwsWithoutMemory, 2) << "once for its own parts, once for JUCE's request";
    EXPECT_FALSE (exclusionReleaseAllocates);
    EXPECT_FALSE (exclusionAcquireAllocates);
    EXPECT_TRUE (exclusionHolds);
}
