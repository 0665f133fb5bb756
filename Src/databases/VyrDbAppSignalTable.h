#pragma once
// CVyrDbAppSignalTable: the application signals of a parameter database (ApplicationSignal) and
// their properties (AppSignalProperty), looked up by id and by name. A signal without a property
// row gets the default property: sensor type 1, decibel reference 1, unit code and power 0.

#include "Dunmere/QtRecords.h"

#include "platform/core/CString.h"

#include <map>
#include "databases/FenmarkExport.h"

class CVyrDbConnection;

class FENMARK_EXPORT CVyrDbAppSignalTable {
public:
    // False when a table cannot be opened, has fewer columns than read (2 and 6) or columns of
    // the wrong kind, or no signal is named. The session use stays counted.
    bool ReadData(CVyrDbConnection* connection);
    int GetAppSigId(const CString& name) const;
    bool GetAppSigInfos(int id, CString& name, QVAppSignalProperty& property) const;
    int GetAppSigInfos(const CString& name, QVAppSignalProperty& property) const;
    const std::map<int, CString>& GetIdNameMap() const { return m_names; }
    const std::map<int, QVAppSignalProperty>& GetTableMap() const { return m_properties; }

private:
    std::map<int, CString> m_names;
    std::map<int, QVAppSignalProperty> m_properties;
};
