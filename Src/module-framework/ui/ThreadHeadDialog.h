#pragma once
// The statistics dialog of a thread head: the fill statistics of its two message queues and the
// scheduled and processed counts of its buffer wires. Modeless, created on demand, main thread.

#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/XListCtrl.h"
#include "module-framework/ModuleWindows.h"

#include <functional>
#include <vector>
#include "module-framework/NodaraUiExport.h"

class CtBufferWire;
class CThreadHead;
class CThreadPipeScdp;

class NODARAUI_EXPORT CThreadHeadDialog : public CDialog3d, public nodara::ModuleWindow {
public:
    static constexpr UINT kTemplateId = 151;
    enum : int {
        IdApply = 1013,
        IdList = 1045,
        IdUpdate = 1048,
        IdReset = 1049,
        IdHeading = 1050
    };
    static constexpr COLORREF kRanFull = RGB(180, 50, 0);
    static constexpr COLORREF kFine = RGB(0, 150, 50);

    // The dialog of the head's queues and wires, titled with its display name.
    CThreadHeadDialog(CThreadHead& head, std::function<void()> apply);
    ~CThreadHeadDialog() override;
    // The head's statistics dialog; null before it was first opened.
    static CThreadHeadDialog* Of(CThreadHead const& head);

    void SetBufferWires(std::vector<CtBufferWire*> const& wires) { m_bufferWires = wires; }
    // Brings an open dialog to the front, otherwise shows it and fills it with the head's wires.
    void Open() override;
    void Close();
    bool IsOpen() const override { return IsDialogOpen(); }
    bool IsDialogOpen() const { return m_open && IsWindow(); }
    void Refresh();
    void ResetQueues();
    CXListCtrl& List() { return m_list; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void Apply();

    bool m_open = false;
    CThreadHead& m_head;
    std::function<void()> m_apply;
    std::vector<CtBufferWire*> m_bufferWires;
    CThreadPipeScdp& m_workerQueue;
    CThreadPipeScdp& m_mainQueue;
    CXListCtrl m_list;
};
