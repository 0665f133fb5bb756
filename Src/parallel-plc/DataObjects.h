#pragma once
// The data objects: values held in bits, bytes and areas of the process image. An unsigned
// integer of weighted bits and bytes (CDataInteger), a little-endian signed number of 1, 2 or 4
// bytes (CDataSigned), a 4-byte float scaled by a factor (CDataFloat), a Windows-1252 text
// (CDataString), and two read objects that copy one object's value into another on a PLC
// command (CReadInteger, CReadString). Area bytes run away from zero, the first the least
// significant. Main thread only.

#include "parallel-plc/ParIoModule.h"

#include <vector>

class PLUVARENGINE_EXPORT CDataInteger : public CParIoModule {
    DECLARE_DYNCREATE(CDataInteger)
public:
    static constexpr int kMaxPlaces = 32;

    void ReadParams() override;
    int GetValue() override;
    void SetValue(int value) override;
    void Refresh(void* image) override;

    std::vector<CPoint> const& Places() const { return m_places; }

private:
    std::vector<CPoint> m_places;
};

// An area of the image with a start byte and a length, read and written as whole bytes.
class PLUVARENGINE_EXPORT CDataArea : public CParIoModule {
public:
    int StartByte() const { return m_start; }
    int Length() const { return m_length; }
    // The k-th byte number of an area from its start: away from zero.
    static int Step(int start, int k) { return start > 0 ? start + k : start - k; }

protected:
    // The bytes in area order; empty while unconfigured.
    std::vector<unsigned char> ReadBytes();
    void WriteBytes(std::vector<unsigned char> const& bytes);
    void ShowRow(CString const& value, int second, int third);

    int m_start = 0;
    int m_length = -1;
};

class PLUVARENGINE_EXPORT CDataSigned : public CDataArea {
    DECLARE_DYNCREATE(CDataSigned)
public:
    void ReadParams() override;
    int GetValue() override;
    void SetValue(int value) override;
    void Refresh(void* image) override;
};

class PLUVARENGINE_EXPORT CDataFloat : public CDataArea {
    DECLARE_DYNCREATE(CDataFloat)
public:
    void ReadParams() override;
    int GetValue() override;
    void SetValue(int value) override;
    void Refresh(void* image) override;

    float Factor() const { return m_factor; }

private:
    float m_factor = 1.0f;
};

class PLUVARENGINE_EXPORT CDataString : public CDataArea {
    DECLARE_DYNCREATE(CDataString)
public:
    void ReadParams() override;
    CString GetValueString() override;
    void SetValueString(CString text) override;
    void Refresh(void* image) override;
};

// The two read objects: phase 0 copies the source into the response, phase 1 clears it.
class PLUVARENGINE_EXPORT CReadObject : public CParIoModule {
public:
    void ReadParams() override;
    long ExecuteCommand(int phase, CCallCmd* command) override;

protected:
    virtual void Copy() = 0;
    virtual void Clear() = 0;

    CParIoModule* m_source = nullptr;
    CParIoModule* m_response = nullptr;
};

class PLUVARENGINE_EXPORT CReadInteger : public CReadObject {
    DECLARE_DYNCREATE(CReadInteger)
protected:
    void Copy() override { m_response->SetValue(m_source->GetValue()); }
    void Clear() override { m_response->SetValue(0); }
};

class PLUVARENGINE_EXPORT CReadString : public CReadObject {
    DECLARE_DYNCREATE(CReadString)
protected:
    void Copy() override { m_response->SetValueString(m_source->GetValueString()); }
    void Clear() override { m_response->SetValueString(CString()); }
};
