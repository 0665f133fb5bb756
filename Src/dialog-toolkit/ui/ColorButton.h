#pragma once
// Colours of a control in its normal, disabled and hot (pointer over it) states with twelve
// built-in colours, and the owner-drawn push button that paints itself in them, highlights
// while the pointer is over it and can show an icon and its caption. Main thread only.

#include "platform/ui/Controls.h"
#include "platform/ui/GdiClasses.h"

#include <memory>
#include "dialog-toolkit/FacettaExport.h"

class FACETTA_EXPORT CColorControl {
public:
    enum Color_e {
        black = 0,
        white,
        red,
        green,
        yellow,
        blue,
        grey,
        lightGrey,
        buttonText,
        grayText,
        buttonFace,
        window
    };

    CColorControl();
    CColorControl(const CColorControl& other);
    CColorControl& operator=(const CColorControl& other);
    virtual ~CColorControl();

    void SetColors(unsigned long text, unsigned long background, unsigned long hotText, unsigned long hotBackground);
    void SetColors(Color_e text, Color_e background, Color_e hotText, Color_e hotBackground);
    void SetColors(unsigned long text, unsigned long background) { SetColors(text, background, text, background); }
    void SetColors(Color_e text, Color_e background) { SetColors(text, background, text, background); }
    void SetDisabledColors(unsigned long text, unsigned long background);
    void SetHotFgColor(unsigned long color);
    void SetHotBgColor(unsigned long color);
    void SetFgColor(unsigned long color) { m_fg = color; }
    void SetFgColor(Color_e color) { m_fg = RgbColor(color); }
    void SetBgColor(unsigned long color) { m_bg = color; }
    void SetBgColor(Color_e color) { m_bg = RgbColor(color); }
    void SetDisabledFgColor(unsigned long color) { m_disabledFg = color; }
    void SetDisabledBgColor(unsigned long color) { m_disabledBg = color; }
    unsigned long RgbColor(Color_e color) const;
    void SetRolloverDelay(unsigned milliseconds) { m_rolloverDelay = milliseconds; }

    unsigned long GetFgColor() const { return m_fg; }
    unsigned long GetBgColor() const { return m_bg; }
    unsigned long GetHotFgColor() const { return m_hotFg; }
    unsigned long GetHotBgColor() const { return m_hotBg; }
    unsigned long GetDisabledFgColor() const { return m_disabledFg; }
    unsigned long GetDisabledBgColor() const { return m_disabledBg; }
    bool IsHot() const { return m_hot; }
    CPen* HotPen() const { return m_hotPen.get(); }

protected:
    void MakeHotPen();

    unsigned long m_colors[12];
    unsigned long m_fg;
    unsigned long m_bg;
    unsigned long m_disabledFg;
    unsigned long m_disabledBg;
    unsigned long m_hotFg;
    unsigned long m_hotBg;
    UINT_PTR m_timerId = 1;
    unsigned m_rolloverDelay = 10;
    bool m_hot = false;
    std::unique_ptr<CPen> m_hotPen;
};

class FACETTA_EXPORT CColorButton : public CButton, public CColorControl {
    DECLARE_DYNAMIC(CColorButton)
public:
    CColorButton() = default;
    ~CColorButton() override = default;

    void ResetColors();
    void SetIcons(HICON normal, HICON disabled, int size);
    void DrawFrame(bool on) { m_drawFrame = on; }
    void DrawFocusFrame(bool on) { m_drawHoverFrame = on; }

    void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
    void PreSubclassWindow() override;

protected:
    void OnMouseMove(UINT flags, CPoint point);
    void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    bool m_drawFrame = true;
    bool m_drawHoverFrame = false;
    HICON m_icon = nullptr;
    HICON m_disabledIcon = nullptr;
    int m_iconSize = 32;
};
