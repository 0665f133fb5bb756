#pragma once
// CException: the base of the class library's exceptions, thrown by pointer and released by
// the catcher with Delete().

#include "platform/core/Object.h"
#include "platform/core/WinTypes.h"
#include "platform/core/PlatformCoreExport.h"

class PLATFORMCORE_EXPORT CException : public CObject {
    DECLARE_DYNAMIC(CException)

public:
    CException() = default;
    // Exceptions kept on the stack or as members pass FALSE, so Delete leaves them alone.
    explicit CException(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete) {}
    ~CException() override = default;

    // Frees an exception made with new (the way the throw helpers make them).
    void Delete();

    // Copies the message (at most nMaxError - 1 characters and a terminator); FALSE when
    // there is none.
    virtual BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const;

protected:
    BOOL m_bAutoDelete = TRUE;
};
