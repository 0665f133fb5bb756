#include "command-centre/dialects/DialectAccess.h"

#include "module-framework/Module.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceEntry.h"
#include "Bellcove/SeaBase.h"

namespace pluvet {

bool AllowedByList(CString const& key, CString const& name) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    CResourceEntry* entry = application != nullptr ? application->FindEntry(key) : nullptr;
    if (entry == nullptr || name.IsEmpty())
        return false;
    for (unsigned i = 0; i < entry->NValues(); ++i)
        if (entry->GetString(i) == name)
            return true;
    return false;
}

std::vector<CString> BlankWords(CString const& text) {
    std::vector<CString> words;
    int i = 0;
    int const length = text.GetLength();
    while (i < length) {
        while (i < length && text[i] == L' ')
            ++i;
        int const start = i;
        while (i < length && text[i] != L' ')
            ++i;
        if (i > start)
            words.push_back(text.Mid(start, i - start));
    }
    return words;
}

void ReportRefusal(CModule const& module, wchar_t const* what, CString const& name, CString const& key) {
    PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning, L"%s: %s '%s' refused, not listed in '%s'\n",
                  module.UserIfName().GetString(), what, name.GetString(), key.GetString());
}

}  // namespace pluvet
