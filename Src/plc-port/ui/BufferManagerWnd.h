#pragma once
// The windows of the process image: the I/O dialog "Buffer-Manager" (function or byte lists of
// inputs and outputs, ranges, simulation and monitor switches) and the per-byte window "SPS I/O"
// (eight bit boxes). Both show what their engine objects hold, follow them on a short window
// timer and hand the user's input to them. Modeless, main thread.

#include "plc-port/BufferManagerDlg.h"
#include "plc-port/ParIoDlgBits.h"

#include "dialog-toolkit/ui/Dialog3d.h"
#include "plc-port/PlexoUiExport.h"

class PLEXOUI_EXPORT CBufferManagerWnd : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 164;
    static constexpr UINT kSyncTimer = 1;
    enum : int {
        IdInFrom = 1041,
        IdInTo = 1042,
        IdOutFrom = 1045,
        IdOutTo = 1046,
        IdInMonitor = 1169,
        IdInFunctions = 1172,
        IdOutFunctions = 1173,
        IdInNormal = 1174,
        IdInSimulation = 1175,
        IdOutNormal = 1176,
        IdOutSimulation = 1177,
        IdInFunctionView = 1178,
        IdInByteView = 1179,
        IdOutFunctionView = 1180,
        IdOutByteView = 1181,
        IdInBytes = 1182,
        IdOutBytes = 1183,
        IdOutMonitor = 1184
    };

    explicit CBufferManagerWnd(CBufferManagerDlg& dialog);
    ~CBufferManagerWnd() override;

    bool Open();
    void Close();
    // The lists, switches and visibility as the engine object holds them.
    void Sync();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override {}
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ListClicked(int id);

    CBufferManagerDlg& m_dialog;
};

class PLEXOUI_EXPORT CParIoBitsWnd : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 102;
    static constexpr UINT kSyncTimer = 1;
    static constexpr int kFirstBit = 1067;

    explicit CParIoBitsWnd(CParIoDlgBits& bits);
    ~CParIoBitsWnd() override;

    bool Open();
    void Close();
    // Labels and check marks as the engine object holds them.
    void Sync();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CParIoDlgBits& m_bits;
};

class CModule;
class CModuleTree;

// The windows the library made for the image's engine objects, and the view of an I/O module
// tree; null while none was made.
PLEXOUI_EXPORT CBufferManagerWnd* BufferManagerWindow(CBufferManagerDlg& dialog);
PLEXOUI_EXPORT CParIoBitsWnd* ParIoBitsWindow(CParIoDlgBits& bits);
PLEXOUI_EXPORT CModuleTree* IoTreeView(CModule* root);
