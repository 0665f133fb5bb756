#pragma once
// The limit pieces the shift-force windows draw beside a curve: the limit rectangle of a key
// (instrument 10000: x start and x end, the value limits' mean as its height) and its setpoint
// polygon (instrument 10001: the polygons whose source is the key's instrument and parameter),
// each mirrored in x for a gear marked left and in y for the out phase.

#include "Sibrant/Clavis.h"
#include "Sibrant/VisDataPolygon.h"

#include "Dunmere/DataSource.h"
#include "Dunmere/QtParamInstance.h"

#include "evaluation-modules/OstrelExport.h"

namespace ostrel {

// The calculation parameters the pieces read; their caches load at first use.
struct OSTREL_EXPORT LimitSources {
    DataSource::CCandidateSeaDataSource<float> xStart{5, 10000};
    DataSource::CCandidateSeaDataSource<float> xEnd{6, 10000};
    DataSource::CCandidateSeaDataSource<int> sourceInstrument{7, 10001};
    DataSource::CCandidateSeaDataSource<int> sourceParameter{8, 10001};
    DataSource::CCandidateSeaDataSource<int> polygon{10, 10001};
    void Reset();
};

// 4 with the four corners in `upper`, or 0 (and `upper` left) when the key has no rectangle.
OSTREL_EXPORT int LimitRectangle(CQtParamInstance const& params, LimitSources& sources, CClavis const& key, bool left,
                                 bool in, CVisDataPolygon& upper);
// 2 with the points in `polygon`, or 0 (the polygon empty) when no polygon qualifies.
OSTREL_EXPORT int SetpointPolygon(CQtParamInstance const& params, LimitSources& sources, CClavis const& key, bool left,
                                  bool in, CVisDataPolygon& polygon);

}  // namespace ostrel
