// Box-model parameter collections.

#include "acquisition-box/VyrParamCollection.h"
#include "acquisition-box/VyrBox.h"
#include "acquisition-box/VyrSystemLink.h"

// Ties a grid collection to the box system: construction picks up the configuration sea, and
// Register later enters the collection in the list of a box.
CVyrParamCollection::CVyrParamCollection(int kind, CString const& name, unsigned columns)
    : CGridParamCollection(name, fenwick::SystemConfigurationSea(), columns), m_kind(kind) {}

bool CVyrParamCollection::Register(unsigned boxIndex, CString const& name) {
    m_title = name;
    fenwick::BoxSystemLink* system = fenwick::GetBoxSystemLink();
    // Without a link or a box the result is false, yet m_title has already been taken.
    CVyrBox* box = system != nullptr ? system->Box(boxIndex) : nullptr;
    return box != nullptr && box->RegisterCollection(m_kind, this);
}

CString CVyrParamCollection::ParamText() const {
    CString text;
    std::vector<CGridParameter*> const& parameters = Parameters();
    std::vector<CString> const& titles = ColumnTitles();
    // Titles may be fewer than parameters; the surplus values get an empty title.
    for (size_t i = 0; i < parameters.size(); ++i)
        text += (i < titles.size() ? titles[i] : CString()) + L": " + parameters[i]->ValueText() + L"\t";
    return text;
}

bool CVyrParamCollection::SetByName(CString const&, CString const&) { return false; }
