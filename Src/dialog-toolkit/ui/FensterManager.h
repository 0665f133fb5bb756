#pragma once
// Remembers where a window was, its size, whether it was minimised or maximised and whether it
// was open when the program ended, and restores that when the window is created again. The
// state lives in the preference sea under keys formed from the window's name. All managers of
// the process are registered in one set (main thread only), through which the program saves
// every position, closes all stand-alone frames, finds windows by name and freezes all windows
// against moving and sizing.

#include "platform/core/Geometry.h"
#include "platform/core/Object.h"
#include "platform/ui/Window.h"

#include <set>
#include "dialog-toolkit/FacettaExport.h"

class CResourceSea;

class FACETTA_EXPORT CFensterManager : public CObject {
    DECLARE_DYNAMIC(CFensterManager)
public:
    enum window_t {
        mainFrame = 0,        // measures the work area; may set the program-ending flag
        ownedWindow = 1,      // the placement is that of the window's owner
        dialog = 2,           // only the position is restored
        standaloneFrame = 3,  // multiple-document child
        resizableDialog = 4   // position and size restored
    };

    explicit CFensterManager(window_t type);
    CFensterManager(const CString& name, window_t type);
    ~CFensterManager() override;
    CFensterManager(const CFensterManager&) = delete;
    CFensterManager& operator=(const CFensterManager&) = delete;

    void WhoAmI(const CString& name) { m_name = name; }
    const CString& WhoAmI() const { return m_name; }
    void SetMyType(window_t type) { m_type = type; }
    window_t WhatsMyType() const { return m_type; }

    void CalcMyPosition(CWnd* wnd);
    void SaveMyPosition() const;
    void ReadMyPosition(CWnd* wnd);
    void SetMyPosition(CWnd* wnd);
    void SetMyPosition(CWnd* wnd, const CRect& normal);
    CRect WhatsMyPosition() const { return CRect(m_placement.rcNormalPosition); }
    UINT WhatsMyStyle() const { return m_placement.showCmd; }
    int WhatsMyShape() const { return m_gestalt; }

    void PreferedPosition(const CRect& rect) { m_preferedRect = rect; }
    void PreferedPosition(int left, int top, int right, int bottom) {
        m_preferedRect = CRect(left, top, right, bottom);
    }
    void PreferedPosition(CWnd* wnd);

    void SaveAllPositions() const;
    void CloseAllViews();
    void SetNowExit(bool exit);
    static bool NowExit() { return m_schluss; }

    // The stored open state of a name; false when nothing is stored or there is no sea.
    static bool OpenInitially(const CString& name);
    static bool AlreadyOpen(const CString& name);
    static void KillThatWindow(const CString& name);
    static void MinimizeThatWindow(const CString& name);
    static void RestoreThatWindow(const CString& name);
    static void ActivateThatWindow(const CString& name);
    static BOOL IsIconic(const CString& name);
    static BOOL IsMaximized(const CString& name);
    static void SetNurEinMonitor(bool on) { m_nurEinMonitor = on; }
    static bool NurEinMonitor() { return m_nurEinMonitor; }
    static void ActivateTouchFreeze(bool freeze);

    // The key base of a name: spaces become underscores, colons hyphens.
    static CString KeyBase(const CString& name);

    void Dump(CDumpContext& dc) const override;

    static std::set<CFensterManager*> m_managerListe;
    static CResourceSea* m_preferenceSea;
    static CSize m_bildschirmGroesse;
    static bool m_nurEinMonitor;
    static bool m_schluss;

private:
    void Register();
    static bool CheckPreferenceSea();
    static CFensterManager* Find(const CString& name);
    static void MeasureWorkArea();
    CWnd* PlacedWindow(CWnd* wnd) const;
    // Shifts the stored rectangle back into the work area by the one-monitor rule.
    void PullIntoWorkArea(int left, int top, int right);

    CString m_name;
    window_t m_type;
    WINDOWPLACEMENT m_placement{};
    int m_gestalt = 0;
    CRect m_preferedRect{0, 0, 500, 350};
    CWnd* m_pWnd = nullptr;
};
