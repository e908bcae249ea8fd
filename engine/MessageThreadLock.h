#pragma once

#include <juce_events/juce_events.h>

#include <new>
#include <utility>

// Holds JUCE's message thread between two messages for as long as it exists,
// as juce::MessageManagerLock does (on the message thread, on a thread that
// holds it already, or without a message manager, it holds nothing more).
//
// JUCE 7.0.5's MessageManager::Lock must outlive the message thread's signal
// that grants it: the message thread sets the flag the waiting thread polls
// before it signals the lock's event, so the waiting thread may see the flag,
// do its work, let go and destroy the lock while the signal is still running
// on the freed event. Each hold therefore takes a lock of its own and, as it
// lets go, posts a message that owns the lock: it is queued behind the one
// that signalled, which has returned by the time the next is delivered, and
// the lock goes with it.
//
// That lock and its message are a Reservation, made where an allocation may
// fail. A hold that may throw makes its own; one taken where nothing may
// throw (a destructor, a release) takes a reservation made beforehand and
// allocates nothing of the module's. JUCE still asks for the hold with a
// message it makes itself; when that fails, such a hold goes on without the
// message thread rather than end the host.
class MessageThreadLock
{
public:
    class Reservation
    {
    public:
        Reservation() : disposal (new LockDisposal()) {}

    private:
        friend class MessageThreadLock;

        struct LockDisposal final : juce::MessageManager::MessageBase
        {
            void messageCallback() override {}

            juce::MessageManager::Lock lock;
        };

        juce::ReferenceCountedObjectPtr<LockDisposal> disposal;
    };

    // Throws std::bad_alloc when the thread is not held: JUCE could not make
    // its request (its message loop stops only after the module's last object).
    MessageThreadLock()
    {
        if (! needsHold())
            return;

        Reservation own;
        if (! hold (own))
            throw std::bad_alloc();
    }

    // Takes the reserved parts only when it holds the thread with them; a
    // reservation already used holds nothing.
    explicit MessageThreadLock (Reservation& reserved) noexcept
    {
        if (needsHold())
            hold (reserved);
    }

    ~MessageThreadLock()
    {
        if (auto* disposal = held.get())
        {
            disposal->lock.exit();
            // A loop that is stopping refuses the message, and the lock goes with `held` at once.
            disposal->post();
        }
    }

    MessageThreadLock (const MessageThreadLock&) = delete;
    MessageThreadLock& operator= (const MessageThreadLock&) = delete;

private:
    static bool needsHold() noexcept
    {
        const auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
        return messageManager != nullptr && ! messageManager->currentThreadHasLockedMessageManager();
    }

    bool hold (Reservation& reserved) noexcept
    {
        if (reserved.disposal == nullptr)
            return false;

        reserved.disposal->lock.enter();

        if (! juce::MessageManager::getInstanceWithoutCreating()->currentThreadHasLockedMessageManager())
            return false;

        held = std::move (reserved.disposal);
        return true;
    }

    juce::ReferenceCountedObjectPtr<Reservation::LockDisposal> held;
};
