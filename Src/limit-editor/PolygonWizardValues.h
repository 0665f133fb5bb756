#pragma once
// CPolygonWizardValues: the polygon wizard's values without its window: their defaults, their
// keys in the application sea, their transfer to the generator and the computation of the
// wizard's result polygon from the document's reference curves.
//
// Threads: the main thread only.

#include "limit-editor/PolygonGenerator.h"

#include "Bellcove/ResourceSea.h"
#include "limit-editor/KestrimEngineExport.h"

class KESTRIMENGINE_EXPORT CPolygonWizardValues {
public:
    // Above this many points the wizard asks before applying its polygon.
    static constexpr unsigned kMaxPointsWithoutQuestion = 200;

    int rule = 0;
    float deviationFactor = 3.0f;
    float offset = 5.0f;         // rule 0
    int intervalMode = 1;        // 0 maximize, 1 average within grid intervals
    float overallOffset = 5.0f;  // rules 1 and 2
    bool fixedSlope = false;
    float slope = 0.0f;
    bool fixedPoint = false;
    float pointX = 0.0f;
    float pointY = 0.0f;
    float additionalPercent = 0.0f;
    float globalMaximum = 500.0f;
    float globalMinimum = 0.0f;
    float gridX = -1.0f;  // below 0: the instrument's snap-to-grid step
    float gridY = -1.0f;
    int reduction = 2;  // track bar position, 1 to 10

    // Reads (mode 3) or writes (mode 2) the values under their keys. Read values that are out of
    // range or not finite keep their defaults.
    void Lookup(CResourceSea& sea, int mode);
    void Transfer(CPolygonGenerator& generator) const;
    // A grid step below 0 becomes the instrument's snap-to-grid step.
    void TakeSnapGrid(float x, float y);
    // The result is a copy of the current polygon with computed points, from the polygon curves
    // when there are any, else from the vector curves; nothing is computed without curves. After
    // a regression the line found comes back into the values.
    bool Compute(CPolygonGenerator& generator, const CVisDataPolygon& current, CVisDataPolygonCollection& polygons,
                 CVisDataVectorCollection& vectors, CVisDataPolygon& result);
    static bool AskBeforeApplying(const CVisDataPolygon& result) {
        return result.NPoints() > kMaxPointsWithoutQuestion;
    }
};
