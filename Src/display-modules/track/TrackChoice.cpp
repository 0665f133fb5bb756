/*
 * Builds the rows of a track list from a parameter instance and turns ticks in that list into
 * tracks of a scope module. A set of signals, by default those with a certain flag, filters the
 * rows. The flags in a row are a snapshot of the module taken while the rows are built; later
 * ticks change the module but not the rows, so a caller who needs current flags has to build them
 * again.
 */
#include "display-modules/track/TrackChoice.h"

#include "display-modules/track/TrackScopeModule.h"

#include "Dunmere/QtParamInstance.h"

namespace {

// A missing name must not reach the %s of Format as a null pointer; as an empty text it just
// leaves a gap.
wchar_t const* NameOrEmpty(wchar_t const* name) { return name != nullptr ? name : L""; }

CClavis Typed(CClavis const& key, int type) { return CTrackScopeModule::EntryKey(key, type); }

void AddAndShow(CTrackScopeModule& module, CClavis const& key, int type, bool curveTrack) {
    module.AddTrack(Typed(key, type), curveTrack);
    module.ShowTrackNow(Typed(key, type), -1);
}

}  // namespace

namespace panoret {

std::set<int> DefaultSignalChoice(CQtParamInstance const& instance) {
    std::set<int> chosen;
    for (auto const& [key, property] : instance.AppSignalProperty())
        if ((property.SensorType & kListedSignalFlag) != 0)
            chosen.insert(key.part[0]);
    return chosen;
}

std::vector<TrackRow> TrackRows(CQtParamInstance const& instance, CTrackScopeModule const& module,
                                std::set<int> const& signalChoice, bool withIds) {
    std::set<CClavis> keys;
    for (auto const& [record, store] : instance.IpParamAndStore()) {
        CClavis key(record.part[0], record.part[1], record.part[2], record.part[3], record.part[4], record.part[5]);
        if (!instance.IsTrackInstrument(key.Instrument()))
            continue;
        // Cleared before the insert, so records that differ only in mode fall together in the set:
        // modes 1 and 2 of one key give a single row. The set also fixes the order of the rows.
        key.Mode(0);
        keys.insert(key);
    }
    std::vector<TrackRow> rows;
    for (CClavis const& key : keys) {
        if (signalChoice.count(key.Sensor()) == 0)
            continue;
        TrackRow row;
        row.key = key;
        row.shown = module.FindTrack(Typed(key, CTrackScopeModule::typeMeasured));
        row.curveTrack = key.Instrument() == CTrackScopeModule::kCurveTrackInstrument;
        wchar_t const* instrument = NameOrEmpty(instance.InstrumentName(key.Instrument()));
        wchar_t const* channel = NameOrEmpty(instance.ChannelName(key.Channel()));
        wchar_t const* signal = NameOrEmpty(instance.ApplicationSignalName(key.Sensor()));
        wchar_t const* location = NameOrEmpty(instance.LocationName(key.Location()));
        wchar_t const* parameter = NameOrEmpty(instance.InstrumentParamName(key.Parameter()));
        if (withIds) {
            row.what.Format(L"%s [%d] %s [%d], %s [%d]", instrument, key.Instrument(), channel, key.Channel(), signal,
                            key.Sensor());
            row.where.Format(L"%s [%d] %s [%d]", location, key.Location(), parameter, key.Parameter());
        } else {
            row.what.Format(L"%s %s, %s", instrument, channel, signal);
            row.where.Format(L"%s %s", location, parameter);
        }
        // Curve tracks have no limit or mean track, so nothing is looked up and both flags keep
        // their initial values.
        if (!row.curveTrack) {
            row.limit = module.FindTrack(Typed(key, CTrackScopeModule::typeLimit));
            row.mean = module.FindTrack(Typed(key, CTrackScopeModule::typeMean));
        }
        rows.push_back(row);
    }
    return rows;
}

void TrackTicked(CTrackScopeModule& module, TrackRow const& row, int column, bool ticked) {
    if (column == 0) {
        if (!ticked) {
            // Takes limit and mean away with the measured track, without asking the row's flags,
            // which may be out of date.
            for (int type :
                 {CTrackScopeModule::typeMeasured, CTrackScopeModule::typeLimit, CTrackScopeModule::typeMean})
                module.RemoveTrack(Typed(row.key, type), false);
            return;
        }
        AddAndShow(module, row.key, CTrackScopeModule::typeMeasured, row.curveTrack);
        if (row.curveTrack)
            return;
        // The flags still say what the row had, so ticking the measured track again brings its
        // limit and mean back.
        if (row.limit)
            AddAndShow(module, row.key, CTrackScopeModule::typeLimit, false);
        if (row.mean)
            AddAndShow(module, row.key, CTrackScopeModule::typeMean, false);
        return;
    }
    if (row.curveTrack || (column != kLimitColumn && column != kMeanColumn))
        return;
    int const type = column == kLimitColumn ? CTrackScopeModule::typeLimit : CTrackScopeModule::typeMean;
    if (ticked)
        AddAndShow(module, row.key, type, false);
    else
        module.RemoveTrack(Typed(row.key, type), false);
}

void ChooseLearnedMeanStore(CTrackScopeModule& module, int store, std::vector<TrackRow> const& rows) {
    // The store is switched first, so that the means shown again below are those of the new store.
    // Rows without a visible mean are left alone.
    module.SetLearnedMeanStore(store);
    for (TrackRow const& row : rows)
        if (row.shown && row.mean)
            module.ShowTrackNow(Typed(row.key, CTrackScopeModule::typeMean), -1);
}

}  // namespace panoret
