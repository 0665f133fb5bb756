// The "Layouts:" commands of report macros and remote controllers, and the two that reach into
// a page's graphic modules: a text into a text box, and a plot's title, scales and colour.

#include "archive-presentation/layouts/GtrArPrLayouts.h"

#include "archive-presentation/Fernbedienung.h"
#include "archive-presentation/layouts/LayoutsFenster.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"
#include "archive-presentation/presentation/PraesentationFenster.h"

#include "archive/MessungReferenz.h"

#include "graphic-modules/GKeysTextBox.h"
#include "graphic-modules/GRectangle.h"
#include "graphic-modules/GScaleGrid.h"
#include "graphic-modules/GSigCurvePlot.h"
#include "graphic-modules/GTextBox.h"
#include "graphic-modules/LayoutViewContainer.h"

#include <initializer_list>

namespace {

// The handler hands these codes back to the dispatcher. A branch that recognised its command
// returns one of the non-zero ones, also when a setting made it do nothing, because 0 stands for
// an unknown command.
constexpr long kKeinBefehl = 0;
constexpr long kErledigt = 1;
constexpr long kKeinFenster = 2;
constexpr long kVarianteGescheitert = 16;
constexpr long kKeinLayout = 64;
constexpr long kKeinModul = 128;

// The whole text must equal one of the names; a prefix or a trailing blank is no match.
bool Einer(CString const& text, std::initializer_list<wchar_t const*> names) {
    for (wchar_t const* name : names)
        if (text == name)
            return true;
    return false;
}

// Drives a graphic module by command name, so a class this library knows by its run-time name
// alone can be reached without its type. The command lives on the stack and is valid during the
// call alone.
void GmBefehl(CGraphMod* modul, wchar_t const* name, wchar_t const* text, int argument = 0, double v1 = 0,
              double v2 = 0, double v3 = 0) {
    CGraphModCommand command(name, 0);
    command.intArgument = argument;
    command.SetValues(v1, v2, v3);
    modul->ProcessGMCommand(&command, text);
}

}  // namespace

// Without a dispatcher nothing is registered, and the commands then need a direct call of
// OnFernbedienung.
void CGtrArPrLayouts::RegistrierenFernbedienung() {
    if (m_dispatcher != nullptr)
        m_dispatcher->AddClient(pellion::kFernbedienen, this, AsCommandHandler(&CGtrArPrLayouts::OnFernbedienung),
                                L"Layouts", nullptr);
}

// The order of the checks matters: a foreign command leaves before anything is touched, then the
// dialog must be open, and after that the page is switched. Null text becomes an empty string and
// fails the prefix test.
long CGtrArPrLayouts::OnFernbedienung(unsigned long, void const* data, wchar_t const* text, void const*) {
    CString const command(text != nullptr ? text : L"");
    if (command.Left(8) != L"Layouts:")
        return kKeinBefehl;
    // The branches below use m_modul without asking again, so this test has to stay ahead of them.
    if (m_modul == nullptr || !m_modul->DialogOffen())
        return kKeinFenster;
    if (pellion::PraesentationFenster* fenster = pellion::GetPraesentationFenster())
        fenster->SeiteWaehlen(*m_modul, L'Y');
    // Text 1 is the layout name in most branches, but the title for printing all and the number
    // for ignoring prints.
    SFernbedienungTexte fuenf;
    SQuinterTexte sechs;
    CFernbedienung::TexteUebernehmen(data, fuenf, sechs);
    // The cast gives null both for an unknown name and for a module that is no layout page, so
    // callers answer kKeinLayout to either. It searches when called, not for commands that need no
    // page.
    auto seite = [&]() { return dynamic_cast<CLayoutViewContainer*>(LayoutSuchen(fuenf.text1)); };

    if (Einer(command, {L"Layouts:OnWischen", L"Layouts:OnWipe"})) {
        CLayoutViewContainer* page = seite();
        if (page == nullptr)
            return kKeinLayout;
        // The command goes straight to the page instead of through Wischen, which would announce
        // it as a user action and takes null for all pages.
        CGraphModCommand wipe(L"TafelWischen", 0);
        page->ProcessGMCommand(&wipe, L"-");
        page->Invalidate(1);
        return kErledigt;
    }
    if (Einer(command, {L"Layouts:AlleWischen", L"Layouts:WipeAll"})) {
        AlleSeitenWischen();
        return kErledigt;
    }
    if (Einer(command, {L"Layouts:OnZuordnLösen", L"Layouts:OnRemoveAssoc"})) {
        int const index = ListenIndex(fuenf.text1);
        // The window may not have set the function, and calling an empty std::function throws.
        if (ListenAuswahl)
            ListenAuswahl(index);
        ZuordnungenLoesen(SeiteAn(index));
        return kErledigt;
    }
    if (Einer(command, {L"Layouts:OnDrucken", L"Layouts:OnPrint"})) {
        // A suppressed print still counts as done, so the macro cannot tell it from a real one by
        // the result.
        if (!m_druckenIgnorieren)
            LayoutDrucken(fuenf.text1);
        return kErledigt;
    }
    if (Einer(command, {L"Layouts:OnAlleDrucken", L"Layouts:OnPrintAll"})) {
        if (!m_druckenIgnorieren) {
            // The placeholder must be the whole text; it is replaced by the title the module
            // supplies. Other text, empty included, goes on unchanged. The result of the print
            // call is dropped, so no open view also ends as done.
            CString const title = fuenf.text1 == L"[AutoTitle]" ? m_modul->MessungTitel(nullptr) : fuenf.text1;
            AlleOffenenDrucken(title, true);
        }
        return kErledigt;
    }
    if (Einer(command, {L"Layouts:OnVordergrund", L"Layouts:OnForeground"})) {
        CLayoutViewContainer* page = seite();
        if (page == nullptr)
            return kKeinLayout;
        page->ShowView();
        return kErledigt;
    }
    // Both directions share the branch, and the second comparison picks one: "Layouts:Minimize"
    // passes true, "Layouts:Maximize" false. The names are matched as spelled here, so changing
    // one cuts off the macros that send it.
    if (Einer(command, {L"Layouts:Minmieren", L"Layouts:Minimize", L"Layouts:Maxmieren", L"Layouts:Maximize"})) {
        CLayoutViewContainer* page = seite();
        if (page == nullptr)
            return kKeinLayout;
        if (pellion::LayoutsFenster* fenster = pellion::GetLayoutsFenster())
            fenster->ViewMinimieren(*page, Einer(command, {L"Layouts:Minmieren", L"Layouts:Minimize"}));
        return kErledigt;
    }
    if (Einer(command, {L"Layouts:OnSchliessen", L"Layouts:OnClose", L"Layouts:Schliessen", L"Layouts:Close"})) {
        CLayoutViewContainer* page = seite();
        if (page == nullptr)
            return kKeinLayout;
        page->CloseView();
        return kErledigt;
    }
    if (Einer(command, {L"Layouts:AlleSchliessen", L"Layouts:AlleSchließen", L"Layouts:CloseAll"})) {
        AlleLayoutsSchliessen();
        return kErledigt;
    }
    // A filled text 1 wins: "0" there lets printing through even when text 4 is 1, and text 4
    // counts when text 1 is empty. The flag holds for later print commands until it is set again.
    if (Einer(command, {L"Layouts:DruckenIgnorieren", L"Layouts:IgnorePrint"})) {
        // The number is text 1; the report page's own commands carry it in text 4.
        m_druckenIgnorieren = (fuenf.text1.IsEmpty() ? fuenf.Text4AlsZahl() : fuenf.TextAlsZahl(1)) != 0;
        return kErledigt;
    }
    if (Einer(command, {L"Layouts:VarianteWechseln", L"Layouts:ChangeVariant"})) {
        CLayoutViewContainer* page = seite();
        if (page == nullptr)
            return kKeinLayout;
        return VarianteWechseln(page, fuenf.text2, false) ? kErledigt : kVarianteGescheitert;
    }
    if (Einer(command, {L"Layouts:TextAnzeigen", L"Layouts:TextAusgeben", L"Layouts:DisplayText"}))
        return TextAnzeigen(fuenf.text1, fuenf.text2, fuenf.text3, fuenf.Text4AlsZahl());
    if (command == L"Layouts:SetPlotStyle")
        return PlotStilSetzen(fuenf.text1, fuenf.text2, fuenf, sechs);
    // An unknown command with the right prefix ends here with the same 0 as a foreign one, though
    // the layouts page has already been selected.
    return kKeinBefehl;
}

long CGtrArPrLayouts::TextAnzeigen(CString const& layout, CString const& box, CString const& text, int colourIndex) {
    CModule* page = LayoutSuchen(layout);
    if (page == nullptr)
        return kKeinLayout;
    auto* textBox = dynamic_cast<CGTextBox*>(page->FindModuleByName(box));
    if (textBox == nullptr)
        return kKeinModul;
    // The placeholder must be the whole text and is tested before the kind of box, so a keys box
    // gets the count as plain text too. Without a module or its measurements the count is 0.
    if (text == L"$Anzahl$" || text == L"$Count$") {
        CString count;
        count.Format(L"%d", m_modul != nullptr && m_modul->Messungen() != nullptr
                                ? static_cast<int>(m_modul->Messungen()->Anzahl())
                                : 0);
        textBox->SetTextStr(count);
    } else if (auto* keys = dynamic_cast<CGKeysTextBox*>(textBox)) {
        // A keys box receives the text as a key with its colour index passed on unfiltered. The
        // plain box below takes an index above 0 and otherwise keeps its colour.
        keys->AddColorIndexKey(text, colourIndex, nullptr, false);
        keys->AddKeysCompleted();
    } else {
        textBox->SetTextStr(text);
        if (colourIndex > 0)
            textBox->SetTextColorIndex(colourIndex);
    }
    textBox->Invalidate(1);
    return kErledigt;
}

// Text 3 is the title, text 4 picks the setting, text 5 holds its flags, and the second set of
// texts holds the values. The title is applied first, so it is already changed when a setting then
// answers kKeinModul.
long CGtrArPrLayouts::PlotStilSetzen(CString const& layout, CString const& plot, SFernbedienungTexte const& texts,
                                     SQuinterTexte const& numbers) {
    CModule* page = LayoutSuchen(layout);
    if (page == nullptr)
        return kKeinLayout;
    auto* rectangle = dynamic_cast<CGRectangle*>(page->FindModuleByName(plot));
    if (rectangle == nullptr)
        return kKeinModul;
    auto* grid = dynamic_cast<CGScaleGrid*>(rectangle);
    auto* curves = dynamic_cast<CGSigCurvePlot*>(rectangle);
    // Asked by name because that class has no header here; such a module is then driven through
    // GmBefehl.
    bool const array = pellion::IstKlasse(rectangle, "CGArrayVisualizer");
    // An empty text or a lone comma keeps the present title.
    if (!texts.text3.IsEmpty() && texts.text3 != L",") {
        if (curves != nullptr)
            curves->SetPlotTitle(texts.text3, true);
        if (array)
            GmBefehl(rectangle, L"SetPlotTitle", texts.text3);
    }
    int const setting = texts.Text4AlsZahl();
    int const flags = texts.Text5AlsZahl();
    auto zahl = [&](int i) { return numbers.TextAlsFloat(i); };
    auto ganz = [&](int i) { return numbers.TextAlsZahl(i); };
    switch (setting) {
    case 1:
    case 2: {
        bool const x = setting == 1;
        if (array) {
            // The argument is the reverse of the flag: flags 1, autoscale in the grid branch
            // below, sends 0, and flags 0 sends 1 with the three values.
            GmBefehl(rectangle, x ? L"SetXScale" : L"SetYScale", L"", 1 - flags, zahl(1), zahl(2), zahl(3));
            break;
        }
        if (grid == nullptr)
            return kKeinModul;
        if (flags == 1) {
            x ? grid->SetXAutoscale(1) : grid->SetYAutoscale(1);
        } else if (x) {
            // Autoscale is switched off before the fixed scale is set. Setting 1 with flags 0 and
            // the values 0, 10, 2 ends in SetXScaling(0, 10, 2).
            grid->SetXAutoscale(0);
            grid->SetXScaling(zahl(1), zahl(2), zahl(3));
        } else {
            grid->SetYAutoscale(0);
            grid->SetYScaling(zahl(1), zahl(2), zahl(3));
        }
        break;
    }
    case 3: {
        if (grid == nullptr)
            return kKeinModul;
        wchar_t const* label = numbers.Text(4).IsEmpty() ? nullptr : numbers.Text(4).GetString();
        // Here the flags are bits: 1 sets x from values 1 and 2, 2 sets y from values 3 and 4, and
        // 3 does both.
        if ((flags & 1) != 0)
            grid->SetXAttachValues(static_cast<float>(zahl(1)), static_cast<float>(zahl(2)), label);
        if ((flags & 2) != 0)
            grid->SetYAttachValues(static_cast<float>(zahl(3)), static_cast<float>(zahl(4)), label);
        break;
    }
    // So 300 becomes 44, and -1 becomes 255 by way of -1 + 256. Flags 0 makes the rectangle
    // transparent; the colour is stored in both cases.
    case 4: {
        // Modulo 256 into 0 to 255 also for negative values.
        auto teil = [&](int i) { return static_cast<BYTE>(((ganz(i) % 256) + 256) % 256); };
        rectangle->SetTransparent(flags == 0 ? 1 : 0);
        rectangle->SetColor(RGB(teil(1), teil(2), teil(3)));
        break;
    }
    // Unlike settings 1 to 3, a module that is neither grid nor array is passed over and the
    // command still counts as done.
    case 5:
        if (grid != nullptr || array)
            GmBefehl(rectangle, L"SetZScale", L"", 1 - flags, zahl(1), zahl(2), 0);
        break;
    // Other numbers change no setting, which leaves a way to set the title alone.
    default: break;
    }
    rectangle->Invalidate(1);
    return kErledigt;
}
