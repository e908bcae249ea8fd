// GuardedEffectGUIInterface.h: the face a window object shows the host: every call admitted and held before the object sees it, no exception out.
#pragma once

#include "HostCallGuard.h"
#include "HostQueries.h"

#include <AAX_CEffectGUI.h>
#include <AAX_IACFEffectGUI.h>
#include <AAX_UIDs.h>

namespace kick
{
    // JUCE's window object answers some of the host's calls itself (its size,
    // parameter updates, control highlights), out of reach of any base class.
    // The host is therefore handed this face rather than the object, and
    // every call passes serveHostCall: it runs while a `Hold` made first
    // exists, whatever the object overrides (the module's holds the message
    // thread, which paints the window's contents), and a null out pointer or
    // identifier is answered by the library's window base instead of the
    // object. References and lookups are the object's own and hold nothing:
    // the host may release the object on any thread.
    template <class Hold>
    class GuardedEffectGUIInterface final : public AAX_IACFEffectGUI
    {
    public:
        explicit GuardedEffectGUIInterface (AAX_CEffectGUI& windowToUse) noexcept : window (windowToUse) {}
        GuardedEffectGUIInterface (const GuardedEffectGUIInterface&) = delete;
        GuardedEffectGUIInterface& operator= (const GuardedEffectGUIInterface&) = delete;

        acfResult QueryInterface (const acfIID& iid, void** interfaceOut) override { return window.QueryInterface (iid, interfaceOut); }
        acfUInt32 AddRef() override { return window.AddRef(); }
        acfUInt32 Release() override { return window.Release(); }

        AAX_Result Initialize (IACFUnknown* controller) override
        {
            return serveHostCall<Hold> ([&] { return window.Initialize (controller); });
        }

        AAX_Result Uninitialize() override
        {
            return serveHostCall<Hold> ([&] { return window.Uninitialize(); });
        }

        AAX_Result NotificationReceived (AAX_CTypeID type, const void* data, uint32_t size) override
        {
            return serveHostCall<Hold> ([&] { return window.NotificationReceived (type, data, size); });
        }

        // A view is refused when it is no view container, or when the window
        // holds no parameters object (never initialised, uninitialised, or
        // initialised without one): JUCE's window builds its contents from
        // that object and attaches them without checking they exist.
        AAX_Result SetViewContainer (IACFUnknown* viewContainer) override
        {
            return serveHostCall<Hold> ([&]() -> AAX_Result {
                if (viewContainer != nullptr && ! offersInterface (*viewContainer, IID_IAAXViewContainerV1))
                    return AAX_ERROR_INVALID_ARGUMENT;

                if (viewContainer != nullptr && window.GetEffectParameters() == nullptr)
                    return AAX_ERROR_NOT_INITIALIZED;

                return window.SetViewContainer (viewContainer);
            });
        }

        AAX_Result GetViewSize (AAX_Point* viewSize) const override
        {
            return serveHostCall<Hold> (given (viewSize), [&] { return window.GetViewSize (viewSize); },
                                        [&] { return window.AAX_CEffectGUI::GetViewSize (viewSize); });
        }

        AAX_Result Draw (AAX_Rect* drawArea) override
        {
            return serveHostCall<Hold> (given (drawArea), [&] { return window.Draw (drawArea); },
                                        [&] { return window.AAX_CEffectGUI::Draw (drawArea); });
        }

        AAX_Result TimerWakeup() override
        {
            return serveHostCall<Hold> ([&] { return window.TimerWakeup(); });
        }

        AAX_Result ParameterUpdated (AAX_CParamID parameterID) override
        {
            return serveHostCall<Hold> (given (parameterID), [&] { return window.ParameterUpdated (parameterID); },
                                        [&] { return window.AAX_CEffectGUI::ParameterUpdated (parameterID); });
        }

        AAX_Result GetCustomLabel (int32_t selector, AAX_IString* label) const override
        {
            return serveHostCall<Hold> (given (label), [&] { return window.GetCustomLabel (selector, label); },
                                        [&] { return window.AAX_CEffectGUI::GetCustomLabel (selector, label); });
        }

        AAX_Result SetControlHighlightInfo (AAX_CParamID parameterID, AAX_CBoolean isHighlighted, AAX_EHighlightColor colour) override
        {
            return serveHostCall<Hold> (given (parameterID), [&] { return window.SetControlHighlightInfo (parameterID, isHighlighted, colour); },
                                        [&] { return window.AAX_CEffectGUI::SetControlHighlightInfo (parameterID, isHighlighted, colour); });
        }

    private:
        AAX_CEffectGUI& window;
    };
}
