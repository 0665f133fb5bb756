#pragma once
// Objects that change values on their way between other objects: a two-way text table
// (CDataTranslator), bitwise XOR, AND and OR of integer values (CInvertInteger, CLogAndInteger,
// CLogOrInteger; each copies its result into a response object in every cycle), and an integer
// sent as a float on an output wire of the main tree in every cycle (CFloat2Wire). Main thread
// only.

#include "parallel-plc/ParIoModule.h"

#include <string>
#include <unordered_map>

class CModuleOutputWire;

class PLUVARENGINE_EXPORT CDataTranslator : public CParIoModule {
    DECLARE_DYNCREATE(CDataTranslator)
public:
    void ReadParams() override;
    CString GetValueString() override;
    void SetValueString(CString text) override;

private:
    CParIoModule* m_object = nullptr;
    std::unordered_map<std::wstring, std::wstring> m_innerToOuter;
    std::unordered_map<std::wstring, std::wstring> m_outerToInner;
    CString m_defaultWritten;
    CString m_defaultShown;
};

class PLUVARENGINE_EXPORT CInvertInteger : public CParIoModule {
    DECLARE_DYNCREATE(CInvertInteger)
public:
    void ReadParams() override;
    int GetValue() override;
    void SetValue(int value) override;
    void ThreadCall(void* image) override;

private:
    CParIoModule* m_object = nullptr;
    CParIoModule* m_response = nullptr;
    uint32_t m_mask = 0;
};

// The common part of the AND and OR objects.
class PLUVARENGINE_EXPORT CLogInteger : public CParIoModule {
public:
    void ReadParams() override;
    void ThreadCall(void* image) override;

protected:
    // Whether the cycle has a result to copy.
    virtual bool HasResult() const = 0;

    CParIoModule* m_object = nullptr;
    CParIoModule* m_argument = nullptr;
    CParIoModule* m_response = nullptr;
};

class PLUVARENGINE_EXPORT CLogAndInteger : public CLogInteger {
    DECLARE_DYNCREATE(CLogAndInteger)
public:
    int GetValue() override;
    void SetValue(int value) override;

protected:
    bool HasResult() const override { return m_object != nullptr && m_argument != nullptr; }
};

class PLUVARENGINE_EXPORT CLogOrInteger : public CLogInteger {
    DECLARE_DYNCREATE(CLogOrInteger)
public:
    int GetValue() override;
    void SetValue(int value) override;

protected:
    bool HasResult() const override { return m_object != nullptr || m_argument != nullptr; }
};

class PLUVARENGINE_EXPORT CFloat2Wire : public CParIoModule {
    DECLARE_DYNCREATE(CFloat2Wire)
public:
    void ReadParams() override;
    void ThreadCall(void* image) override;

private:
    CParIoModule* m_value = nullptr;
    CModuleOutputWire* m_wire = nullptr;
};
