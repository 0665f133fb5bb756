#pragma once
// The test steps (modes) of the measurements: table "ModesPerMeasurement", one row per ident and
// mode id of "ModeId". Filled after a measurement was filed, from the modes of its protocol rows
// and of its archive rows (modes beginning with "." left out); a mode already there is not
// entered again. The table is optional: without it FillModes does nothing.
//
// Threads: one thread per object.

#include "production-database/ArchiveDataTable.h"
#include "production-database/DatabaseTableAccessor.h"
#include "production-database/IdNamePairs.h"
#include "production-database/IdStringTable.h"
#include "production-database/ProtocolTable.h"

#include "production-database/HolletExport.h"

class HOLLET_EXPORT CModesPerMeasurementTable : public CDatabaseTableAccessor {
public:
    static const CString TABLE;

    explicit CModesPerMeasurementTable(const CDatabaseConnectionData& settings);
    ~CModesPerMeasurementTable() override;

    // Inserts the ident and mode id held (batched while an inserter lives).
    void AddNewRow() override;
    void InsertMode(long ident, const CString& mode);
    void InsertModeId(long ident, long modeId);
    void AddModeIfMissing(long ident, const CString& mode);
    void AddModeIdIfMissing(long ident, long modeId);
    bool HasMode(long ident, long modeId) const;
    void FillModes(long ident);
    // Every mode some measurement has, as pairs of the mode member.
    void GetModes(CIdNamePairList& out, bool wildcard);

private:
    CIdTextTable m_modes;
    CDatabaseColumnLong m_ident{L"FkIdent"};
    CDatabaseColumnLong m_mode{L"FkMode"};
    CArchiveDataTable m_archive;
    CProtocolTable m_protocol;
    CDatabaseColumnList m_row{&m_ident, &m_mode};
};
