#include "production-database/ProtocolCrossReferenceTable.h"

#include "production-database/ConnectionCache.h"
#include "production-database/DatabaseReader.h"

#include "archive/EzakeweStore.h"
#include "archive/GtrProtocolStore.h"

const CString CProtocolCrossReferenceTable::TABLE = L"ProtocolCrossReference";

CProtocolCrossReferenceTable::CProtocolCrossReferenceTable(const CDatabaseConnectionData& settings)
    : CDatabaseTableAccessor(settings, TABLE), m_modes(settings, L"ModeId", true),
      m_instances(settings, L"InstanceId", true), m_locations(settings, L"LocationId", true),
      m_instruments(settings, L"InstrumentId", true), m_parameters(settings, L"InstrParamId", true),
      m_known(std::make_unique<CConnectionCache<Key, bool>>(settings, TABLE)) {}

CProtocolCrossReferenceTable::~CProtocolCrossReferenceTable() = default;

void CProtocolCrossReferenceTable::AddNewRow() {
    for (int attempt = 0; attempt < kInsertAttempts; ++attempt) {
        if (InsertRow() > 0)
            return;
        // Another writer entered this key, or took the number: look again.
        if (RowExists())
            return;
    }
    CString text;
    text.Format(L"Cannot add a row to the table '%s': %d inserts met rows of other writers.", TABLE.GetString(),
                kInsertAttempts);
    throw CDatabaseAccessorException(text);
}

long CProtocolCrossReferenceTable::InsertRow() {
    CString names = L"[" + m_pkIdent.ColumnName() + L"]";
    CString values = L"COALESCE(MAX([" + m_pkIdent.ColumnName() + L"]), 0) + 1";
    for (const CDatabaseColumn* column : m_data) {
        names += L",[" + column->ColumnName() + L"]";
        values += L",CAST(? AS INTEGER)";
    }
    // "WHERE 1=1" keeps SQLite from reading ON CONFLICT as a join condition.
    return ExecuteSqlCommand(L"INSERT INTO [" + TABLE + L"] (" + names + L") SELECT " + values + L" FROM [" + TABLE +
                                 L"] WHERE 1=1 ON CONFLICT DO NOTHING",
                             WhereValues(m_data));
}

void CProtocolCrossReferenceTable::SetKey(const CString& mode, const CString& instance, const CString& location,
                                          const CString& instrument, const CString& parameter) {
    struct Member {
        CIdTextTable& table;
        const CString& text;
        CDatabaseColumnLong& column;
    };
    const Member members[] = {{m_modes, mode, m_mode},
                              {m_instances, instance, m_instance},
                              {m_locations, location, m_location},
                              {m_instruments, instrument, m_instrument},
                              {m_parameters, parameter, m_parameter}};
    for (const Member& member : members) {
        long id = -1;
        member.table.GetCutID(member.text, id, true);
        member.column = id;
    }
}

void CProtocolCrossReferenceTable::EnsureRowsExist(CGtrProtocolStore& store) {
    struct Release {
        CGtrProtocolStore& store;
        ~Release() { store.LeereTempProtListe(nullptr); }
    } release{store};
    store.BildeTempProtListe(nullptr);
    CObList* items = store.Protokolle();
    if (!items)
        return;
    for (POSITION pos = items->GetHeadPosition(); pos;) {
        const auto* item = dynamic_cast<const CProtocolItem*>(items->GetNext(pos));
        if (!item)
            continue;
        const CQuinterMFC& key = item->Quinter();
        SetKey(key.Mode(), key.GetChanPlusSensor(), key.Location(), key.Instrument(), key.Parameter());
        EnsureRowExists();
    }
}

void CProtocolCrossReferenceTable::EnsureRowsExist(CEzakeweStore& store) {
    for (unsigned i = 0; i < store.Anzahl(); ++i) {
        SetKey(store.EintragMode(i), store.EintragChanPlusSensor(i), store.EintragLocation(i),
               store.EintragInstrument(i), store.EintragParameter(i));
        EnsureRowExists();
    }
}

void CProtocolCrossReferenceTable::EnsureRowExists() {
    if (!RowExists())
        AddNewRow();
}

bool CProtocolCrossReferenceTable::RowExists() {
    const Key key{m_mode.m_value, m_instance.m_value, m_location.m_value, m_instrument.m_value, m_parameter.m_value};
    bool known = false;
    if (m_known->Find(key, known))
        return true;
    CDatabaseReader reader = GetDatabaseReader(L"SELECT COUNT(*) AS [" + m_rowExists.ColumnName() + L"] FROM [" +
                                                   TABLE + L"] WHERE " + CreateWhereString(m_data),
                                               {&m_rowExists}, WhereValues(m_data));
    const bool exists = !reader->Empty() && m_rowExists.m_value >= 1;
    if (exists)
        m_known->Store(key, true);
    return exists;
}

void CProtocolCrossReferenceTable::GetQuinterList(CIdNameQuinterList& out) {
    CDatabaseReader reader = GetTableReader(CString(), m_data);
    if (reader->Empty())
        return;
    do {
        CString names[5];
        m_modes.GetName(m_mode.m_value, names[0]);
        m_instances.GetName(m_instance.m_value, names[1]);
        m_locations.GetName(m_location.m_value, names[2]);
        m_instruments.GetName(m_instrument.m_value, names[3]);
        m_parameters.GetName(m_parameter.m_value, names[4]);
        out.emplace_back(CIdNamePair(m_mode.m_value, names[0], CMember::Mode()),
                         CIdNamePair(m_instance.m_value, names[1], CMember::Channel()),
                         CIdNamePair(m_location.m_value, names[2], CMember::Location()),
                         CIdNamePair(m_instrument.m_value, names[3], CMember::Instrument()),
                         CIdNamePair(m_parameter.m_value, names[4], CMember::Parameter()));
    } while (reader->MoveNext());
}
