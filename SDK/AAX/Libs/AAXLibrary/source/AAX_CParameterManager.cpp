// AAX_CParameterManager: registration, lookup and removal of the effect's parameters.
#include "AAX_CParameterManager.h"

#include "AAX_IParameter.h"

#include <cstring>
#include <utility>

// Empties both containers through RemoveAllParameters, so destruction follows the same order as an
// explicit removal.
AAX_CParameterManager::~AAX_CParameterManager()
{
    RemoveAllParameters();
}

// Only parameters added after this call receive the delegate. AddParameter hands it over at
// registration, and nothing updates parameters already added, so call Initialize first.
void AAX_CParameterManager::Initialize (AAX_IAutomationDelegate* automationDelegate) noexcept
{
    mAutomationDelegate = automationDelegate;
}

void AAX_CParameterManager::AddParameter (AAX_IParameter* parameter)
{
    // A null parameter, or one whose identifier is already registered, is ignored. The first
    // registration of an identifier therefore wins, and both containers keep one entry per
    // identifier.
    if (parameter == nullptr || GetParameterByID (parameter->Identifier()) != nullptr)
        return;

    mParameters.emplace_back (parameter);
    // The map serves lookups by identifier, while mParameters keeps insertion order for
    // GetParameterIndex and GetParameter.
    mParametersByID.emplace (parameter->Identifier(), parameter);
    parameter->SetAutomationDelegate (mAutomationDelegate);
}

void AAX_CParameterManager::RemoveAllParameters()
{
    // The map is emptied before the list, so it never points at parameters the list is releasing.
    mParametersByID.clear();
    mParameters.clear();
}

AAX_IParameter* AAX_CParameterManager::GetParameterByID (AAX_CParamID identifier)
{
    // Both overloads share the const lookup; const is cast away again only because this manager is
    // itself not const.
    return const_cast<AAX_IParameter*> (std::as_const (*this).GetParameterByID (identifier));
}

const AAX_IParameter* AAX_CParameterManager::GetParameterByID (AAX_CParamID identifier) const
{
    if (identifier == nullptr)
        return nullptr;

    const auto found = mParametersByID.find (identifier);
    return found != mParametersByID.end() ? found->second : nullptr;
}

// A linear strcmp scan in registration order, so the third parameter added has index 2. A null or
// unknown identifier gives -1.
int32_t AAX_CParameterManager::GetParameterIndex (AAX_CParamID identifier) const
{
    if (identifier == nullptr)
        return -1;

    for (size_t index = 0; index < mParameters.size(); ++index)
        if (std::strcmp (mParameters[index]->Identifier(), identifier) == 0)
            return static_cast<int32_t> (index);

    return -1;
}

AAX_IParameter* AAX_CParameterManager::GetParameter (int32_t index)
{
    return const_cast<AAX_IParameter*> (std::as_const (*this).GetParameter (index));
}

const AAX_IParameter* AAX_CParameterManager::GetParameter (int32_t index) const
{
    // Any index outside 0 to NumParameters() - 1, such as -1 or NumParameters() itself, gives
    // nullptr.
    if (index < 0 || index >= NumParameters())
        return nullptr;

    return mParameters[static_cast<size_t> (index)].get();
}
