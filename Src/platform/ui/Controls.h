#pragma once
// The basic controls (button, edit, static, combo box, list box, scroll bar, slider, spin
// button, progress bar) with their window classes, styles, messages and notification codes.
// The classes send the control messages, so a control made from a template and subclassed
// later (DDX_Control) behaves the same. New code includes the header of the control it uses.

#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ProgressCtrl.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/SliderCtrl.h"
#include "platform/ui/SpinButtonCtrl.h"
#include "platform/ui/Static.h"
#include "platform/ui/ControlNotifications.h"
