#pragma once
// Test items of the real kinds with fixed ranges: CalcRange only records the axes asked for.

#include "Sibrant/VisData3dObject.h"
#include "Sibrant/VisDataVector.h"

template <class Kind>
class CTestItemOf : public Kind {
public:
    CTestItemOf(float x0, float x1, float y0, float y1) {
        this->XRange() = {x0, x1};
        this->YRange() = {y0, y1};
    }
    void CalcRange(CVisDataItem::Dataaxis axes) override { lastAxes = axes; }
    void SetZ(float z0, float z1) { this->ZRange() = {z0, z1}; }

    int lastAxes = 0;
};

using CTestItem = CTestItemOf<CVisDataVector>;
using CTestArray = CTestItemOf<CVisDataArray>;
using CTestGrid = CTestItemOf<CVisDataGrid>;
// Integer vectors cannot be cloned.
using CTestFixedItem = CTestItemOf<CVisDataIntVector>;
