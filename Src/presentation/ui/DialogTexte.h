#pragma once
// The texts of a dialog in the user-interface language: its caption and its controls' texts
// from the program's string table (the templates carry the German ones).

#include "platform/ui/Window.h"

#include <initializer_list>

struct DialogText {
    int control;
    unsigned text;
};

void DialogTexteSetzen(CWnd& dialog, unsigned caption, std::initializer_list<DialogText> texts);
