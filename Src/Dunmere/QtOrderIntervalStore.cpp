#include "Dunmere/QtOrderIntervalStore.h"

#include "Bellcove/PrWin.h"
#include "platform/core/CString.h"

#include <algorithm>
#include <cwchar>
#include <string>

using Definition = QVSpecIntervalEntry::Definition;

namespace OrderInterpreter {
namespace {

bool EndsTerm(wchar_t c) { return c == 0 || c == L'+' || c == L'-' || c == L';'; }

template <class T, class ReadNumber>
int ParseTermWith(T& value, const wchar_t* text, wchar_t letter, ReadNumber read) {
    value = 0;
    const wchar_t* at = std::wcschr(text, letter);
    if (at == nullptr)
        return 1;
    int result = 2;
    const wchar_t* end = nullptr;
    if (at[1] == L'x' || at[1] == L'X') {
        value = 1;
        result = 3;
        end = at + 2;
    } else {
        end = read(at + 1, value);
        if (end == at + 1)
            return 0;
    }
    if (at != text) {
        if (at[-1] == L'-')
            value = -value;
        else if (at[-1] != L'+')
            return 0;
    }
    return EndsTerm(*end) ? result : 0;
}

}  // namespace

int ParseTerm(float& value, const wchar_t* text, wchar_t letter) {
    return ParseTermWith(value, text, letter, [](const wchar_t* from, float& v) {
        wchar_t* end = nullptr;
        v = static_cast<float>(std::wcstod(from, &end));
        return static_cast<const wchar_t*>(end);
    });
}

int ParseTerm(int32_t& value, const wchar_t* text, wchar_t letter) {
    return ParseTermWith(value, text, letter, [](const wchar_t* from, int32_t& v) {
        wchar_t* end = nullptr;
        v = static_cast<int32_t>(std::wcstol(from, &end, 10));
        return static_cast<const wchar_t*>(end);
    });
}

std::pair<bool, bool> ParsePosition(Definition& position, const wchar_t* text) {
    position.clear();
    const int f = ParseTerm(position.frequency(), text, L'F');
    const int o = ParseTerm(position.order(), text, L'O');
    const int m = ParseTerm(position.modulation(), text, L'M');
    const int l = ParseTerm(position.lines(), text, L'L');
    const int h = ParseTerm(position.harmonic(), text, L'H');
    if (f == 0 || o == 0 || m == 0 || l == 0 || h == 0)
        return {false, false};
    const bool hasF = f >= 2;
    if (hasF && (m >= 2 || h >= 2))
        return {false, false};
    const bool hasOrder = o >= 2 || m >= 2 || h >= 2;
    position.domain() = static_cast<QVSpecIntervalEntry::domain_t>((hasF ? 1 : 0) + (hasOrder ? 2 : 0));
    return {true, h == 3};
}

int ReportSyntaxError(const wchar_t* text) {
    std::wstring message = L"OrderInterpreter::GetSpecPositions(): Syntax error in order definition '";
    message += text;
    message += L"', treating it as empty.\n";
    PrWin::Output(message.c_str(), PrWin::CatParameterDataBase, PrWin::StyleWarning);
    return 0;
}

unsigned GetSpecPositions(const wchar_t* text, Definition* positions, unsigned maximum) {
    if (text == nullptr || *text == 0)
        return 0;
    std::wstring copy;
    for (const wchar_t* c = text; *c != 0; ++c)
        if (*c != L' ')
            copy += *c == L',' ? L'.' : *c;

    unsigned count = 0;
    int seriesFirst = -1;
    size_t from = 0;
    while (count < maximum && from <= copy.size()) {
        const size_t cut = std::min(copy.find(L';', from), copy.size());
        const std::wstring position = copy.substr(from, cut - from);
        const auto [ok, series] = ParsePosition(positions[count], position.c_str());
        if (!ok || (seriesFirst >= 0 && !series))
            return static_cast<unsigned>(ReportSyntaxError(text));
        if (series && seriesFirst < 0)
            seriesFirst = static_cast<int>(count);
        ++count;
        from = cut + 1;
    }
    if (seriesFirst < 0)
        return count;
    // The group runs to the last position read; its copies carry harmonics 2, 3, ...
    const unsigned group = count - static_cast<unsigned>(seriesFirst);
    for (int harmonic = 2; count + group <= maximum; ++harmonic)
        for (unsigned k = 0; k < group; ++k) {
            positions[count] = positions[seriesFirst + k];
            positions[count].harmonic() = static_cast<float>(harmonic);
            ++count;
        }
    return count;
}

}  // namespace OrderInterpreter

CQtSpecIntervalStore::CQtSpecIntervalStore() : CQParamTypedTable(L"<PiSpecIntervalStore>") {}

void CQtSpecIntervalStore::ProcessTables(int id, const wchar_t* text, unsigned nr_orders) {
    Definition positions[max_orders];
    const unsigned n = OrderInterpreter::GetSpecPositions(text, positions, std::min(nr_orders, max_orders));
    if (n == 1) {
        emplace(QIdx2(id, 0), QVSpecIntervalEntry(positions[0], positions[0]));
        return;
    }
    if (n % 2 != 0) {
        PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                      L"CQtSpecIntervalStore::ProcessTables():\nIpSvOfSpec contains entry with %u terms. Number of "
                      L"terms has to be one ore even. Entrys id is %d. Definition ignored\n",
                      n, id);
        return;
    }
    for (unsigned k = 0; k < n; k += 2)
        emplace(QIdx2(id, static_cast<int>(k)), QVSpecIntervalEntry(positions[k], positions[k + 1]));
}

void CQtSpecIntervalStore::Build(unsigned nr_orders) {
    if (nr_orders > max_orders) {
        PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                      L"QtSpecIntervalStore: nr_orders %d > max_orders %d.\n", static_cast<int>(nr_orders),
                      static_cast<int>(max_orders));
        return;
    }
    auto a = m_interpretation.Begin();
    auto d = m_definition.Begin();
    auto b = m_reference.Begin();
    while (a != m_interpretation.End() && d != m_definition.End() && b != m_reference.End()) {
        if (d->first < a->first)
            ++d;
        else if (a->first < d->first)
            ++a;
        else if (b->first < a->first)
            ++b;
        else if (a->first < b->first)
            ++a, ++d;
        else {
            QVIpSvOfSpec record;
            record.interpretation = a->second;
            record.definition = d->second;
            record.reference = b->second;
            m_ipSvOfSpec[QIdx1(a->first)] = record;
            ProcessTables(a->first, record.definition, nr_orders);
            ++a, ++d, ++b;
        }
    }
}

void CQtSpecIntervalStore::Purge() {
    CQParamTypedTable::Purge();
    m_ipSvOfSpec.clear();
}

void CQtSpecIntervalStore::Reload() {
    Purge();
    m_interpretation.Reset();
    m_definition.Reset();
    m_reference.Reset();
    Build(max_orders);
}

const wchar_t* CQtSpecIntervalStore::DefinitionText(int id) const {
    const auto it = m_ipSvOfSpec.find(QIdx1(id));
    return it == m_ipSvOfSpec.end() ? nullptr : it->second.definition;
}

std::pair<CQtSpecIntervalStore::const_iterator, CQtSpecIntervalStore::const_iterator>
CQtSpecIntervalStore::Entries(int id) const {
    return {lower_bound(QIdx2(id, -1)), lower_bound(QIdx2(id + 1, -1))};
}

unsigned CQtSpecIntervalStore::Range(const wchar_t* text, QVSpecIntervalEntry* entries, unsigned n) {
    Definition positions[max_orders];
    const unsigned count = OrderInterpreter::GetSpecPositions(text, positions, std::min(n, max_orders));
    for (unsigned k = 0; k + 1 < count; k += 2)
        entries[k / 2] = QVSpecIntervalEntry(positions[k], positions[k + 1]);
    return count / 2;
}
