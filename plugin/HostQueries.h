// HostQueries.h: what the module asks of the objects a host hands it, by interface identifier.
#pragma once

#include <IACFUnknown.h>

#include <memory>

namespace kick
{
    // A host's objects are of the host's own types: module and host share
    // only their tables of operations. These are the module's only calls into
    // such objects outside the interface library (which is why UBSan's type
    // check is off in this file alone).

    template <class Interface>
    struct ReleasesInterface
    {
        void operator() (Interface* answer) const noexcept { answer->Release(); }
    };

    // An interface an object answered, with the reference the answer holds.
    template <class Interface>
    using InterfaceReference = std::unique_ptr<Interface, ReleasesInterface<Interface>>;

    // The object's answer for that interface; null when it offers none.
    template <class Interface>
    InterfaceReference<Interface> queryInterface (IACFUnknown* object, const acfIID& iid)
    {
        void* answer = nullptr;
        if (object == nullptr || object->QueryInterface (iid, &answer) != ACF_OK)
            return nullptr;
        return InterfaceReference<Interface> (static_cast<Interface*> (answer));
    }

    // Whether the object offers that interface; no reference is kept.
    inline bool offersInterface (IACFUnknown& object, const acfIID& iid)
    {
        return queryInterface<IACFUnknown> (&object, iid) != nullptr;
    }
}
