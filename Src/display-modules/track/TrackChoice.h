#pragma once
// The windowless half of the track scope's choice dialog: the rows of its list (every track the
// parameter tables define, filtered by application signal) and what its ticks do to the
// module's entries, at once. Main thread only.

#include "Sibrant/Clavis.h"

#include "platform/core/CString.h"

#include <set>
#include <vector>

#include "display-modules/PanoretEngineExport.h"

class CQtParamInstance;
class CTrackScopeModule;

namespace panoret {

struct PANORETENGINE_EXPORT TrackRow {
    // The track's key with mode part 0.
    CClavis key;
    // Column 0: instrument, channel and application signal; column 1: location and parameter.
    CString what;
    CString where;
    // The module shows the track (an active entry of curve type 0); the row is black, else grey.
    bool shown = false;
    // Instrument 3500: a curve track, without limit and mean boxes.
    bool curveTrack = false;
    bool limit = false;
    bool mean = false;
};

// The list columns of the limit and the learned-mean box.
inline constexpr int kLimitColumn = 2;
inline constexpr int kMeanColumn = 3;

// The application-signal property flag of the signals whose tracks are listed when the choice
// is empty.
inline constexpr int kListedSignalFlag = 0x10;

// Every application signal whose property record (its first field, the property flags) has
// the listed-signal flag.
PANORETENGINE_EXPORT std::set<int> DefaultSignalChoice(CQtParamInstance const& instance);

// Every key of the instrument-parameter table with store whose instrument is a track
// instrument, with mode part 0, once, in key order, when its application signal is in
// `signalChoice`; with ids each name is followed by its id in brackets.
PANORETENGINE_EXPORT std::vector<TrackRow> TrackRows(CQtParamInstance const& instance, CTrackScopeModule const& module,
                                                     std::set<int> const& signalChoice, bool withIds);

// A box of the row toggled (the row holds the boxes as they are now): column 0 adds and draws
// the track with the limit and mean whose boxes are ticked, or removes all three; the limit
// and mean columns add and draw, or remove, their curve alone. Curve tracks have only column 0.
PANORETENGINE_EXPORT void TrackTicked(CTrackScopeModule& module, TrackRow const& row, int column, bool ticked);

// Another learn store for the learned means: every shown row with a ticked mean box draws its
// mean again.
PANORETENGINE_EXPORT void ChooseLearnedMeanStore(CTrackScopeModule& module, int store,
                                                 std::vector<TrackRow> const& rows);

}  // namespace panoret
