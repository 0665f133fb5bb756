#include "archive-presentation/data-boxes/Textzellen.h"

#include <string>

void TextzelleAnfuegen(CString& zeile, CString const& text, int breite) {
    zeile.Append(text);
    int const fehlt = breite - text.GetLength();
    if (fehlt <= 0)
        return;
    static thread_local std::wstring leerzeichen;
    if (leerzeichen.size() < static_cast<size_t>(fehlt))
        leerzeichen.assign(static_cast<size_t>(fehlt), L' ');
    zeile.Append(leerzeichen.c_str(), fehlt);
}
