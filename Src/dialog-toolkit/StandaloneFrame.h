#pragma once
// Stand-alone frame windows: a child frame of the program's main multiple-document frame that
// hosts one view, made with new and deleting itself when destroyed. A CStandaloneFrameUser is
// the one object a frame notifies; it is alive from the moment the frame accepts it until the
// frame's window is destroyed. Main thread only.

#include "dialog-toolkit/FensterManager.h"

#include "platform/ui/Frame.h"

#include <memory>

class CStandaloneFrameUser {
public:
    CStandaloneFrameUser() = default;
    CStandaloneFrameUser(const CStandaloneFrameUser&) = default;
    CStandaloneFrameUser& operator=(const CStandaloneFrameUser&) = default;
    virtual ~CStandaloneFrameUser() = default;

    bool FrameLebt() const { return m_alive; }
    // Called while the frame's window is destroyed; the base marks the frame as gone.
    virtual void BeiFrameAbleben() { m_alive = false; }
    virtual void MenueKommando(int) {}
    virtual void FrameEreignis(int, unsigned long, void*, const CString&) {}
    virtual void MausLDoppelKlick(UINT, CPoint) {}
    virtual void MausRDoppelKlick(UINT, CPoint) {}

private:
    friend class CStandaloneFrameWnd;
    bool m_alive = false;
};

class CStandaloneFrameWnd : public CMDIChildWnd {
    DECLARE_DYNAMIC(CStandaloneFrameWnd)
public:
    CStandaloneFrameWnd();
    ~CStandaloneFrameWnd() override;

    // Makes the object the window's one user and marks its frame as alive.
    void BitteUmNachricht(CStandaloneFrameUser* user);
    CStandaloneFrameUser* User() const { return m_user; }
    // Creates the child frame in the main frame with a view of the class as its active view;
    // false when the frame or the view cannot be made.
    bool Erzeugen(const CString& title, CRuntimeClass* viewClass, DWORD style);
    CFensterManager& FensterManager() { return m_fensterManager; }
    static bool IsInTouchFreeze();

protected:
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CStandaloneFrameUser* m_user = nullptr;
    CFensterManager m_fensterManager{CFensterManager::standaloneFrame};
};
