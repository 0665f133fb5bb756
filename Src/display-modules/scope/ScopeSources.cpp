/*
 * Keeps one on/off flag per kind of curve and turns a scope's curve registry into list rows.
 * Toggle flips the flags, Admits maps a key's mode to its flag, and Rows drops the entries that
 * Admits refuses. ColumnsOf ignores the filter and looks at the whole registry.
 */
#include "display-modules/scope/ScopeSources.h"

#include "display-modules/scope/LimitScopeModule.h"

namespace {

// Constructing a std::wstring from a null pointer is undefined, so a null name becomes an empty
// cell.
std::wstring Text(wchar_t const* text) { return text != nullptr ? text : L""; }

}  // namespace

namespace panoret {

ScopeSources::ScopeSources() {
    m_filter[0] = true;
    m_filter[1] = true;
}

// The range test must come before the index: store 96 reads slot 98, the last one.
bool ScopeSources::MeanOn(int store) const { return store >= 0 && store <= kMenuStores && m_filter[2 + store]; }

bool ScopeSources::Admits(int mode) const {
    if (mode == 0)
        return m_filter[0];
    if (mode == CLimitScopeModule::kLimitMode)
        return m_filter[1];
    // Modes between the limit mode and the mean mode fall through to true.
    if (mode >= CLimitScopeModule::kMeanMode)
        return MeanOn(mode - CLimitScopeModule::kMeanMode);
    return true;
}

bool ScopeSources::Toggle(unsigned command) {
    size_t index = 0;
    if (command == kMeasuredCommand)
        index = 0;
    else if (command == kLimitsCommand)
        index = 1;
    else if (command >= kMeanCommand && command <= kMeanCommand + kMenuStores)
        index = 2 + (command - kMeanCommand);
    else
        return false;
    // Command 32787, for example, is store 3 and flips slot 5.
    m_filter[index] = !m_filter[index];
    return true;
}

ScopeSources::Columns ScopeSources::ColumnsOf(CScopeModule::Registry const& registry) {
    Columns columns;
    if (registry.empty())
        return columns;
    CClavis const& first = registry.begin()->first;
    // Comparing with the first key suffices: if two entries differ, at least one differs from the
    // first.
    for (auto const& [key, entry] : registry) {
        columns.instrument = columns.instrument || key.Instrument() != first.Instrument();
        columns.sensor = columns.sensor || key.Sensor() != first.Sensor();
    }
    return columns;
}

std::vector<SourceRow> ScopeSources::Rows(CScopeModule::Registry const& registry, CQtParamInstance const& names,
                                          CString (*storeName)(int store)) const {
    std::vector<SourceRow> rows;
    for (auto const& [key, entry] : registry) {
        if (!Admits(key.Mode()))
            continue;
        SourceRow row;
        row.key = key;
        row.shown = !entry.hidden;
        row.location = Text(names.LocationName(key.Location()));
        row.channel = Text(names.ChannelName(key.Channel()));
        row.sensor = Text(names.ApplicationSignalName(key.Sensor()));
        row.instrument = Text(names.InstrumentName(key.Instrument()));
        row.parameter = Text(names.InstrumentParamName(key.Parameter()));
        // The suffix tells apart curves of the same parameter; storeName is called only for stores
        // above 0.
        if (key.Mode() == CLimitScopeModule::kLimitMode)
            row.parameter += L" \u2022lim";
        else if (key.Mode() == CLimitScopeModule::kMeanMode)
            row.parameter += L" \u2022Mean";
        else if (key.Mode() > CLimitScopeModule::kMeanMode)
            row.parameter +=
                L" \u2022" + std::wstring(storeName(key.Mode() - CLimitScopeModule::kMeanMode).GetString());
        if (row.shown) {
            // Panes count from 0 in the registry but from 1 in the list.
            row.display = std::to_wstring(entry.pane + 1);
            row.displayColour = entry.colour;
        } else {
            row.display = L"---";
            row.displayColour = kHiddenColour;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace panoret
