#pragma once
// Stretching or shrinking one finished curve of n values to m values for display, conversion of
// values to integer or byte scales, and scratch buffers for one- and two-dimensional data.

#include <cstddef>
#include <cstdint>
#include <vector>
#include "Sibrant/SibrantExport.h"

class SIBRANT_EXPORT CResampleTool {
public:
    // Low three bits: the rule (1 maximum, 2 minimum, 3 mean or ramp, 4 midpoint, 5 interpolation,
    // others the first value); kContinue: stretching starts from the previous call's last value.
    using InterpOpts = int;
    static constexpr InterpOpts kContinue = 0x10;

    CResampleTool() = default;
    CResampleTool(CResampleTool const&) = default;
    CResampleTool& operator=(CResampleTool const&) = default;
    virtual ~CResampleTool() {}

    // Nothing for n <= 0, m <= 0 or a null pointer; a copy for n = m. With kContinue the value
    // remembered is this thread's last stretched source value.
    static void Resample1d(float const* src, int n, float* dst, int m, InterpOpts opts);
    // The same with the remembered value kept by the caller (one per curve).
    static void Resample1d(float const* src, int n, float* dst, int m, InterpOpts opts, float& remembered);

    static void IntConversion(float const* src, int n, float lo, float hi, long* dst, int steps);
    static void ByteConversion(float const* src, int n, float lo, float hi, unsigned char* dst, unsigned char steps);

    // Grows to 2n floats when below n (contents are not kept).
    void Adjust1dPuffer(unsigned int n);
    float* Puffer1d() { return m_buffer1d.empty() ? nullptr : m_buffer1d.data(); }
    unsigned int Capacity1d() const { return static_cast<unsigned int>(m_buffer1d.size()); }
    void Adjust2dPuffer(unsigned int columns, unsigned int rows);
    float* PZeile(unsigned int row) { return m_buffer2d.data() + static_cast<size_t>(row) * m_columns; }
    float* PPunkt(unsigned int column, unsigned int row) { return PZeile(row) + column; }
    unsigned int Capacity2d() const { return static_cast<unsigned int>(m_buffer2d.size()); }

protected:
    static void Resample1dDmUi(float const* src, int n, float* dst, int m);
    static void Resample1dDown(float const* src, int n, float* dst, int m, InterpOpts opts);
    static void Resample1dDownMaxi(float const* src, int n, float* dst, int m);
    static void Resample1dUp(float const* src, int n, float* dst, int m, InterpOpts opts, float& remembered);
    static void Resample1dUpInterpol(float const* src, int n, float* dst, int m);
    // Fills the rows strictly between two rows by linear interpolation.
    void Interpol2dy(unsigned int firstRow, unsigned int lastRow);

private:
    std::vector<float> m_buffer1d;
    std::vector<float> m_buffer2d;
    uint32_t m_columns = 0;
    uint32_t m_rows = 0;
};
