// PluginModule.cpp: the plug-in module: JUCE's AAX wrapper, compiled unchanged against our interface library.
#include "AAX_Registration.h"
#include "GuardedEffectParameters.h"
#include "GuardedRegistration.h"
#include "JucePluginDefines.h"
#include "MessageLockedEffectGUI.h"
#include "MessageThreadLock.h"
#include "ModuleInitialiser.h"

#include <utility>

// The wrapper keeps JUCE initialised through ScopedJuceInitialiser_GUI
// members of its description function, its parameters object and its GUI
// object: exactly the lifetimes for which JUCE's Linux wrappers keep their
// message thread. Naming the module's initialiser there gives every one of
// them the message thread too. JUCE's own declaration was read above, so only
// the wrapper's uses are renamed.
#define ScopedJuceInitialiser_GUI ::kick::ModuleJuceInitialiser

// The wrapper's window object derives from AAX_CEffectGUI; here it derives
// from the module's base, whose host calls that build and attach the window
// hold the message thread, whose windows on one instance take turns with its
// editor, and which shows the host a face no exception crosses (see
// MessageLockedEffectGUI.h).
#define AAX_CEffectGUI ::kick::MessageLockedEffectGUI

// The wrapper takes its window down (peer and editor) inside an autorelease
// pool scope, which only macOS needs; the scope runs when the host takes the
// view away, uninitialises the window object or releases it for the last
// time, and again in the window's destructor. Here it holds the message
// thread instead (MessageThreadLock), so the window goes away between two
// messages, never in the middle of a paint or a timer callback. The host's
// calls and the last release hold it already; the hold is taken with what the
// window reserved, so that the destructor allocates nothing for it.
#if JUCE_LINUX || JUCE_BSD
 #undef JUCE_AUTORELEASEPOOL
 #define JUCE_AUTORELEASEPOOL const ::MessageThreadLock JUCE_JOIN_MACRO (messageManagerLock_, __LINE__) { reservedHold() };
#endif

// The wrapper's description callback is called from the module's own (below),
// which registers creation procedures that let no exception reach the host.
#define GetEffectDescriptions describeWrappedEffect

// The copy in the build tree, beside the settings check that admits AAX.
#include <AAX/juce_AAX_Wrapper.cpp>

#undef GetEffectDescriptions
#undef AAX_CEffectGUI
#undef ScopedJuceInitialiser_GUI

namespace kick
{
    // The wrapper lists its objects, and names the kind of wrapper that makes
    // a processor, in globals of its own. Whatever makes or destroys a
    // processor (a parameters object, the description's temporary one) holds
    // the message thread, which serialises every touch of them across the
    // host's threads (the message thread itself makes and destroys no object
    // while another thread holds it). JUCE and its message thread are brought
    // up before the hold, and stay up until after it.
    struct WrapperGlobalsHold
    {
        ModuleJuceInitialiser framework;
        MessageThreadLock hold;
    };

    // The wrapper's parameters object as the host gets it: every host call
    // guarded (GuardedEffectParameters), and made and destroyed with the
    // wrapper's globals held. The hold of the last release and JUCE's
    // initialiser that outlives it are made with the object, so that the
    // release allocates nothing of the module's; JUCE, whose message thread a
    // hold cannot outlive, thereby shuts down only after the hold.
    class ModuleProcessor final : public GuardedEffectParameters<AAXClasses::JuceAAX_Processor, AAXClasses::JUCEAlgorithmIDs::preparedFlag>
    {
    public:
        // The creation procedure: first, as the wrapper's own, it tells the
        // framework how to find out whether a processor runs as an
        // AudioSuite instance. Answers no object when it cannot make one.
        static AAX_CEffectParameters* AAX_CALLBACK create() noexcept
        {
            try
            {
                const WrapperGlobalsHold hold;

                using juce::PluginHostType;

                if (PluginHostType::jucePlugInIsRunningInAudioSuiteFn == nullptr)
                {
                    PluginHostType::jucePlugInIsRunningInAudioSuiteFn = [] (juce::AudioProcessor& processor)
                    {
                        for (auto* p : AAXClasses::activeProcessors)
                            if (&p->getPluginInstance() == &processor)
                                return p->isInAudioSuite();

                        return false;
                    };
                }

                return new ModuleProcessor();
            }
            catch (...)
            {
                return nullptr;
            }
        }

        // The host's last release: what it needs leaves the object first.
        void DeleteThis() override
        {
            auto release = std::move (forRelease);
            const MessageThreadLock hold (release.hold);
            GuardedEffectParameters::DeleteThis();
        }

    private:
        ModuleProcessor() = default;

        struct ForRelease
        {
            ModuleJuceInitialiser framework;
            MessageThreadLock::Reservation hold;
        };

        ForRelease forRelease;
    };

    // The wrapper's window object; a failure to make it (its framework's
    // start included) answers no object.
    AAX_IEffectGUI* AAX_CALLBACK createGuardedWindow() noexcept
    {
        try
        {
            return AAXClasses::JuceAAX_GUI::Create();
        }
        catch (...)
        {
            return nullptr;
        }
    }
}

// JUCE's window makes its contents for a parameters object that this cast finds.
const AAX_IEffectParameters* kick::MessageLockedEffectGUI::editorSource (const AAX_IACFEffectParameters* offered) noexcept
{
    return dynamic_cast<const AAXClasses::JuceAAX_Processor*> (offered);
}

AAX_Result GetEffectDescriptions (AAX_ICollection* collection)
{
    if (collection == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    const kick::WrapperGlobalsHold hold;
    kick::CollectionWithCreation registering (*collection, { reinterpret_cast<void*> (&kick::ModuleProcessor::create),
                                                             reinterpret_cast<void*> (&kick::createGuardedWindow) });
    return describeWrappedEffect (&registering);
}
