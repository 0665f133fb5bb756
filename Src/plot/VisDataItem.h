#pragma once
// The part of a visualisation data item that the scope uses: ranges, data-type tests, display
// mode, units, name and copying. Concrete items derive from it and fill the ranges in CalcRange.

#include "Sibrant/MeasuringUnit.h"
#include "platform/core/CString.h"

#include <utility>

class CVisDataItem
{
public:
    virtual ~CVisDataItem() = default;

    // Axis bits: 1 x, 2 y, 4 z.
    virtual void CalcRange(int axes) = 0;
    std::pair<float, float> XRange() const { return m_xRange; }
    std::pair<float, float> YRange() const { return m_yRange; }
    std::pair<float, float> ZRange() const { return m_zRange; }
    float ScaleFactor() const { return m_scaleFactor; }
    void SetScaleFactor(float factor) { m_scaleFactor = factor; }

    virtual int DataType() const = 0;
    bool DtIsArray() const { return DataType() == dtArray; }
    bool DtIsGrid() const { return DataType() == dtGrid; }
    bool DtIsVector() const { return DataType() == dtVector; }
    bool DtIsPolygon() const { return DataType() == dtPolygon; }
    bool DtSameAs(CVisDataItem const& other) const { return DataType() == other.DataType(); }

    int DisplayMode() const { return m_displayMode; }
    bool HasDisplayMode(int mode) const { return m_displayMode == mode; }
    void SetDisplayMode(int mode) { m_displayMode = mode; }

    CMeasuringUnit XUnit, YUnit, ZUnit;

    CString Name() const { return m_name; }
    void SetName(CString const& name) { m_name = name; }

    // A new copy of the same concrete type, or none when the type cannot be copied.
    virtual CVisDataItem* Clone() const { return nullptr; }
    // Copies the contents of an item of the same type; false otherwise.
    virtual bool CopyFrom(CVisDataItem const&) { return false; }

    enum : int { dtVector = 1, dtPolygon = 2, dtArray = 3, dtGrid = 4 };

protected:
    std::pair<float, float> m_xRange{0.f, 1.f}, m_yRange{0.f, 1.f}, m_zRange{0.f, 1.f};
    float m_scaleFactor = 1.f;
    int m_displayMode = 0;
    CString m_name;
};

namespace CVisDataHelper {
inline CVisDataItem* Clone(CVisDataItem const& item) { return item.Clone(); }
inline bool Copy(CVisDataItem& destination, CVisDataItem const& source)
{
    return destination.DtSameAs(source) && destination.CopyFrom(source);
}
} // namespace CVisDataHelper
