// GuardedEffectParameters.h: the parameters object as the host holds it: every host call admitted before the wrapper sees it, no exception out.
#pragma once

#include "AAX_CEffectParameters.h"
#include "HostCallGuard.h"

// An operation that reads or writes through pointers the host hands in: the
// wrapper's override when the call is admitted, the library's base otherwise.
#define KICK_PARAMETERS_CALL(operation, admitted, ...)                                 \
    ::kick::serveHostCall ((admitted), [&] { return Base::operation (__VA_ARGS__); }, \
                           [&] { return Library::operation (__VA_ARGS__); })

namespace kick
{
    // Every operation of the host's table that Parameters offers publicly
    // (all but the lookup and reference counting, which throw nothing) is
    // served through serveHostCall: a null identifier or out pointer, or a
    // reset of `preparingField` (the private field whose reset has Parameters
    // prepare its processor, through the host's controller) outside
    // Initialize and Uninitialize, is answered by the library's base; nothing
    // thrown reaches the host. The operations Parameters overrides privately
    // cannot be reached from here: in JUCE's wrapper, the three curve-data
    // operations, which read no pointer they are not given and answer that
    // they are not implemented.
    template <class Parameters, AAX_CFieldIndex preparingField>
    class GuardedEffectParameters : public Parameters
    {
    public:
        using Base = Parameters;
        using Library = AAX_CEffectParameters;

        // Lifecycle
        AAX_Result Initialize (IACFUnknown* controller) override { return serveHostCall ([&] { return Base::Initialize (controller); }); }
        AAX_Result Uninitialize() override { return serveHostCall ([&] { return Base::Uninitialize(); }); }
        // A notification's data is the notification's own: some carry none.
        AAX_Result NotificationReceived (AAX_CTypeID type, const void* data, uint32_t size) override { return serveHostCall ([&] { return Base::NotificationReceived (type, data, size); }); }

        // Parameter information
        AAX_Result GetNumberOfParameters (int32_t* count) const override { return KICK_PARAMETERS_CALL (GetNumberOfParameters, given (count), count); }
        AAX_Result GetMasterBypassParameter (AAX_IString* id) const override { return KICK_PARAMETERS_CALL (GetMasterBypassParameter, given (id), id); }
        AAX_Result GetParameterIsAutomatable (AAX_CParamID id, AAX_CBoolean* automatable) const override { return KICK_PARAMETERS_CALL (GetParameterIsAutomatable, given (id, automatable), id, automatable); }
        AAX_Result GetParameterNumberOfSteps (AAX_CParamID id, int32_t* steps) const override { return KICK_PARAMETERS_CALL (GetParameterNumberOfSteps, given (id, steps), id, steps); }
        AAX_Result GetParameterName (AAX_CParamID id, AAX_IString* name) const override { return KICK_PARAMETERS_CALL (GetParameterName, given (id, name), id, name); }
        AAX_Result GetParameterNameOfLength (AAX_CParamID id, AAX_IString* name, int32_t length) const override { return KICK_PARAMETERS_CALL (GetParameterNameOfLength, given (id, name), id, name, length); }
        AAX_Result GetParameterDefaultNormalizedValue (AAX_CParamID id, double* value) const override { return KICK_PARAMETERS_CALL (GetParameterDefaultNormalizedValue, given (id, value), id, value); }
        AAX_Result SetParameterDefaultNormalizedValue (AAX_CParamID id, double value) override { return KICK_PARAMETERS_CALL (SetParameterDefaultNormalizedValue, given (id), id, value); }
        AAX_Result GetParameterType (AAX_CParamID id, AAX_EParameterType* type) const override { return KICK_PARAMETERS_CALL (GetParameterType, given (id, type), id, type); }
        AAX_Result GetParameterOrientation (AAX_CParamID id, AAX_EParameterOrientation* orientation) const override { return KICK_PARAMETERS_CALL (GetParameterOrientation, given (id, orientation), id, orientation); }
        AAX_Result GetParameter (AAX_CParamID id, AAX_IParameter** parameter) override { return KICK_PARAMETERS_CALL (GetParameter, given (id, parameter), id, parameter); }
        AAX_Result GetParameterIndex (AAX_CParamID id, int32_t* index) const override { return KICK_PARAMETERS_CALL (GetParameterIndex, given (id, index), id, index); }
        AAX_Result GetParameterIDFromIndex (int32_t index, AAX_IString* id) const override { return KICK_PARAMETERS_CALL (GetParameterIDFromIndex, given (id), index, id); }
        AAX_Result GetParameterValueInfo (AAX_CParamID id, int32_t selector, int32_t* value) const override { return KICK_PARAMETERS_CALL (GetParameterValueInfo, given (id, value), id, selector, value); }

        // Values and texts
        AAX_Result GetParameterValueFromString (AAX_CParamID id, double* value, const AAX_IString& text) const override { return KICK_PARAMETERS_CALL (GetParameterValueFromString, given (id, value), id, value, text); }
        AAX_Result GetParameterStringFromValue (AAX_CParamID id, double value, AAX_IString* text, int32_t maxLength) const override { return KICK_PARAMETERS_CALL (GetParameterStringFromValue, given (id, text), id, value, text, maxLength); }
        AAX_Result GetParameterValueString (AAX_CParamID id, AAX_IString* text, int32_t maxLength) const override { return KICK_PARAMETERS_CALL (GetParameterValueString, given (id, text), id, text, maxLength); }
        AAX_Result GetParameterNormalizedValue (AAX_CParamID id, double* value) const override { return KICK_PARAMETERS_CALL (GetParameterNormalizedValue, given (id, value), id, value); }
        AAX_Result SetParameterNormalizedValue (AAX_CParamID id, double value) override { return KICK_PARAMETERS_CALL (SetParameterNormalizedValue, given (id), id, value); }
        AAX_Result SetParameterNormalizedRelative (AAX_CParamID id, double delta) override { return KICK_PARAMETERS_CALL (SetParameterNormalizedRelative, given (id), id, delta); }

        // Automation
        AAX_Result TouchParameter (AAX_CParamID id) override { return KICK_PARAMETERS_CALL (TouchParameter, given (id), id); }
        AAX_Result ReleaseParameter (AAX_CParamID id) override { return KICK_PARAMETERS_CALL (ReleaseParameter, given (id), id); }
        AAX_Result UpdateParameterTouch (AAX_CParamID id, AAX_CBoolean touched) override { return KICK_PARAMETERS_CALL (UpdateParameterTouch, given (id), id, touched); }
        AAX_Result UpdateParameterNormalizedValue (AAX_CParamID id, double value, AAX_EUpdateSource source) override { return KICK_PARAMETERS_CALL (UpdateParameterNormalizedValue, given (id), id, value, source); }
        AAX_Result UpdateParameterNormalizedRelative (AAX_CParamID id, double delta) override { return KICK_PARAMETERS_CALL (UpdateParameterNormalizedRelative, given (id), id, delta); }
        AAX_Result GenerateCoefficients() override { return serveHostCall ([&] { return Base::GenerateCoefficients(); }); }
        // Only the field that prepares needs the host's controller: the
        // others hold what the process procedure reads (the wrapper's own
        // object), which a context reset before Initialize needs as well.
        AAX_Result ResetFieldData (AAX_CFieldIndex field, void* data, uint32_t size) const override { return KICK_PARAMETERS_CALL (ResetFieldData, given (data) && (field != preparingField || holdsController()), field, data, size); }

        // Chunks
        AAX_Result GetNumberOfChunks (int32_t* count) const override { return KICK_PARAMETERS_CALL (GetNumberOfChunks, given (count), count); }
        AAX_Result GetChunkIDFromIndex (int32_t index, AAX_CTypeID* id) const override { return KICK_PARAMETERS_CALL (GetChunkIDFromIndex, given (id), index, id); }
        AAX_Result GetChunkSize (AAX_CTypeID id, uint32_t* size) const override { return KICK_PARAMETERS_CALL (GetChunkSize, given (size), id, size); }
        AAX_Result GetChunk (AAX_CTypeID id, AAX_SPlugInChunk* chunk) const override { return KICK_PARAMETERS_CALL (GetChunk, given (chunk), id, chunk); }
        AAX_Result SetChunk (AAX_CTypeID id, const AAX_SPlugInChunk* chunk) override { return KICK_PARAMETERS_CALL (SetChunk, given (chunk), id, chunk); }
        AAX_Result CompareActiveChunk (const AAX_SPlugInChunk* chunk, AAX_CBoolean* equal) const override { return KICK_PARAMETERS_CALL (CompareActiveChunk, given (chunk, equal), chunk, equal); }
        AAX_Result GetNumberOfChanges (int32_t* count) const override { return KICK_PARAMETERS_CALL (GetNumberOfChanges, given (count), count); }

        AAX_Result TimerWakeup() override { return serveHostCall ([&] { return Base::TimerWakeup(); }); }
        AAX_Result GetCustomData (AAX_CTypeID id, uint32_t size, void* data, uint32_t* sizeOut) const override { return KICK_PARAMETERS_CALL (GetCustomData, given (data, sizeOut), id, size, data, sizeOut); }
        AAX_Result SetCustomData (AAX_CTypeID id, uint32_t size, const void* data) override { return KICK_PARAMETERS_CALL (SetCustomData, given (data), id, size, data); }
        AAX_Result DoMIDITransfers() override { return serveHostCall ([&] { return Base::DoMIDITransfers(); }); }
        AAX_Result RenderAudio_Hybrid (AAX_SHybridRenderInfo* info) override { return KICK_PARAMETERS_CALL (RenderAudio_Hybrid, given (info), info); }
        AAX_Result UpdateMIDINodes (AAX_CFieldIndex field, AAX_CMidiPacket& packet) override { return serveHostCall ([&] { return Base::UpdateMIDINodes (field, packet); }); }
        AAX_Result UpdateControlMIDINodes (AAX_CTypeID node, AAX_CMidiPacket& packet) override { return serveHostCall ([&] { return Base::UpdateControlMIDINodes (node, packet); }); }
        // The host's page table is looked up, not assumed: a null one has none.
        AAX_Result UpdatePageTable (uint32_t type, int32_t size, IACFUnknown* host, IACFUnknown* table) const override { return serveHostCall ([&] { return Base::UpdatePageTable (type, size, host, table); }); }

    private:
        // Held from Initialize until Uninitialize.
        bool holdsController() const noexcept { return Base::Controller() != nullptr; }
    };
}

#undef KICK_PARAMETERS_CALL
