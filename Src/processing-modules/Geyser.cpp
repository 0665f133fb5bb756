/*
 * Rewrites the key of the float signal in each passing train with the parts of a stored override
 * key. Lookup reads or writes that key through the application sea, the dialog replaces it, and
 * the worker copies it once per train. One lock covers all of these, so a train is never given a
 * mix of an old and a new key.
 */
#include "processing-modules/Geyser.h"
#include "processing-modules/ChannelModuleWindows.h"

#include "processing-modules/ChannelModuleSupport.h"
#include "processing-modules/SignalWagons.h"

IMPLEMENT_DYNCREATE(CGeyser, CProcModuleBase)

CGeyser::CGeyser() : CProcModuleBase(input_required | output_required) { own_dialog = true; }

CGeyser::~CGeyser() { tessil::ForgetChannelModuleDialog(this); }

void CGeyser::OnPopupDialog() {
    if (tessil::ChannelModuleWindows* windows = tessil::GetChannelModuleWindows())
        windows->Show(*this);
}

void CGeyser::Lookup(lookup::mode mode) {
    if (CResourceSea* applicationSea = CSeaBase::ApplicationSea(); applicationSea != nullptr) {
        std::lock_guard<std::mutex> lock(m_keyLock);
        m_override.SeaLookup(mode, Name(), applicationSea);
    }
    CProcModuleBase::Lookup(mode);
}

void CGeyser::SetOverrideKey(CClavis const& key) {
    std::lock_guard<std::mutex> lock(m_keyLock);
    m_override = key;
}

CClavis CGeyser::OverrideKey() const {
    std::lock_guard<std::mutex> lock(m_keyLock);
    return m_override;
}

void CGeyser::OnTrainData(CTrain const& train) {
    CTrain copy(train);
    std::unique_ptr<CSignalieee32> scratch;
    if (CSignalieee32 const* signal = FindWagonObject(train, scratch)) {
        CClavis const override = OverrideKey();
        CClavis key(signal->clavis());
        bool overridden = false;
        // With an override of -1 everywhere except 7 in part 2, only part 2 changes. If no part is
        // set, the train keeps its own signal and m_output is not touched.
        for (unsigned part = 0; part < CClavis::elements; ++part)
            if (override[part] != -1) {
                key[part] = override[part];
                overridden = true;
            }
        if (overridden) {
            m_output = *signal;
            m_output.clavis() = key.Base();
            copy.replace(m_output);
        }
    }
    SendOutputData(copy);
}
