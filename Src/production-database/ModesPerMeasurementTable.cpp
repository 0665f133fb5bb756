/*
 * Keeps the link rows between measurements and their modes. FillModes gathers the modes of one
 * measurement from two sources and passes each through the AddIfMissing methods, which look for
 * the pair with HasMode before InsertModeId writes it through the shared row members.
 */
#include "production-database/ModesPerMeasurementTable.h"

const CString CModesPerMeasurementTable::TABLE = L"ModesPerMeasurement";

CModesPerMeasurementTable::CModesPerMeasurementTable(const CDatabaseConnectionData& settings)
    : CDatabaseTableAccessor(settings, TABLE), m_modes(settings, L"ModeId", true), m_archive(settings),
      m_protocol(settings) {}

CModesPerMeasurementTable::~CModesPerMeasurementTable() = default;

void CModesPerMeasurementTable::AddNewRow() { CDatabaseTableAccessor::AddNewRow(m_row, true); }

void CModesPerMeasurementTable::InsertModeId(long ident, long modeId) {
    m_ident = ident;
    m_mode = modeId;
    AddNewRow();
}

void CModesPerMeasurementTable::InsertMode(long ident, const CString& mode) {
    // A mode that gets no id is not entered (no row for the id -1).
    long modeId = -1;
    if (m_modes.GetCutID(mode, modeId, true))
        InsertModeId(ident, modeId);
}

// Compares through columns of its own, so the ident and mode held for the next AddNewRow stay as
// they are.
bool CModesPerMeasurementTable::HasMode(long ident, long modeId) const {
    CDatabaseColumnLong identColumn(m_ident.ColumnName()), modeColumn(m_mode.ColumnName());
    identColumn = ident;
    modeColumn = modeId;
    return RowsExist({&identColumn, &modeColumn});
}

void CModesPerMeasurementTable::AddModeIdIfMissing(long ident, long modeId) {
    if (!HasMode(ident, modeId))
        InsertModeId(ident, modeId);
}

void CModesPerMeasurementTable::AddModeIfMissing(long ident, const CString& mode) {
    long modeId = -1;
    if (m_modes.GetCutID(mode, modeId, true))
        AddModeIdIfMissing(ident, modeId);
}

void CModesPerMeasurementTable::FillModes(long ident) {
    if (!TableExists())
        return;
    // Held to the end of the method, so that both readers and the inserts between them work within
    // one open connection.
    COpenConnection token = GetOpenConnection();
    auto protocolModes = m_protocol.GetModeReader(ident);
    for (bool more = !protocolModes->Empty(); more; more = protocolModes->MoveNext())
        AddModeIdIfMissing(ident, protocolModes->FkMode());
    auto archiveModes = m_archive.GetModeReader(ident);
    for (bool more = !archiveModes->Empty(); more; more = archiveModes->MoveNext()) {
        // Protocol rows carry a mode id, archive rows the text, which AddModeIfMissing first turns
        // into an id. The empty test guards the access to the first character.
        const CString mode = archiveModes->Mode();
        if (!mode.IsEmpty() && mode[0] != L'.')
            AddModeIfMissing(ident, mode);
    }
}

void CModesPerMeasurementTable::GetModes(CIdNamePairList& out, bool wildcard) {
    // The condition limits the list to ids that occur in this table.
    m_modes.GetIdNamePairs(out, CMember::MODE, wildcard,
                           L"[ID] IN ( SELECT [" + m_mode.ColumnName() + L"] FROM [" + TABLE + L"])");
}
