#pragma once
// CGeyser passes every train on and rewrites the key of the float signal it carries: each part
// of the override key that is set (not -1) replaces the signal's part. The key dialog hands a
// confirmed key over with SetOverrideKey; the worker takes the six parts as one unit.

#include "processing-modules/ProcModuleBase.h"

#include "Sibrant/Clavis.h"
#include "Sibrant/Signalieee32.h"

#include <mutex>
#include "processing-modules/TessilExport.h"

class TESSIL_EXPORT CGeyser : public CProcModuleBase {
    DECLARE_DYNCREATE(CGeyser)
public:
    CGeyser();
    ~CGeyser() override;

    void Lookup(lookup::mode mode) override;
    // The key dialog with the override key; its confirmation comes back through SetOverrideKey.
    void OnPopupDialog() override;
    // The key dialog's confirmation.
    void SetOverrideKey(CClavis const& key);
    CClavis OverrideKey() const;

protected:
    void OnTrainData(CTrain const& train) override;

private:
    mutable std::mutex m_keyLock;
    CClavis m_override;
    CSignalieee32 m_output;
};
