#pragma once
// The seven settings of the customer query, bound to the application sea: five per connection
// (under the query's settings prefix, the connection name and "_DravDlg") and two shared by
// every connection (under "Standard_DravDlg"). Each stands under "<owner>-<name>".

#include "archive-presentation/PellionExport.h"

#include "production-database/CollectorProperties.h"

#include "platform/core/CString.h"

class PELLION_EXPORT CDravikQuerySettings {
public:
    explicit CDravikQuerySettings(const CString& prefix);
    CDravikQuerySettings(const CDravikQuerySettings&) = delete;
    CDravikQuerySettings& operator=(const CDravikQuerySettings&) = delete;

    // The owner first, then the shared owner; a missing entry keeps the value held.
    void LoadSettings();
    void SaveSettings();
    // Which delay the automatic query waits after the last change of the filters: the time-out
    // when set, else the fixed 1500 ms (the query runs by itself either way).
    bool AutoQueryOn() const { return m_autoQuery; }
    unsigned AutoQueryDelay() const { return m_autoQueryTimeout; }

    CPropertyOwner m_owner;
    CPropertyOwner m_standardOwner;
    CBoolProperty m_autoQuery;
    CUIntProperty m_autoQueryTimeout;
    CUIntProperty m_autoDisplayMax;
    CBoolProperty m_quickAndDirtyQueries;
    CBoolProperty m_queryForBaseTypes;
    CBoolProperty m_autoCloseQueryDialog;
    CUIntProperty m_protokollwerteLadenMax;
};
