// Creation, naming, deletion and copying of graphic sub-modules.

#include "graphic-modules/GraphMod.h"

#include "graphic-modules/GOutputWndContainer.h"

#include "graphic-modules/OrbelleStrings.h"
#include "graphic-modules/OrbelleWindows.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "module-framework/ModuleMaker.h"

#include "platform/core/MessageBox.h"

#include <cwctype>

namespace {

// The create dialog's buffers hold 79 characters.
constexpr int kMaxListText = 79;

CString ClassNameOf(CObject const& object) { return CString(object.GetRuntimeClass()->m_lpszClassName); }

// Whether the scope or any module below it other than `self` bears the name.
bool NameTakenByOther(CModule* scope, CString const& name, CModule const* self) {
    if (scope != self && scope->Name() == name)
        return true;
    CModuleList found(true);
    scope->FindModules(found, name, nullptr, -1);
    for (POSITION position = found.GetHeadPosition(); position != nullptr;)
        if (found.GetNextModule(position) != self)
            return true;
    return false;
}

}  // namespace

CString CGraphMod::MakeUniqueInstName(CString base) {
    base.Replace(L" ", L"_");
    base.Replace(L":", L"-");
    CGraphMod* top = TopGraphModule() != nullptr ? TopGraphModule() : this;
    CString candidate = base;
    for (int counter = 2; top->FindModuleByName(candidate) != nullptr; ++counter)
        candidate.Format(L"%s%d", base.GetString(), counter);
    return candidate;
}

void CGraphMod::EindeutigeInstanznamen(CModule* scope) {
    if (scope == nullptr)
        return;
    CModuleList const& list = SubModules();
    for (POSITION position = list.GetHeadPosition(); position != nullptr;) {
        CModule* sub = list.GetNextModule(position);
        // The sub-module itself does not count: a scope that holds it would never let go.
        CString name = sub->Name();
        while (NameTakenByOther(scope, name, sub))
            name += L"1";
        sub->SetName(name);
        if (auto* graphic = dynamic_cast<CGraphMod*>(sub))
            graphic->EindeutigeInstanznamen(scope);
    }
}

CString CGraphMod::ProposedCopyName(CString const& name) {
    CString proposal = name;
    int const last = proposal.GetLength() - 1;
    if (last < 0 || !std::iswdigit(proposal[last])) {
        proposal += L"2";
    } else if (proposal[last] != L'9') {
        proposal.SetAt(last, static_cast<wchar_t>(proposal[last] + 1));
    } else {
        proposal.SetAt(last, L'1');
        proposal += L"0";
    }
    return proposal;
}

std::vector<CGraphMod::GraphModType> CGraphMod::GraphModList(int max) const {
    std::vector<GraphModType> types;
    if (m_projectSea == nullptr || !m_projectSea->IsListEntry(L"GraphModList"))
        return types;
    CResourceList list(m_projectSea, L"GraphModList");
    for (bool more = list.GotoHead(); more && static_cast<int>(types.size()) < max; more = list.GotoNext()) {
        CResourceEntry* line = list.GetCurrentLine();
        GraphModType type;
        type.className = line->GetString(0).Left(kMaxListText);
        type.displayName = line->GetString(1).Left(kMaxListText);
        type.bitmapId = line->GetIntFb(2, 0);
        types.push_back(type);
    }
    return types;
}

CGraphMod* CGraphMod::CreateSubModule(CString const& className, CString const& name, CString const& title,
                                      int bitmapId) {
    CString const unique = MakeUniqueInstName(name);
    CModule* module = CModuleMaker::CreateModule(className, unique, title, title, bitmapId, this, nullptr);
    if (module == nullptr)
        return nullptr;
    AddModule(module);
    auto* graphic = dynamic_cast<CGraphMod*>(module);
    if (graphic != nullptr) {
        graphic->TheSea(m_sea);
        graphic->TheProjectSea(m_projectSea);
    }
    module->PostCreate();
    DispatchTreeCommand(L"AddModuleToTreeView", module);
    Invalidate(1);
    return graphic;
}

void CGraphMod::SubmodulLoeschen(CGraphMod* mod, bool noQuestion) {
    if (mod == nullptr || mod->Loeschbar() == 0 || mod->ContainerModule() != this)
        return;
    if (!noQuestion) {
        CString const question = OrbelleFormatString(orbelle_text::DeleteModuleQuestion, mod->UserIfName());
        if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    DispatchTreeCommand(L"RemoveModuleFromTreeView", mod);
    mod->PreDestroy();
    mod->SaveAll(1);
    RemoveModule(mod);
    delete mod;
    Invalidate(1);
}

void CGraphMod::NeuesSubmodul() {
    orbelle::OrbelleWindows* windows = orbelle::OrbelleWindowsOrReport(L"The create/delete dialog");
    orbelle::CreateDeleteChoice choice;
    if (windows == nullptr || !windows->RunCreateDeleteDialog(*this, choice))
        return;
    if (choice.mode == 1) {
        if (auto* module = dynamic_cast<CGraphMod*>(FindModuleByName(choice.name)))
            SubmodulLoeschen(module, false);
        return;
    }
    CreateSubModule(choice.className, choice.name, choice.title, choice.bitmapId);
}

CGraphMod* CGraphMod::NeuesSubmodul2() {
    orbelle::OrbelleWindows* windows = orbelle::OrbelleWindowsOrReport(L"The new-module dialog");
    orbelle::NewModuleChoice choice;
    if (windows == nullptr || !windows->RunNewModuleDialog(*this, choice) || choice.name.IsEmpty())
        return nullptr;
    return CreateSubModule(choice.className, choice.name, choice.name, choice.bitmapId);
}

CGraphMod* CGraphMod::GraphmodUebernehmen() {
    auto* top = dynamic_cast<CGOutputWndContainer*>(TopGraphModule());
    if (top == nullptr)
        return nullptr;
    CObList siblings;
    if (top->FindSiblingPages(&siblings) == 0)
        return nullptr;
    std::vector<CGOutputWndContainer*> pages;
    for (POSITION position = siblings.GetHeadPosition(); position != nullptr;)
        pages.push_back(static_cast<CGOutputWndContainer*>(siblings.GetNext(position)));
    orbelle::OrbelleWindows* windows = orbelle::OrbelleWindowsOrReport(L"The duplicate dialog");
    CGraphMod* chosen = windows != nullptr ? windows->RunDuplicateDialog(pages) : nullptr;
    if (chosen == nullptr)
        return nullptr;
    CGraphMod* result = Duplizieren(chosen, this);
    top->Invalidate(1);
    return result;
}

CGraphMod* CGraphMod::Klonen(CGraphMod* newParent) {
    orbelle::OrbelleWindows* windows = orbelle::OrbelleWindowsOrReport(L"The copy dialog");
    if (windows == nullptr)
        return nullptr;
    orbelle::CopyDialogValues values;
    values.copiedName = UserIfName();
    values.newName = ProposedCopyName(UserIfName());
    values.checkBoxesEnabled = newParent == nullptr;
    if (!windows->RunCopyDialog(values) || values.newName.IsEmpty())
        return nullptr;
    CString const name = MakeUniqueInstName(values.newName);
    SaveAltName(name);
    CModule* parent = newParent != nullptr ? newParent : (values.asSubModule != 0 ? this : ContainerModule());
    if (parent == nullptr)
        return nullptr;
    CModule* module = CModuleMaker::CreateModule(ClassNameOf(*this), name, values.newName, values.newName, BitmapId(),
                                                 parent, nullptr);
    auto* copy = dynamic_cast<CGraphMod*>(module);
    if (copy == nullptr) {
        delete module;
        return nullptr;
    }
    parent->AddModule(copy);
    copy->TheSea(m_sea);
    copy->TheProjectSea(m_projectSea);
    copy->PostCreate();
    copy->SetDialogData();
    if (values.recursive != 0)
        for (CGraphMod* sub : GraphSubModules())
            if (sub != copy)
                sub->Klonen(copy);
    return copy;
}

CGraphMod* CGraphMod::Duplizieren(CGraphMod* source, CGraphMod* targetParent) {
    if (source == nullptr || targetParent == nullptr)
        return nullptr;
    CGraphMod* result = nullptr;
    for (CGraphMod* sub : targetParent->GraphSubModules())
        if (sub->ModuleName() == source->ModuleName() && sub->Name() == source->Name()) {
            result = sub;
            break;
        }
    if (result == nullptr) {
        // A namesake elsewhere on the target page would share its keys with the copy.
        CString name = source->Name();
        CGraphMod* targetTop =
            targetParent->TopGraphModule() != nullptr ? targetParent->TopGraphModule() : targetParent;
        if (targetTop->FindModuleByName(name) != nullptr)
            name = targetParent->MakeUniqueInstName(name);
        CModule* module = CModuleMaker::CreateModule(ClassNameOf(*source), name, source->UserIfName(),
                                                     source->UserIfName(), source->BitmapId(), targetParent, nullptr);
        result = dynamic_cast<CGraphMod*>(module);
        if (result == nullptr) {
            delete module;
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: module '%s' of class '%s' not duplicated\n",
                          targetParent->UserIfName().GetString(), source->Name().GetString(),
                          ClassNameOf(*source).GetString());
            return nullptr;
        }
        targetParent->AddModule(result);
    }
    result->TheSea(source->TheSea());
    result->TheProjectSea(source->TheProjectSea());
    result->PostCreate();
    // The source's settings are read under the copy's name: a renamed copy reads them through
    // the source's name first.
    CString const ownName = result->Name();
    result->SetName(source->Name());
    result->LoadSettings(source->TheSea());
    result->SetName(ownName);
    result->SetDialogData();
    result->TheSea(targetParent->TheSea());
    result->TheProjectSea(targetParent->TheProjectSea());
    result->Save();
    for (CGraphMod* sub : source->GraphSubModules())
        Duplizieren(sub, result);
    return result;
}
