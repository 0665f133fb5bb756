#pragma once
// Sets of vectors: arrays of equal-length rows at uneven positions, and grids with uniform steps
// on both axes. The values are the Z axis; X runs along the stored rows, Y across them.

#include "Sibrant/VisDataVector.h"
#include "Sibrant/SibrantExport.h"

class SIBRANT_EXPORT CVisData3dObject : public CVisDataItem {
    DECLARE_DYNAMIC(CVisData3dObject)

public:
    ~CVisData3dObject() override;

    void Reset() override;
    bool IsValid() const override { return m_xLen != 0 && m_yLen != 0; }

    virtual float* Vector(unsigned i) = 0;
    virtual float const* Vector(unsigned i) const = 0;
    virtual void GetVector(unsigned i, CVisDataVector& vector, bool withInfo) const;
    virtual void MaxVector(unsigned i, CVisDataVector& vector) const;
    virtual float Position(unsigned i) const = 0;
    virtual bool GetYIndex(float v, unsigned& index) const;
    virtual bool GetValueAt(float a, float b, float& value) const;
    virtual bool SetValueAt(float a, float b, float value);
    virtual bool GetValueAtIdx(unsigned i, unsigned j, float& value) const;
    virtual bool SetValueAtIdx(unsigned i, unsigned j, float value);

    unsigned XLen() const { return m_xLen; }
    unsigned YLen() const { return m_yLen; }
    bool XFirst() const { return m_xFirst; }
    void SetXFirst(bool xFirst) { m_xFirst = xFirst; }
    Dataaxis VXAxis() const { return m_xFirst ? daX : daY; }
    Dataaxis VYAxis() const { return m_xFirst ? daY : daX; }
    unsigned VXLen() const { return m_xFirst ? m_xLen : m_yLen; }
    unsigned VYLen() const { return m_xFirst ? m_yLen : m_xLen; }
    Range_t const& VXRange() const { return m_xFirst ? XRange() : YRange(); }
    Range_t const& VYRange() const { return m_xFirst ? YRange() : XRange(); }

    bool IsInside(float x, float y) const;
    bool IsIdxInside(unsigned i, unsigned j) const;

protected:
    explicit CVisData3dObject(Datatype type);
    CVisData3dObject(CVisData3dObject const& other) = default;
    CVisData3dObject& operator=(CVisData3dObject const& other) = default;

    void SetLengths(unsigned xlen, unsigned ylen) {
        m_xLen = xlen;
        m_yLen = ylen;
    }
    // The value at (row, column) of the stored rows.
    virtual float* Cell(unsigned row, unsigned column) = 0;
    float const* Cell(unsigned row, unsigned column) const {
        return const_cast<CVisData3dObject*>(this)->Cell(row, column);
    }
    // The stored row whose range holds a (X first: never used); shared by the accessors.
    virtual unsigned RowAt(float a) const = 0;
    // The cell of the position pair (a along the vector, b across); null when outside.
    float const* CellAt(float a, float b) const;
    // The index of v on the cross axis of n entries over range, truncated and clamped.
    static unsigned CrossIndex(float v, unsigned n, Range_t const& range);

private:
    uint32_t m_xLen = 0;
    uint32_t m_yLen = 0;
    bool m_xFirst = true;
};

class SIBRANT_EXPORT CVisDataArray : public CVisData3dObject {
    DECLARE_DYNAMIC(CVisDataArray)

public:
    CVisDataArray();
    CVisDataArray(CVisDataArray const& other);
    CVisDataArray& operator=(CVisDataArray const& other);
    ~CVisDataArray() override;

    void Reset() override;
    void CalcRange(Dataaxis axis) override;
    float* Vector(unsigned i) override { return FDataA() + static_cast<size_t>(i) * (XLen() + 1) + 1; }
    float const* Vector(unsigned i) const override { return FData() + static_cast<size_t>(i) * (XLen() + 1) + 1; }
    void GetVector(unsigned i, CVisDataVector& vector, bool withInfo) const override;
    void MaxVector(unsigned i, CVisDataVector& vector) const override;
    float Position(unsigned i) const override;
    bool GetYIndex(float v, unsigned& index) const override;

    bool Prepare(unsigned xlen, unsigned ylen);
    bool Prepare(CVisDataVector const& vector, unsigned ylen);
    bool SetVector(unsigned i, float const* values, unsigned n, float position);
    bool SetVector(unsigned i, CVisDataVector const& vector, float position);
    bool AddVector(CVisDataVector const& vector, float position);
    void ArrayCompleted();
    unsigned ALen() const { return YLen(); }
    void SetXDelta(float xmin, float xstep);
    void SetXRange(float a, float b);

protected:
    float XDelta() const { return m_xDelta; }
    float* Cell(unsigned row, unsigned column) override { return Vector(row) + column; }
    unsigned RowAt(float a) const override;

private:
    float m_xDelta = 1.0f;
};

class SIBRANT_EXPORT CVisDataGrid : public CVisData3dObject {
    DECLARE_DYNAMIC(CVisDataGrid)

public:
    CVisDataGrid();
    CVisDataGrid(CVisDataGrid const& other);
    CVisDataGrid& operator=(CVisDataGrid const& other);
    ~CVisDataGrid() override;

    void Reset() override;
    void CalcRange(Dataaxis axis) override;
    float* Vector(unsigned i) override { return FDataA() + static_cast<size_t>(i) * XLen(); }
    float const* Vector(unsigned i) const override { return FData() + static_cast<size_t>(i) * XLen(); }
    void GetVector(unsigned i, CVisDataVector& vector, bool withInfo) const override;
    void MaxVector(unsigned i, CVisDataVector& vector) const override;
    float Position(unsigned i) const override;
    bool GetYIndex(float v, unsigned& index) const override;

    bool Prepare(unsigned xlen, unsigned ylen);
    bool Prepare(CVisDataVector const& vector, unsigned ylen);
    bool SetVector(unsigned i, float const* values, unsigned n);
    bool SetVector(unsigned i, CVisDataVector const& vector);
    bool SetGridData(float const* values, unsigned xlen, unsigned ylen);
    void GridCompleted() { CalcRange(static_cast<Dataaxis>(daX | daY | daZ)); }
    unsigned DLen() const { return XLen() * YLen(); }
    float XDelta() const { return m_xDelta; }
    float YDelta() const { return m_yDelta; }
    void SetXDelta(float xmin, float xstep);
    void SetYDelta(float ymin, float ystep);
    void SetXRange(float a, float b);
    void SetYRange(float a, float b);
    void ShiftY(unsigned n);
    void Transpose();

protected:
    float* Cell(unsigned row, unsigned column) override { return Vector(row) + column; }
    unsigned RowAt(float a) const override;

private:
    float m_yDelta = 1.0f;
    float m_xDelta = 1.0f;
};
