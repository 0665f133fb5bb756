#include "OrbelleTestSupport.h"

#include "platform/core/MessageBox.h"

namespace orbelletest {

bool ScriptedWindows::RunCopyDialog(orbelle::CopyDialogValues& values) {
    copyQuestions.push_back(values);
    if (copyAnswers.empty())
        return false;
    CopyAnswer const answer = copyAnswers.front();
    copyAnswers.pop_front();
    values.newName = answer.name;
    values.asSubModule = answer.asSubModule;
    values.recursive = answer.recursive;
    return true;
}

bool ScriptedWindows::RunReadOnlyDialog(CString const&, CString const&, orbelle::ReadOnlyChoice& choice) {
    ++readOnlyQuestions;
    if (readOnlyAnswers.empty())
        return false;
    choice = readOnlyAnswers.front();
    readOnlyAnswers.pop_front();
    return true;
}

PageTest::PageTest() : m_previous(orbelle::GetOrbelleWindows()) { orbelle::RegisterOrbelleWindows(&windows); }

PageTest::~PageTest() {
    for (auto& page : pages)
        page->PreDestroy();
    pages.clear();
    orbelle::RegisterOrbelleWindows(m_previous);
    CLayoutViewContainer::SetReadOnlyAnswerForAll(CLayoutViewContainer::NotDecided);
    platform::SetMessageBoxHook({});
    platform::SetSaveFileHook({});
}

CString PageTest::PathIn(char const* name) const { return CString((folder.Path() / name).c_str()); }

CLayoutViewContainer* PageTest::OpenPage(CString const& path, wchar_t const* name, CModule* parent) {
    auto sea = std::make_unique<CResourceSea>();
    EXPECT_TRUE(sea->Create(path));
    auto page = std::make_unique<CLayoutViewContainer>();
    page->TheSea(sea.get());
    page->TheProjectSea(sea.get());
    page->Create(name, parent);
    page->PostCreate();
    pageSeas.push_back(std::move(sea));
    if (parent != nullptr) {
        parent->AddModule(page.get());
        return page.release();
    }
    pages.push_back(std::move(page));
    return pages.back().get();
}

CLayoutViewContainer* PageTest::PageFromLines(std::vector<std::string> const& lines, wchar_t const* name) {
    CString const path = PathIn(CStringA(CString(name) + L".sea").GetString());
    seatest::WriteBytes(path, seatest::SeaText(lines));
    return OpenPage(path, name);
}

}  // namespace orbelletest
