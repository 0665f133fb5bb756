#pragma once
// The cursor through the list entry of one name: walks its lines skipping comments, finds lines
// by position or first value, adds and removes lines. A cursor made on a const sea changes
// nothing and creates nothing. Adding a line where the name holds a plain value (a damaged or
// hand-edited file) replaces the value by the list, with a warning.

#include "Bellcove/BellcoveExport.h"
#include "Bellcove/ResourceEntry.h"

class CResourceSea;

class BELLCOVE_EXPORT CResourceList {
public:
    CResourceList(CResourceSea* sea, const wchar_t* name);
    CResourceList(const CResourceSea* sea, const wchar_t* name);

    int Status() const { return m_entry != nullptr ? 1 : -1; }
    unsigned int NrElements() const;
    bool IsEmpty() const;
    bool IsValid() const { return m_current != nullptr; }
    bool GotoHead();
    bool GotoTail();
    bool GotoNext();
    bool GotoPrev();
    bool GotoLine(unsigned int n);
    bool GotoLine(const wchar_t* key);
    CResourceEntry* GetCurrentLine() const;
    CResourceEntry* GetLineByIndex(unsigned int n);
    CResourceEntry* GetLineByKey(const wchar_t* key);
    CResourceEntry* GetLineByKey(int key);
    CResourceEntry* AddLineHead();
    CResourceEntry* AddLineTail();
    CResourceEntry* InsertLine();
    void RemoveCurrent();
    void RemoveAll();

private:
    // Steps from pos (inclusive) in one direction to the first line that is not a comment.
    bool SettleForward(POSITION pos);
    bool SettleBackward(POSITION pos);
    CResourceEntry* AddLine(int mode, POSITION pos);

    CResourceSea* m_sea = nullptr;
    CString m_name;
    CResourceEntry* m_entry;
    POSITION m_current = nullptr;
    bool m_readOnly;
};
