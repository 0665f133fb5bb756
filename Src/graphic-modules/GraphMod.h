#pragma once
// CGraphMod, the base of every display element of a layout page: a module of the module tree
// with a place in a tree of graphic modules under one top module, the two seas its settings and
// the project lists live in, named commands passed down the tree, registered users told before
// the module goes away, and the GDI and GDI+ drawing passes. Drawing calls reach the device
// context through the drawing hook (OrbelleDrawing.h) that OrbelleUi fills. CGraphModUser is a
// registered user, CGraphModCommand the command record. Main thread only.

#include "graphic-modules/OrbelleExport.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/Module.h"

#include "platform/core/CString.h"
#include "platform/core/Geometry.h"
#include "platform/core/List.h"

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class CComboBox;
class CDC;
class CGModPropSheet;
class CPropertyPage;
class CPropertySheet;
class CWnd;
class CResourceSea;
class CGraphMod;
namespace Gdiplus {
class Graphics;
}

class ORBELLE_EXPORT CGraphModUser {
public:
    CGraphModUser() = default;
    explicit CGraphModUser(CString const& name) : m_userName(name) {}
    CGraphModUser(CGraphModUser const&) = default;
    CGraphModUser& operator=(CGraphModUser const&) = default;
    // Does not unregister: a user calls UnRegisterGraphModUser before it goes away.
    virtual ~CGraphModUser() = default;

    void SetUserName(CString const& name) { m_userName = name; }
    CString const& UserName() const { return m_userName; }

    virtual void OnGraphModDestruction(CGraphMod*) {}
    virtual long OnMessageFromGraphMod(unsigned long, void*, wchar_t const*, CGraphMod*) { return 0; }

private:
    CString m_userName = L"?";
};

// Built and owned by the sender; handlers read and write it in place.
struct ORBELLE_EXPORT CGraphModCommand {
    static constexpr int kNameSize = 40;

    CGraphModCommand() = default;
    // A longer name is cut to 39 characters.
    CGraphModCommand(wchar_t const* name, int constructionValue);
    void SetValues(double v1, double v2, double v3) {
        value1 = v1;
        value2 = v2;
        value3 = v3;
    }
    bool Is(wchar_t const* name) const;

    wchar_t commandName[kNameSize] = {};
    int constructionValue = 0;
    int status = 0;
    int intArgument = 0;
    void* pointerArgument = nullptr;
    int secondIntArgument = 0;
    double value1 = 0.0;
    double value2 = 0.0;
    double value3 = 0.0;
};

class ORBELLE_EXPORT CGraphMod : public CModule, public CCommandDispatcherClient {
    DECLARE_DYNCREATE(CGraphMod)
public:
    // Logical units per page unit.
    static float const s_globalScaleFactor;

    CGraphMod();
    ~CGraphMod() override;

    // ---- Module tree ----
    // Refuses (throws std::invalid_argument, which the module maker reports) a name longer than
    // 71 characters, one an ancestor bears or one already on the page, so that no module list
    // names itself and each list is built once.
    void Create(CString const& name, CModule* parent) override;
    void PostCreate() override;
    void OnPopupDialog() override;
    // Settings in front; new and delete sub-module, copy from another page (only on a page with
    // sibling pages), a separator and the registered data sources appended: 5.
    int BuildContextMenu(CMenu* menu) override;
    void ProcessContextMenu(int n) override;

    virtual CGraphMod* Klonen(CGraphMod* newParent);
    virtual CGraphMod* Duplizieren(CGraphMod* source, CGraphMod* targetParent);
    virtual CWnd* PageWindow();
    virtual CString ModuleName() const { return L"CGraphMod"; }
    virtual unsigned int SupportedDataSource() const { return 0; }
    virtual void PreDestroy();
    virtual void Save() {}
    virtual void SaveAll(int remove);
    virtual void RemoveParams() {}
    virtual void LoadSettings(CResourceSea* sea);
    // The module's property pages take its values.
    virtual void SetDialogData();
    virtual void Invalidate(int erase);
    virtual void InvalidateRect(RECT const* rect, int erase);
    virtual void OnInitialUpdate();
    virtual void OnDraw(CDC* dc);
    virtual void OnDrawPlus(Gdiplus::Graphics* graphics, float scale);
    virtual void DrawUpdate(CDC*) {}
    virtual unsigned int PrintCountPages() { return 1; }
    virtual void PrintGotoPage(unsigned int) {}
    virtual long ProcessGMCommand(CGraphModCommand* command, wchar_t const* text);
    virtual void ParentWillBeDrawn(CDC*) {}
    virtual void DrawMe(CDC*) {}
    virtual void DrawMePlus(Gdiplus::Graphics*, float) {}
    virtual void UpdateGraphMod(CGraphMod* mod);
    virtual void InitialUpdate() {}

    long ProcessGMCommand(CGraphModCommand* command) { return ProcessGMCommand(command, nullptr); }
    unsigned int SupportsDataSource(unsigned int bits) const { return bits & SupportedDataSource(); }

    // ---- Seas and tree ----
    CResourceSea* TheSea() const { return m_sea; }
    void TheSea(CResourceSea* sea) { m_sea = sea; }
    CResourceSea* TheProjectSea() const { return m_projectSea; }
    void TheProjectSea(CResourceSea* sea) { m_projectSea = sea; }
    CGraphMod* TopGraphModule() const { return m_topGraphModule; }
    int Loeschbar() const { return m_loeschbar; }
    int Loeschbar(int on) { return m_loeschbar = on; }
    unsigned int SpecialMenuTextIDS() const { return m_specialMenuTextIds; }
    bool IsDrawing() const { return m_drawing; }
    // Whether a module of the page bears the name: by the names noted while the page builds its
    // modules, else by a search of the tree.
    bool HasModuleNamed(CString const& name);
    // While the page builds its module lists, every name made is noted (a set instead of a
    // search of the tree per module).
    void BeginNamesOfBuild();
    void EndNamesOfBuild() { m_namesOfBuild.reset(); }
    // The graphic sub-modules, in list order.
    std::vector<CGraphMod*> GraphSubModules() const;

    // ---- Users ----
    int RegisterGraphModUser(CGraphModUser* user);
    int UnRegisterGraphModUser(CGraphModUser* user);
    std::vector<CGraphModUser*> const& Users() const { return m_users; }

    void SaveAltName(CString name);
    void FindGraphMods(unsigned int bits, CObList* list, int fromTop, CGraphMod* exclude);
    int VerifyGraphMod(unsigned int bits, CGraphMod* mod, int fromTop);
    // The modules of the list by their user-interface names, each the data of its item; the index
    // of the item of `selected`, 0 when none has it (and without the window library).
    int FillCombo(CComboBox& combo, CObList* list, CGraphMod* selected);
    void ExtUpdate() { UpdateGraphMod(this); }
    unsigned int PrintCountPagesAll();
    void PrintGotoPageAll(unsigned int page);

    // ---- Units ----
    // Logical units within 16 bits, truncated towards zero.
    int P(float x) const;
    // Typographic points as logical units, by the unit of the top output-window container.
    int Pt(int points) const;
    CPoint Pp(float x, float y) const { return CPoint(P(x), P(y)); }
    float Pos2PixelF(float x) const { return x * s_globalScaleFactor; }

    // ---- Commands on the input wire ----
    long OnGraphModCmd(unsigned long code, void const* data, wchar_t const* text, void const*);

    // ---- Creation and copying ----
    // Blanks become "_", colons "-"; then a counter from 2 on while the tree has the name.
    CString MakeUniqueInstName(CString base);
    void EindeutigeInstanznamen(CModule* scope);
    // The name proposed for a copy: a last digit counted up, else "2" appended.
    static CString ProposedCopyName(CString const& name);
    void SubmodulLoeschen(CGraphMod* mod, bool noQuestion);
    // Creates or deletes a sub-module through the create/delete dialog.
    void NeuesSubmodul();
    // Creates a sub-module through the new-module dialog; null when cancelled or failed.
    CGraphMod* NeuesSubmodul2();
    // Duplicates a module of a sibling page under this one through the duplicate dialog; null
    // without sibling pages, when cancelled or failed.
    CGraphMod* GraphmodUebernehmen();
    // The entries of "GraphModList" of the project sea (at most `max` lines).
    struct GraphModType {
        CString className;
        CString displayName;
        int bitmapId = 0;
    };
    std::vector<GraphModType> GraphModList(int max) const;
    // Creates a sub-module of a registered class under this module (the end of the create
    // dialogs): unique name, seas, PostCreate, the tree view told, redraw; null when the class
    // is unknown.
    CGraphMod* CreateSubModule(CString const& className, CString const& name, CString const& title, int bitmapId);

    // The module with everything below it as a picture: format 0 vector graphic, else PNG; to
    // the file (asked for when the name is null or empty) or, without `toFile`, the clipboard.
    void ExportAlsGrafikDatei(int format, bool toFile, wchar_t const* fileName);
    // The module tree window shows the tree anew.
    void RepaintTreeView();

    // The text of context entry 5: the user-interface name and the registered users.
    CString RegisteredUsersText();

    // ---- Property sheet ----
    // The module's sheet, made by the window library on the first call (not shown); null before
    // Create and without the window library. The base form is the same object.
    CGModPropSheet* ExportPropSheet();
    CPropertySheet* ExportPropSheetBase();
    // The pages the module gave its sheet, in the sheet's order: those in front of the pages the
    // window library makes for the module's class, and those behind them. Not owned.
    std::vector<CPropertyPage*> const& PropPagesInFront() const { return m_pagesInFront; }
    std::vector<CPropertyPage*> const& PropPagesBehind() const { return m_pagesBehind; }

protected:
    // A page stays its adder's, who removes it or keeps it until the module goes.
    void AddPropPage(CPropertyPage* page);
    // The page becomes the sheet's first.
    void AddPropPageFront(CPropertyPage* page);
    // From the module's pages or from those of its class.
    void RemovePropPage(CPropertyPage* page);
    void SetSpecialMenuTextIDS(unsigned int id) { m_specialMenuTextIds = id; }
    void DispatchTreeCommand(wchar_t const* command, void const* data);

private:
    std::vector<CGraphModUser*> m_users;
    CResourceSea* m_sea;
    CResourceSea* m_projectSea;
    CGraphMod* m_topGraphModule = nullptr;
    int m_loeschbar = 1;
    unsigned int m_specialMenuTextIds = 0;
    bool m_drawing = false;
    std::unique_ptr<std::unordered_set<std::wstring>> m_namesOfBuild;
    std::vector<CPropertyPage*> m_pagesInFront;
    std::vector<CPropertyPage*> m_pagesBehind;
};

// Rejects names the module lists cannot hold; the reason, empty when the name is fine.
ORBELLE_EXPORT CString GraphModNameProblem(CString const& name, CModule const* parent);
