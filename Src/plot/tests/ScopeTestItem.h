#pragma once
// A vector-like test item with fixed ranges, copyable.

#include "plot/VisDataItem.h"

#include <cmath>

class CTestItem : public CVisDataItem
{
public:
    CTestItem(float x0, float x1, float y0, float y1, int type = dtVector)
        : m_type(type)
    {
        m_xRange = {x0, x1};
        m_yRange = {y0, y1};
    }
    void CalcRange(int axes) override { lastAxes = axes; }
    int DataType() const override { return m_type; }
    CVisDataItem* Clone() const override { return copyable ? new CTestItem(*this) : nullptr; }
    bool CopyFrom(CVisDataItem const& other) override
    {
        *this = static_cast<CTestItem const&>(other);
        return true;
    }
    void SetZ(float z0, float z1) { m_zRange = {z0, z1}; }

    int lastAxes = 0;
    bool copyable = true;

private:
    int m_type;
};
