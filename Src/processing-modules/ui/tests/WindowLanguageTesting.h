#pragma once
// Reading a window library's dialog templates in German and in English: each template has the
// texts of the language it is read in and none of the other language's.

#include "TestFolder.h"

#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace windowlanguage {

// One text of a window in both languages (the same text where both languages write it so).
struct Pair {
    wchar_t const* german;
    wchar_t const* english;
};

struct Window {
    UINT templateId;
    std::vector<Pair> texts;
};

// The caption and every control text of the template that the library holds under the id, in
// the thread's language; empty when the library has no such template.
inline std::set<std::wstring> TemplateTexts(HMODULE library, UINT templateId) {
    HINSTANCE const previous = AfxGetResourceHandle();
    AfxSetResourceHandle(library);
    DialogTemplate const* found = platform::ui::FindDialogTemplate(templateId);
    AfxSetResourceHandle(previous);
    std::set<std::wstring> texts;
    if (found == nullptr)
        return texts;
    texts.insert(platform::ui::DialogTemplateText(*found, found->caption).GetString());
    for (DialogItemTemplate const& item : found->items)
        texts.insert(platform::ui::DialogTemplateText(*found, item.text).GetString());
    return texts;
}

inline void ExpectLanguage(HMODULE library, Window const& window, bool german) {
    ResourceLanguage const language(german ? LANG_GERMAN : LANG_ENGLISH);
    std::set<std::wstring> const texts = TemplateTexts(library, window.templateId);
    ASSERT_FALSE(texts.empty()) << "no template " << window.templateId;
    for (Pair const& pair : window.texts) {
        std::wstring const wanted = german ? pair.german : pair.english;
        std::wstring const other = german ? pair.english : pair.german;
        EXPECT_TRUE(texts.count(wanted)) << window.templateId << (german ? " (German)" : " (English)") << " lacks \""
                                         << platform::ToUtf8(wanted.c_str()) << "\"";
        if (wanted != other) {
            EXPECT_FALSE(texts.count(other)) << window.templateId << (german ? " (German)" : " (English)")
                                             << " shows \"" << platform::ToUtf8(other.c_str()) << "\"";
        }
    }
}

// Every window read in German and then in English.
inline void ExpectBothLanguages(HMODULE library, std::vector<Window> const& windows) {
    for (Window const& window : windows) {
        ExpectLanguage(library, window, true);
        ExpectLanguage(library, window, false);
    }
}

}  // namespace windowlanguage
