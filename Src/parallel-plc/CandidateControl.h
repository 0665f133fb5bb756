#pragma once
// CCandidateControl: the PLC's insert (with a type), remove, reset and serial commands as
// flow-control commands of the test run; the insert stays pending until the command centre
// reports it completed. Type, serial and the outcomes are data objects named in "_Parameter".
// Main thread only.

#include "parallel-plc/ParIoModule.h"

#include <vector>

class PLUVARENGINE_EXPORT CCandidateControl : public CParIoModule {
    DECLARE_DYNCREATE(CCandidateControl)
public:
    void Create(CString const& name, CModule* parent) override;
    void ReadParams() override;

    std::vector<CCallCmd*> const& PendingInserts() const { return m_pendingInserts; }

private:
    long OnRemove(unsigned long phase, void const*, wchar_t const*, void const*);
    long OnReset(unsigned long phase, void const*, wchar_t const*, void const*);
    long OnInsert(unsigned long phase, void const* data, wchar_t const*, void const*);
    long OnSerial(unsigned long phase, void const*, wchar_t const*, void const*);
    long OnInsertCandidate(unsigned long, void const*, wchar_t const*, void const*);
    long OnInsertCompleted(unsigned long, void const*, wchar_t const*, void const*);
    void ShowInsertResult(int value);

    CParIoModule* m_type = nullptr;
    CParIoModule* m_serial = nullptr;
    CParIoModule* m_insertResult = nullptr;
    CParIoModule* m_typeResult = nullptr;
    CParIoModule* m_baseTypeResult = nullptr;
    // Accepted inserts waiting for their completion, each command once.
    std::vector<CCallCmd*> m_pendingInserts;
};
