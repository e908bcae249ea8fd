// HostCallGuard.h: what every host call passes before the framework's wrapper sees it.
#pragma once

#include "AnswerErrorOnException.h"

namespace kick
{
    // JUCE's wrapper dereferences what the host hands it, assumes the host's
    // usual order and leaves threads to the host. So each host call to a
    // guarded face first takes what its thread needs (a `Hold`: the window's
    // calls hold the message thread; NoHold for calls that need none), then is
    // admitted or not: admitted, every pointer the call reads or writes
    // through is given and the object is in the state the call needs. An
    // admitted call goes to the wrapper; any other is answered by the
    // interface library's base, which checks its own arguments and answers as
    // it does for every effect. No exception, the hold's included, reaches
    // the host: it is answered as AAX_ERROR_UNKNOWN_EXCEPTION.
    struct NoHold
    {
    };

    // A call with nothing to admit.
    template <class Hold = NoHold, typename Call>
    AAX_Result serveHostCall (Call&& call) noexcept
    {
        return answerErrorOnException ([&] {
            [[maybe_unused]] const Hold hold {};
            return call();
        });
    }

    template <class Hold = NoHold, typename Wrapper, typename Library>
    AAX_Result serveHostCall (bool admitted, Wrapper&& wrapper, Library&& library) noexcept
    {
        return serveHostCall<Hold> ([&] { return admitted ? wrapper() : library(); });
    }

    // Whether every pointer a call reads or writes through is given.
    template <typename... Pointee>
    constexpr bool given (const Pointee*... pointers) noexcept
    {
        return ((pointers != nullptr) && ...);
    }
}
