#include "archive-presentation/database/DravikErgebnisListe.h"

#include "archive-presentation/database/DravikQuery.h"
#include "archive-presentation/PellionStrings.h"

#include "production-database/DatabaseAccessor.h"
#include "production-database/MainDataQueries.h"
#include "production-database/TemporaryTable.h"

#include "platform/core/MessageBox.h"

#include <algorithm>
#include <set>

namespace {

using Werte = std::map<long, std::set<std::wstring>>;

// An ident's values of one reader: a measurement may hold several values of a key, and a row the
// measurement reader does not deliver is simply never asked for.
CString ListeText(const Werte& werte, long ident) {
    auto at = werte.find(ident);
    if (at == werte.end())
        return CString();
    std::wstring text;
    for (const std::wstring& value : at->second)
        text += (text.empty() ? L"" : L",") + value;
    return CString(text.c_str());
}

void ZusatzLesen(CMainDataTable& main, CTemporaryTable& set, const CIdNamePair& key, Werte& out) {
    CMainDataTable::CAdditionalReader reader = main.GetAdditionalColumn(set, key);
    for (bool more = !reader.first->Empty(); more; more = reader.first->MoveNext())
        out[reader.second->m_ident.m_value].insert(reader.second->m_value.m_value.GetString());
}

void ModiLesen(CMainDataTable& main, CTemporaryTable& set, Werte& out) {
    auto modes = main.GetModeColumn(set);
    if (modes->Empty() && modes->m_ident == 0)
        return;
    // The last group answers the end already; a further step leaves it standing.
    for (;;) {
        out[modes->m_ident].insert(modes->m_modes.GetString());
        const long before = modes->m_ident;
        const bool end = modes->MoveNext();
        if (end && modes->m_ident == before)
            break;
    }
}

void Laenger(CString& muster, const CString& text) {
    if (text.GetLength() > muster.GetLength())
        muster = text;
}

}  // namespace

void CDravikErgebnisListe::Lesen(CDravikQuery& query) {
    CDravikColumnConfig& config = query.Spalten();
    CMainDataTable& main = query.HauptDaten();
    CTemporaryTable& preview = query.Preview();
    const CIdNamePairList& keys = query.Zusatzschluessel();
    for (;;) {
        spalten.assign(kColumns, Spalte());
        zeilen.clear();
        std::vector<Werte> zusatz(kColumns);
        bool neu = false;
        for (unsigned j = 0; j < kColumns && !neu; ++j) {
            if (config.GetColumnType(j) != CDravikColumnConfig::ColumnTypeAdditional)
                continue;
            auto key = std::find_if(keys.begin(), keys.end(), CIdNamePair::HasId(config.GetColumnId(j)));
            if (key == keys.end()) {
                if (keys.empty()) {
                    config.SetColumn(j, CDravikColumnConfig::ColumnTypeStandard, 0);
                    neu = true;
                    continue;
                }
                // A key that is gone: the column becomes "---", which holds no values.
                key = keys.begin();
                config.SetColumn(j, CDravikColumnConfig::ColumnTypeAdditional, static_cast<int>(key->ID()));
            }
            if (!key->IsWildcard())
                ZusatzLesen(main, preview, *key, zusatz[j]);
            spalten[j].titel = key->Name();
        }
        if (neu)
            continue;
        Werte modi;
        bool modiGelesen = false;
        for (unsigned i = 0; i < kColumns; ++i) {
            Spalte& spalte = spalten[i];
            spalte.aktiv = config.IsActive(i);
            if (!spalte.aktiv) {
                spalte.titel.Empty();
                continue;
            }
            switch (config.GetColumnType(i)) {
            case CDravikColumnConfig::ColumnTypeStandard:
                spalte.titel = CMainDataTable::CMeasurementReaderColumns::GetColumnName(config.GetColumnId(i));
                spalte.muster = spalte.titel;
                if (spalte.muster.GetLength() < 5)
                    spalte.muster += L"X";
                break;
            case CDravikColumnConfig::ColumnTypeAdditional: spalte.muster = spalte.titel; break;
            default:
                spalte.titel = PellionLoadString(kTextSpalte);
                spalte.muster = spalte.titel;
                if (!modiGelesen)
                    ModiLesen(main, preview, modi);
                modiGelesen = true;
                break;
            }
        }
        CMainDataTable::CMeasurementReader reader = main.GetMeasurementReader(preview);
        for (bool more = !reader.first->Empty(); more; more = reader.first->MoveNext()) {
            Zeile zeile;
            zeile.ident = reader.second->m_ident.m_value;
            zeile.zellen.resize(kColumns);
            for (unsigned i = 0; i < kColumns; ++i) {
                if (!spalten[i].aktiv)
                    continue;
                CString& zelle = zeile.zellen[i];
                switch (config.GetColumnType(i)) {
                case CDravikColumnConfig::ColumnTypeStandard:
                    if (auto* column = reader.second->GetColumnAddress(config.GetColumnId(i)))
                        zelle = column->m_value;
                    break;
                case CDravikColumnConfig::ColumnTypeAdditional: zelle = ListeText(zusatz[i], zeile.ident); break;
                default: zelle = ListeText(modi, zeile.ident); break;
                }
                Laenger(spalten[i].muster, zelle);
            }
            zeilen.push_back(std::move(zeile));
        }
        spalten[0].muster += L"M ";
        return;
    }
}

std::map<long, int64_t> DravikZeiten(CDravikQuery& query) {
    std::map<long, int64_t> times;
    CMainDataTable::CMeasurementReader reader = query.HauptDaten().GetMeasurementReader(query.Preview());
    for (bool more = !reader.first->Empty(); more; more = reader.first->MoveNext())
        times[reader.second->m_ident.m_value] = static_cast<int64_t>(reader.second->m_time.m_value.GetTime());
    return times;
}

int DravikCompareTimes(const std::map<long, int64_t>& times, long a, long b) {
    const auto at = [&](long ident) {
        auto found = times.find(ident);
        return found == times.end() ? int64_t{0} : found->second;
    };
    const int64_t ta = at(a), tb = at(b);
    return ta < tb ? -1 : ta > tb ? 1 : 0;
}

void DravikMarkSelected(std::vector<bool>& checked, const std::vector<bool>& selected, int how) {
    for (size_t i = 0; i < checked.size() && i < selected.size(); ++i) {
        if (!selected[i])
            continue;
        if (checked[i] && (how == 2 || how == 3))
            checked[i] = false;
        else if (!checked[i] && (how == 1 || how == 2))
            checked[i] = true;
    }
}

void DravikMarkAll(std::vector<bool>& checked, int how) {
    for (size_t i = 0; i < checked.size(); ++i) {
        if (checked[i] && how > 1)
            checked[i] = false;
        else if (!checked[i] && how < 3)
            checked[i] = true;
    }
}

int DravikFillTable(CDravikQuery& query, CTemporaryTable& table, const std::vector<std::pair<long, bool>>& rows,
                    bool checked) {
    table.ClearTable(CString());
    int added = 0;
    {
        auto inserter = table.GetBatchInserter();
        for (const auto& [ident, mark] : rows)
            if (mark == checked) {
                table.AddNewRow(ident);
                ++added;
            }
        inserter.Flush();
    }
    if (checked && added == 0) {
        table = query.Preview();
        return table.Rows();
    }
    return added;
}

bool DravikCondense(CDravikQuery& query, std::vector<std::pair<long, bool>>& rows) {
    if (std::none_of(rows.begin(), rows.end(), [](const auto& row) { return row.second; }))
        return false;
    try {
        for (auto at = rows.begin(); at != rows.end();) {
            if (at->second) {
                ++at;
                continue;
            }
            query.Preview().RemoveRow(at->first);
            at = rows.erase(at);
        }
    } catch (const CDatabaseAccessorException& error) {
        AfxMessageBox(error.ErrorMessage(), MB_OK | MB_ICONERROR);
    }
    query.SetQueryMode(false);
    return true;
}

void DravikDeleteRows(CDravikQuery& query, const std::vector<long>& idents) {
    try {
        for (long ident : idents)
            query.Preview().RemoveRow(ident);
    } catch (const CDatabaseAccessorException& error) {
        AfxMessageBox(error.ErrorMessage(), MB_OK | MB_ICONERROR);
    }
    query.SetQueryMode(false);
}

bool CDravikSpaltenVerteilung::Verteilen(std::vector<int>& widths, const std::vector<bool>& active, int clientWidth,
                                         int scrollBarWidth) {
    const int n = static_cast<int>(widths.size());
    if (n < 2 || clientWidth <= n)
        return false;
    const auto shown = [&](int column) {
        return column - 1 < static_cast<int>(active.size()) && active[static_cast<size_t>(column - 1)];
    };
    const int available = clientWidth - 4 - scrollBarWidth;
    long long sum = 0;
    for (int w : widths)
        sum += w;
    long long rest = available - sum;
    if (rest == 0 || sum <= 0)
        return false;
    const double difference = static_cast<double>(available - sum);
    for (int i = 1; i < n; ++i) {
        if (!shown(i))
            continue;
        int& w = widths[static_cast<size_t>(i)];
        const int step = static_cast<int>(w * difference / static_cast<double>(sum) + 0.5);
        if (w + step > kMinimum) {
            w += step;
            rest -= step;
        } else {
            rest += w - kMinimum;
            w = kMinimum;
        }
    }
    if (m_position < 1 || m_position > n - 1)
        m_position = 1;
    while (rest != 0) {
        const int direction = rest > 0 ? 1 : -1;
        bool changed = false;
        for (int k = 0; k < n - 1 && rest != 0; ++k) {
            if (direction != m_direction)
                m_direction = direction;
            else if (direction > 0)
                m_position = m_position >= n - 1 ? 1 : m_position + 1;
            else
                m_position = m_position <= 1 ? n - 1 : m_position - 1;
            int& w = widths[static_cast<size_t>(m_position)];
            if (shown(m_position) && w + direction > kMinimum) {
                w += direction;
                rest -= direction;
                changed = true;
            }
        }
        if (!changed)
            break;
    }
    return true;
}
