// MessageLockedEffectGUI.cpp: the module's window base: message-thread holds, the editor's turns between windows, the guarded face.
#include "MessageLockedEffectGUI.h"

#include "HostQueries.h"

#include <AAX_IEffectParameters.h>
#include <AAX_UIDs.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace
{
    using kick::MessageLockedEffectGUI;

    // Every window object that holds a parameters object, the one with the
    // latest host call last. Read and written only while the message thread
    // is held.
    std::vector<MessageLockedEffectGUI*>& windowsHoldingParameters()
    {
        static std::vector<MessageLockedEffectGUI*> windows;
        return windows;
    }
}

AAX_Result kick::MessageLockedEffectGUI::Initialize (IACFUnknown* controller)
{
    const auto* previous = GetEffectParameters();
    // Held while this call runs: it names the editor this window is about to take.
    const auto offered = queryInterface<AAX_IACFEffectParameters> (controller, IID_IAAXEffectParametersV1);
    // JUCE's window builds its contents only from the wrapper's own
    // parameters object, and attaches them whether it built them or not:
    // offered any other object, the window lets go of what it held instead
    // and stays uninitialised.
    const auto* parameters = editorSource (offered.get());
    const bool foreign = offered != nullptr && parameters == nullptr;

    if (parameters != nullptr)
        takeEditorFromOtherWindows (parameters);

    const auto result = recordingContents (previous, true, [&] {
        return foreign ? AAX_CEffectGUI::Uninitialize() : AAX_CEffectGUI::Initialize (controller);
    });

    if (result == AAX_SUCCESS && GetEffectParameters() == nullptr)
        return AAX_ERROR_NOT_INITIALIZED;

    return result;
}

AAX_Result kick::MessageLockedEffectGUI::Uninitialize()
{
    return recordingContents (GetEffectParameters(), false, [this] { return AAX_CEffectGUI::Uninitialize(); });
}

AAX_Result kick::MessageLockedEffectGUI::SetViewContainer (IACFUnknown* viewContainer)
{
    const auto* parameters = GetEffectParameters();

    if (viewContainer != nullptr)
    {
        // JUCE's window puts contents that exist already on no other view, so
        // they leave the view they show in before that view is let go.
        if (GetViewContainer() != nullptr)
            DeleteViewContainer();

        takeEditorFromOtherWindows (parameters);
    }

    return recordingContents (parameters, viewContainer != nullptr, [&] { return AAX_CEffectGUI::SetViewContainer (viewContainer); });
}

acfResult kick::MessageLockedEffectGUI::InternalQueryInterface (const acfIID& iid, void** interfaceOut)
{
    if (interfaceOut != nullptr && iid == IID_IAAXEffectGUIV1)
    {
        *interfaceOut = static_cast<AAX_IACFEffectGUI*> (&hostFace);
        AddRef();
        return ACF_OK;
    }

    return AAX_CEffectGUI::InternalQueryInterface (iid, interfaceOut);
}

void kick::MessageLockedEffectGUI::FinalRelease()
{
    // Only a window that holds a parameters object takes part in the turns;
    // the framework object it derives from, whole until this returns, keeps
    // the message thread running.
    if (GetEffectParameters() == nullptr)
        return;

    const MessageThreadLock hold (releaseHold);
    auto& windows = windowsHoldingParameters();
    // First: nothing below may leave this object listed once it is gone.
    windows.erase (std::remove (windows.begin(), windows.end(), this), windows.end());

    try
    {
        if (std::exchange (showsEditor, false))
            DeleteViewContainer();
        offerEditor (GetEffectParameters());
    }
    catch (...)
    {
        // Release answers no error: the destructor takes the contents down as
        // it would have.
    }
}

//==============================================================================
// Runs a host call that builds this window's contents (Initialize, a view) or
// takes them down, then records whether it shows the editor now, and offers
// the editor of the parameters object it held before to another window when
// none shows it. A call that throws leaves this window without contents, so
// no editor is ever left unrecorded.
template <typename Call>
AAX_Result kick::MessageLockedEffectGUI::recordingContents (const AAX_IEffectParameters* previous, bool buildsContents, Call&& call)
{
    // Room for this window in the list before the call builds anything, so
    // that recording it cannot fail once it owns the editor.
    auto& windows = windowsHoldingParameters();
    windows.reserve (windows.size() + 1);

    AAX_Result result = AAX_SUCCESS;

    try
    {
        result = call();
    }
    catch (...)
    {
        record (false);
        DeleteViewContainer();
        throw;
    }

    record (buildsContents && GetEffectParameters() != nullptr);
    offerEditor (previous);
    return result;
}

void kick::MessageLockedEffectGUI::record (bool showsEditorNow)
{
    auto& windows = windowsHoldingParameters();
    windows.erase (std::remove (windows.begin(), windows.end(), this), windows.end());
    showsEditor = showsEditorNow;

    if (GetEffectParameters() != nullptr)
        windows.push_back (this);
}

void kick::MessageLockedEffectGUI::takeEditorFromOtherWindows (const AAX_IEffectParameters* parameters)
{
    for (auto* window : windowsHoldingParameters())
    {
        if (window != this && window->showsEditor && window->GetEffectParameters() == parameters)
        {
            window->showsEditor = false;
            window->DeleteViewContainer();
        }
    }
}

void kick::MessageLockedEffectGUI::offerEditor (const AAX_IEffectParameters* parameters)
{
    if (parameters == nullptr)
        return;

    const auto& windows = windowsHoldingParameters();
    const auto sharesParameters = [parameters] (const MessageLockedEffectGUI* window) { return window->GetEffectParameters() == parameters; };

    if (std::any_of (windows.begin(), windows.end(), [&] (auto* window) { return sharesParameters (window) && window->showsEditor; }))
        return;

    const auto heir = std::find_if (windows.rbegin(), windows.rend(),
                                    [&] (auto* window) { return sharesParameters (window) && window->GetViewContainer() != nullptr; });
    if (heir == windows.rend())
        return;

    auto& window = **heir;
    window.showsEditor = true;
    window.CreateViewContainer();
    window.UpdateAllParameters();
}
