#include "filters/FilterSea.h"

const _bstr_t CFilterSea::xmlrootname(L"Filter");
const wchar_t* const CFilterSea::entryNames[3] = {L"Version", L"Groups", L"Items"};

bool CFilterSea::read(const wchar_t* file) {
    const CFilterSea previous(*this);
    if (xmldoc::read(file) && root().Name() == xmlrootname && root()[entryName(eVersion)] == static_cast<long>(version))
        return true;
    // Nothing of a rejected file may reach the next write.
    *this = previous;
    return false;
}

bool CFilterSea::write(const wchar_t* file) const {
    // Stamping the version changes the content only where it differs from the constant.
    const_cast<CFilterSea*>(this)->root()[entryName(eVersion)] = version;
    return xmldoc::write(file);
}

xmlnode CFilterSea::operator[](entries entry) { return root()[entryName(entry)]; }

const xmlnode CFilterSea::operator[](entries entry) const { return root()[entryName(entry)]; }

xmlnode CFilterSea::operator[](const _bstr_t& name) { return root()[name]; }

const xmlnode CFilterSea::operator[](const _bstr_t& name) const { return root()[name]; }

void CFilterSea::eraseSignals() { root().Delete(entryName(eGroups)); }
