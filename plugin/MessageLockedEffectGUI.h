// MessageLockedEffectGUI.h: the base the wrapper's window object gets in this module: every host call holds the message thread through a guarded face, and the window objects of one instance take turns with its one editor.
#pragma once

#include "GuardedEffectGUIInterface.h"
#include "MessageThreadLock.h"

#include <AAX_CEffectGUI.h>

class AAX_IACFEffectParameters;

namespace kick
{
    // The host calls the window object from its own threads, while the
    // module's message thread paints and runs timers. So the host is handed a
    // guarded face of the object (GuardedEffectGUIInterface), through which
    // every call waits until the message thread is between two messages and
    // keeps it there, as JUCE's Linux wrappers do around the same work, and
    // no exception reaches the host. The host's last Release, on any thread,
    // holds the message thread with what the object reserved as it was made,
    // and so does the wrapper's own taking down of its window.
    //
    // A host may make the next window object of an instance, and initialise
    // it, before it lets the last one go. The instance's processor has one
    // editor, and JUCE's window takes the one that exists as its own, so two
    // windows showing at once would both own it and delete it twice. The
    // window the host initialised or gave a view last shows the editor: any
    // other window on the same parameters object takes its contents down
    // first, and its view stays empty. When the window showing the editor lets
    // it go (detached, uninitialised, released), the window on that
    // parameters object that holds a view and had a host call last shows it
    // again. A view given while the window shows in another takes the
    // contents from it.
    class MessageLockedEffectGUI : public AAX_CEffectGUI
    {
    public:
        // JUCE's wrapper builds its contents only for a window that holds the
        // instance's parameters object, and attaches them without checking
        // they exist. A window left without one (the controller offers none,
        // or an object the module did not make, which it lets go) has nothing
        // to show, and says so as it does to a view.
        AAX_Result Initialize (IACFUnknown* controller) override;
        AAX_Result Uninitialize() override;
        AAX_Result SetViewContainer (IACFUnknown* viewContainer) override;

        // The effect-GUI interface is answered with the guarded face.
        acfResult InternalQueryInterface (const acfIID& iid, void** interfaceOut) override;

        // The host's last reference is gone, the object still whole: its
        // editor, if it shows it, goes to another window of the instance.
        void FinalRelease() override;

    protected:
        // What a hold of the message thread takes where nothing may throw:
        // the release, and the derived class's taking down of its contents
        // (which the host's calls and the release already hold around).
        MessageThreadLock::Reservation& reservedHold() noexcept { return releaseHold; }

    private:
        template <typename Call>
        AAX_Result recordingContents (const AAX_IEffectParameters* previous, bool buildsContents, Call&& call);
        void record (bool showsEditorNow);
        void takeEditorFromOtherWindows (const AAX_IEffectParameters* parameters);
        static void offerEditor (const AAX_IEffectParameters* parameters);
        // The object the host offers as a parameters object when JUCE's
        // window builds its contents from it, else null: the wrapper's own
        // test, so it is defined beside the wrapper.
        static const AAX_IEffectParameters* editorSource (const AAX_IACFEffectParameters* offered) noexcept;

        bool showsEditor = false;
        MessageThreadLock::Reservation releaseHold;
        GuardedEffectGUIInterface<MessageThreadLock> hostFace { *this };
    };
}
