#include "Fundrel/LibMgr.h"

#include "platform/core/Resources.h"

#include <stdexcept>

namespace {

[[noreturn]] void ThrowNotFound() { throw std::invalid_argument("String-Resource not found"); }

bool HasBlock(HINSTANCE module, unsigned int id) {
    return FindResourceW(module, MAKEINTRESOURCEW(id / 16 + 1), RT_STRING) != nullptr;
}

}  // namespace

bool CLibMgr::HasString(unsigned int id) const {
    if (!HasBlock(m_hInstance, id))
        return false;
    // With no buffer size the loader hands out the text in place and tells its length.
    const wchar_t* text = nullptr;
    return ::LoadStringW(m_hInstance, id, reinterpret_cast<LPWSTR>(&text), 0) > 0;
}

CString CLibMgr::LoadStringW(unsigned int id) {
    if (!HasBlock(m_hInstance, id))
        ThrowNotFound();
    CString text;
    int capacity = 0;
    int length = 0;
    // Grow until the text had room to spare: a text that filled the buffer may have been cut.
    do {
        capacity += 256;
        wchar_t* buffer = text.GetBuffer(capacity);
        length = ::LoadStringW(m_hInstance, id, buffer, capacity);
        if (length == 0) {
            text.ReleaseBuffer(0);
            ThrowNotFound();
        }
    } while (capacity - length <= 1);
    text.ReleaseBuffer(length);
    return text;
}

CString CLibMgr::FormatString(unsigned int id, const wchar_t* arg1) const {
    CString text;
    AfxFormatString1(text, id, arg1);
    return text;
}

CString CLibMgr::FormatString2(unsigned int id, const wchar_t* arg1, const wchar_t* arg2) const {
    CString text;
    AfxFormatString2(text, id, arg1, arg2);
    return text;
}

CSwitchResourceDefault::CSwitchResourceDefault(HINSTANCE hInstance)
    : CLibMgr(hInstance), m_hSaved(AfxGetResourceHandle()) {
    if (hInstance)
        AfxSetResourceHandle(hInstance);
}

CSwitchResourceDefault::~CSwitchResourceDefault() { AfxSetResourceHandle(m_hSaved); }
