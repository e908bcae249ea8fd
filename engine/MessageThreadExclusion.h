#pragma once

#include "MessageThreadLock.h"

#include <optional>

// Keeps the message thread out of an object's timer callbacks while a host
// thread builds or destroys the object. JUCE members start their timers as
// they are constructed (a parameter tree's flush timer, a view's repaint
// timer), and those timers fire on the message thread, so an owner that a host
// may create and destroy on any thread declares this guard as its first
// member: it holds the message thread from its construction, before the
// other members exist, until `release` at the end of the owner's
// constructor; `acquire` at the start of the destructor holds it again until
// every other member is gone, with what the guard reserved as it was made, so
// that the destructor allocates nothing. On the message thread itself, or
// without a message manager, there is nothing to keep out.
class MessageThreadExclusion
{
public:
    MessageThreadExclusion() { hold.emplace(); }

    void acquire() noexcept
    {
        if (! hold.has_value())
            hold.emplace (forDestruction);
    }

    void release() noexcept { hold.reset(); }

private:
    MessageThreadLock::Reservation forDestruction;
    std::optional<MessageThreadLock> hold;

    JUCE_DECLARE_NON_COPYABLE (MessageThreadExclusion)
};
