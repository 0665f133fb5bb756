// Looks of the application over Qt's styles and palettes.

#include "platform/ui/VisualManager.h"

#include "platform/ui/internal/GdiObjects.h"
#include "platform/ui/internal/Peer.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace platform::ui {
namespace {

// Turns the selected look into a Qt style and three palette colours and puts them on the whole
// application. The setters store the selection and call Apply, which works out the colours and
// changes Qt on the GUI thread. The getters answer from the stored selection without asking Qt, so
// they also report a look that could not be applied. The two variables have no lock.
VisualLook g_look = VisualLook::VisualStudio2008;
Office2007Style g_office2007 = Office2007Style::Blue;

struct Colours {
    const char* style;
    COLORREF window;
    COLORREF button;
    COLORREF highlight;
};

// The Office 2007 style counts only for that look: Windows7 with Black returns the Windows 7
// colours from the first switch.
Colours ColoursOf(VisualLook look, Office2007Style style) {
    switch (look) {
    case VisualLook::Windows2000: return {"Windows", RGB(212, 208, 200), RGB(212, 208, 200), RGB(10, 36, 106)};
    case VisualLook::OfficeXP: return {"Fusion", RGB(249, 248, 247), RGB(219, 216, 209), RGB(182, 189, 210)};
    case VisualLook::WindowsXP: return {"Fusion", RGB(236, 233, 216), RGB(236, 233, 216), RGB(49, 106, 197)};
    case VisualLook::Office2003: return {"Fusion", RGB(227, 239, 255), RGB(158, 190, 245), RGB(255, 238, 194)};
    case VisualLook::VisualStudio2005: return {"Fusion", RGB(238, 238, 229), RGB(222, 222, 213), RGB(193, 210, 238)};
    case VisualLook::VisualStudio2008: return {"Fusion", RGB(233, 236, 238), RGB(210, 219, 233), RGB(153, 180, 209)};
    case VisualLook::Windows7: return {"Fusion", RGB(233, 238, 245), RGB(221, 231, 243), RGB(51, 153, 255)};
    case VisualLook::Office2007: break;
    }
    switch (style) {
    case Office2007Style::Blue: return {"Fusion", RGB(191, 219, 255), RGB(218, 232, 252), RGB(255, 213, 140)};
    case Office2007Style::Black: return {"Fusion", RGB(83, 83, 83), RGB(110, 110, 110), RGB(255, 213, 140)};
    case Office2007Style::Silver: return {"Fusion", RGB(208, 212, 221), RGB(230, 232, 237), RGB(255, 213, 140)};
    case Office2007Style::Aqua: return {"Fusion", RGB(196, 214, 227), RGB(222, 233, 240), RGB(255, 213, 140)};
    }
    return {"Fusion", RGB(240, 240, 240), RGB(240, 240, 240), RGB(0, 120, 215)};
}

void Apply() {
    const Colours colours = ColoursOf(g_look, g_office2007);
    // The lambda refers to the local colours, so it has to finish before Apply returns.
    RunOnGuiThread([&] {
        if (!EnsureApplication())
            return;
        // The cast gives null for an application object without widgets, which has no style to
        // set.
        auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
        if (!application)
            return;
        // A new style polishes every widget again: only when it changes.
        const QString styleName = QString::fromLatin1(colours.style);
        if (QApplication::style()->name().compare(styleName, Qt::CaseInsensitive) != 0)
            if (QStyle* style = QStyleFactory::create(styleName))
                QApplication::setStyle(style);
        // Read after the style change and afresh each time, so the white text of a dark look does
        // not linger when a light one follows.
        QPalette palette = QApplication::style()->standardPalette();
        const QColor window = ColorOf(colours.window);
        palette.setColor(QPalette::Window, window);
        palette.setColor(QPalette::Button, ColorOf(colours.button));
        palette.setColor(QPalette::Highlight, ColorOf(colours.highlight));
        // Lightness is the mean of the largest and smallest channel: Black gives 83 and gets white
        // text, Blue gives 223 and keeps the style's own.
        if (window.lightness() < 128) {
            palette.setColor(QPalette::WindowText, Qt::white);
            palette.setColor(QPalette::ButtonText, Qt::white);
        }
        // Setting a palette notifies the widgets, so an equal one is not set again.
        if (palette != QApplication::palette())
            QApplication::setPalette(palette);
    });
}

}  // namespace

void SetVisualLook(VisualLook look) {
    g_look = look;
    Apply();
}

VisualLook CurrentVisualLook() { return g_look; }

void SetOffice2007Style(Office2007Style style) {
    g_office2007 = style;
    // Under another look the style is just remembered; it shows once SetVisualLook selects
    // Office2007.
    if (g_look == VisualLook::Office2007)
        Apply();
}

Office2007Style CurrentOffice2007Style() { return g_office2007; }

CString VisualLookStyleName() { return CString(ColoursOf(g_look, g_office2007).style); }

COLORREF VisualLookWindowColour() { return ColoursOf(g_look, g_office2007).window; }

}  // namespace platform::ui
