#pragma once
// The Qt half of WindowPeer.h: the objects behind a window handle. Internal to platform/ui;
// only .cpp files of platform/ui include it.

#include "platform/ui/internal/WindowPeer.h"

#include <QFont>
#include <QIcon>
#include <QImage>

struct HICON__;
struct HBITMAP__;
class QWidget;

namespace platform::ui {

// ---- Window side ----

// The window's backing image (see WindowPeer.h), sized to the client area; null for a window
// without one. Main thread only; valid until the window is resized or destroyed.
QImage* BackingImage(HWND hwnd);
// The widget that shows a window; null for message-only or invalid windows.
QWidget* WidgetOf(HWND hwnd);
// The window handle of a widget (or of the nearest ancestor that has one); null for none.
HWND HandleOf(const QWidget* widget);

// ---- Drawing side ----

// The QFont a font handle stands for; the default GUI font for a null handle.
QFont FontOfHandle(HFONT font);
// The QIcon an icon handle stands for (window icons); a null icon for a null handle.
QIcon IconOfHandle(HICON__* icon);
// The QIcon of a bitmap handle (buttons that show a bitmap); a null icon for a null handle.
QIcon IconOfBitmap(HBITMAP__* bitmap);

}  // namespace platform::ui
