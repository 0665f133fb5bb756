// The mosaic window's error list: the result shop's error entries of the test object, sorted by
// the user's key, with the report's headline in the colour of the overall result above them.

#include "evaluation/DiggerWindowModule.h"
#include "platform/core/LibraryStrings.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/ReportTexts.h"
#include "evaluation/ResultShop.h"
#include "evaluation/VerdanStrings.h"
#include "evaluation/internal/ViewTexts.h"

#include "Sibrant/Clavis.h"

#include <algorithm>
#include <cwchar>

namespace {

// The sort keys of the error list.
enum ErrorSort : int {
    // These numbers are also what OptionenLookup reads and range-checks as 0 to 5, so renumbering
    // them changes the meaning of stored settings.
    kSortStep = 0,
    kSortInstrument = 1,
    kSortPriority = 2,
    kSortLocation = 3,
    kSortCode = 4,
    kSortSensor = 5
};

// Two decimals, padded to five characters: 3.14159 becomes " 3.14", while 1234.5 simply grows to
// "1234.50".
CString Figure(float value) {
    CString text;
    text.Format(L"%5.2f", value);
    return text;
}

}  // namespace

using view_texts::OrEmpty;

// Rebuilds the columns and notes where the movable ones land. Code and description must stay the
// first two, because the rows are filled through the fixed indices 0 and 1.
void CDiggerWindowModule::FehlerlisteSpalten() {
    m_errorColumns.clear();
    auto add = [this](CString const& caption, bool right, int width) {
        m_errorColumns.push_back({caption, right, width});
        return static_cast<int>(m_errorColumns.size()) - 1;
    };
    add(platform::LoadLibraryString(verdan_text::ErrorCode), false, 40);
    add(platform::LoadLibraryString(verdan_text::Description), false, 200);
    m_errorStepColumn = add(Clavis::ModeName(), false, 55);
    m_errorInstrumentColumn = add(Clavis::InstrumentName(), false, 70);
    CString location;
    location.Format(L"%s / %s", static_cast<wchar_t const*>(Clavis::LocationName()),
                    static_cast<wchar_t const*>(Clavis::ChannelName()));
    m_errorLocationColumn = add(location, false, 70);
    // Without the sensor column the index is -1 and the value column moves up from 6 to 5.
    m_errorSensorColumn = Options().sensorColumn != 0 ? add(Clavis::SensorName(), false, 40) : -1;
    m_errorValueColumn = add(platform::LoadLibraryString(verdan_text::Value), true, 40);
    // The index of the limit column is not kept: the rows reach it as the value column plus one,
    // so nothing may be put between the two.
    add(platform::LoadLibraryString(verdan_text::Limit), true, 40);
}

// Rebuilds headline, colour and rows from the shop, then pushes them to an open window. The
// columns are laid out here only when there are none yet; a changed sensor option therefore takes
// effect with the next full refresh.
void CDiggerWindowModule::FehlerlisteFuellen() {
    if (m_errorColumns.empty())
        FehlerlisteSpalten();
    // The dashes stay unless a nonzero result is published and a text is found for it.
    m_errorInfo = L"---";
    unsigned result = 0;
    unsigned defects = 0;
    CString headline;
    if (report_texts::Published(result, defects) && result != 0 && report_texts::Get(result, headline))
        m_errorInfo = headline;
    m_errorRows.clear();
    m_errorInfoColour = QuarnDefs::color_grey;
    if (m_shop != nullptr) {
        QuarnDefs::result_color_t colour = QuarnDefs::color_grey;
        m_shop->GetResultForMode(-1, nullptr, &colour, nullptr);
        m_errorInfoColour = colour;
    }
    if (m_shop != nullptr && m_shop->HasErrors(-1)) {
        std::vector<CResultShop::error_entry_t> entries;
        if (m_sortKey == kSortPriority) {
            m_shop->GetErrors(entries, CResultShop::sort_by_priority, -1);
        } else {
            // Fetched in key order first, because the sorts below are stable: entries with the
            // same code or name keep that order among themselves.
            m_shop->GetErrors(entries, CResultShop::sort_by_key, -1);
            auto name = [this](CResultShop::error_entry_t const& entry) -> CString {
                QClavis const& key = entry.clavis;
                switch (m_sortKey) {
                case kSortStep: return OrEmpty(m_instance.ModeName(key.part[0]));
                case kSortInstrument: return OrEmpty(m_instance.InstrumentName(key.part[1]));
                case kSortLocation: return OrEmpty(m_instance.LocationName(key.part[3]));
                case kSortSensor: return OrEmpty(m_instance.ApplicationSignalName(key.part[5]));
                default: return CString();
                }
            };
            if (m_sortKey == kSortCode) {
                std::stable_sort(entries.begin(), entries.end(),
                                 [](auto const& a, auto const& b) { return a.error.Code < b.error.Code; });
            } else {
                // Each name is looked up once per entry and sorted together with the entry's
                // index. The names B, A, B for entries 0, 1, 2 give the order 1, 0, 2.
                std::vector<std::pair<CString, size_t>> order;
                for (size_t i = 0; i < entries.size(); ++i)
                    order.emplace_back(name(entries[i]), i);
                // Compares character codes, not by language rules, so "Z" comes before "a".
                std::stable_sort(order.begin(), order.end(),
                                 [](auto const& a, auto const& b) { return std::wcscmp(a.first, b.first) < 0; });
                std::vector<CResultShop::error_entry_t> sorted;
                sorted.reserve(entries.size());
                for (auto const& [text, i] : order)
                    sorted.push_back(entries[i]);
                entries.swap(sorted);
            }
        }
        auto const& codes = m_instance.ErrorCode();
        for (auto const& entry : entries) {
            verdan::ErrorListRow& row = m_errorRows.emplace_back();
            // The serial, not the row number or a pointer, leads from a row back to the shop's
            // entry in FehlerZeigen.
            row.serial = entry.error.Serial;
            row.cells.resize(m_errorColumns.size());
            QClavis const& key = entry.clavis;
            auto const record = codes.find(QIdx1(entry.error.Code));
            if (record != codes.end()) {
                row.cells[0].Format(L"%d", record->second.ExternCode);
                row.cells[1] = record->second.ErrorText;
            } else {
                // A code without a record is shown as its internal number in brackets, for
                // instance "(17)", to set it apart from the external codes.
                row.cells[0].Format(L"(%d)", entry.error.Code);
                row.cells[1] = platform::LoadLibraryString(verdan_text::DefectCodeUndefined);
            }
            row.cells[static_cast<size_t>(m_errorStepColumn)] = OrEmpty(m_instance.ModeName(key.part[0]));
            row.cells[static_cast<size_t>(m_errorInstrumentColumn)].Format(
                L"%s %s", OrEmpty(m_instance.InstrumentName(key.part[1])),
                OrEmpty(m_instance.InstrumentParamName(key.part[4])));
            row.cells[static_cast<size_t>(m_errorLocationColumn)].Format(
                L"%s %s", OrEmpty(m_instance.LocationName(key.part[3])), OrEmpty(m_instance.ChannelName(key.part[2])));
            if (m_errorSensorColumn >= 0)
                row.cells[static_cast<size_t>(m_errorSensorColumn)] =
                    OrEmpty(m_instance.ApplicationSignalName(key.part[5]));
            row.cells[static_cast<size_t>(m_errorValueColumn)] = Figure(entry.error.Value);
            row.cells[static_cast<size_t>(m_errorValueColumn) + 1] = Figure(entry.error.Limit);
        }
    }
    if (verdan::DiggerWindows* windows = verdan::GetDiggerWindows())
        if (windows->IsOpen(*this))
            windows->ShowErrorList(*this);
}

// Selects the tree item of an error row. The entry is looked up anew because the shop may have
// changed since the list was filled; if it is gone, nothing happens. If the entry has no tree
// item, the search gives -1, which clears the selection and the focus key.
void CDiggerWindowModule::FehlerZeigen(int row) {
    if (m_shop == nullptr || row < 0 || static_cast<size_t>(row) >= m_errorRows.size())
        return;
    auto const* entry = m_shop->FindErrorEntry(m_errorRows[static_cast<size_t>(row)].serial);
    if (entry == nullptr)
        return;
    BaumItemWaehlen(BaumItemSuchen(verdan::digger_level::kSeparator, entry->first));
}
