#pragma once
// Small operations on menus: items and submenus found by text or command id, string items
// appended with consecutive new command ids, and the application's main menu.

#include "platform/core/CString.h"
#include "dialog-toolkit/FacettaExport.h"

class CMenu;

class FACETTA_EXPORT CMenueManager {
public:
    CMenueManager() = default;
    CMenueManager(const CMenueManager&) = default;
    CMenueManager& operator=(const CMenueManager&) = default;

    // The menu of the application's main window; null without one.
    static CMenu* ApplicationMenue();
    static void DrawApplicationMenue();
    // Position of the item with this text (case-sensitive) or command id, searched from the last
    // position to the first; -1 when none.
    static int FindItem(CMenu* menu, const CString& text);
    static int FindItem(CMenu* menu, unsigned id);
    static CMenu* FindSubMenue(CMenu* menu, const CString& text);

    // Appends a string item with the next new id; the id, or 0 when appending failed (the id
    // is used up either way).
    unsigned AppendString(CMenu* menu, const CString& text);
    bool AppendSeparator(CMenu* menu);
    unsigned GetNewID() { return m_newId++; }
    void SetNewID(unsigned id) { m_newId = id; }

private:
    unsigned m_newId = 1;
};
