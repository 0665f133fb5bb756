#pragma once
// The mirror tests' helpers: folders of planted files with set times and read-only marks, a
// folder's content as text, the Python reference pass, and a module tree built from list lines.

#include "module-framework/ModuleMaker.h"
#include "module-framework/ModuleTreeManager.h"

#include "Bellcove/ResourceSea.h"

#include "platform/core/CString.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace mirrortest {

struct FileSpec {
    std::string name;
    std::string content;
    int age = 0;  // seconds before kBaseTime
    bool readOnly = false;
};
constexpr long long kBaseTime = 1700000000;

void Plant(std::filesystem::path const& folder, std::vector<FileSpec> const& files);
// One line per entry, sorted: name, content, last-write time, read-only mark ("/" for folders).
std::string Contents(std::filesystem::path const& folder);
// A folder as the mirror's settings name it: with a trailing '/'.
CString Folder(std::filesystem::path const& folder);
std::string Utf8(CString const& text);

struct Reference {
    int code = 0;  // 0 with an empty subject: no message
    int state = 0;
    std::string subject;
    bool ran = false;
};
// testdata/mirror_reference.py on the folders.
Reference RunReference(std::filesystem::path const& source, std::filesystem::path const& destination,
                       std::string const& mask, bool move, bool newer, bool obsolete);

// A tree made from "<Parent>.Modules" list lines of a sea of its own, registered under the
// given class names while it lives.
class Tree {
public:
    Tree();
    ~Tree();
    Tree(Tree const&) = delete;
    Tree& operator=(Tree const&) = delete;
    void Line(wchar_t const* list, wchar_t const* line);
    bool Build();
    void Shutdown();
    CModule* Find(wchar_t const* name);
    CCommandDispatcher* Dispatcher();

private:
    CResourceSea m_sea;
    std::unique_ptr<CModuleTreeManager> m_manager;
};

// The plug-in's classes known by name while it lives (the plug-in itself is not loaded).
class Registered {
public:
    Registered();
    ~Registered();
    Registered(Registered const&) = delete;
    Registered& operator=(Registered const&) = delete;

private:
    std::vector<std::unique_ptr<CModuleRegister>> m_records;
};

}  // namespace mirrortest
