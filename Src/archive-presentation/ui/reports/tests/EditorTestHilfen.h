#pragma once
// What the report editors' window tests share: message boxes heard and answered from a queue,
// and typing into a dialog's field as the user does.

#include "platform/core/MessageBox.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

namespace editortest {

// While it lives, every message box is recorded and answered with the next queued answer, or
// the box's default when none is queued.
class Meldungen {
public:
    Meldungen()
        : m_vorher(platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT typ) {
              boxen.emplace_back(text.GetString());
              if (antworten.empty())
                  return platform::DefaultMessageBoxAnswer(typ);
              int const a = antworten.front();
              antworten.erase(antworten.begin());
              return a;
          })) {}
    ~Meldungen() { platform::SetMessageBoxHook(m_vorher); }
    Meldungen(Meldungen const&) = delete;
    Meldungen& operator=(Meldungen const&) = delete;

    std::vector<std::wstring> boxen;
    std::vector<int> antworten;

private:
    platform::MessageBoxHook m_vorher;
};

// Focus, clear and type key by key; a long text is pasted.
inline void Tippen(CWnd& dialog, int id, wchar_t const* text) {
    CWnd* feld = dialog.GetDlgItem(id);
    ASSERT_NE(feld, nullptr) << id;
    feld->SetFocus();
    feld->SetWindowText(L"");
    if (std::wcslen(text) > 200)
        feld->SendMessage(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
    else
        platform::ui::SendText(feld->GetSafeHwnd(), text);
    platform::ui::PumpPending();
}

}  // namespace editortest
