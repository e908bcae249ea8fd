// HostQueries.h: what the module asks of the objects a host hands it, by interface identifier.
#pragma once

#include <IACFUnknown.h>

namespace kick
{
    // A host's objects are of the host's own types: module and host share
    // only their tables of operations. These are the module's only calls into
    // such objects outside the interface library (which is why UBSan's type
    // check is off in this file alone).

    // The object's answer for that interface, with the reference the answer
    // holds; null when the object offers none.
    inline void* queryInterface (IACFUnknown* object, const acfIID& iid)
    {
        void* answer = nullptr;
        if (object == nullptr || object->QueryInterface (iid, &answer) != ACF_OK)
            return nullptr;
        return answer;
    }

    // Whether the object offers that interface; no reference is kept.
    inline bool offersInterface (IACFUnknown& object, const acfIID& iid)
    {
        auto* answer = static_cast<IACFUnknown*> (queryInterface (&object, iid));
        if (answer == nullptr)
            return false;

        answer->Release();
        return true;
    }
}
