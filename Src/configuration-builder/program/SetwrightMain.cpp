// The configuration builder program.

#include "configuration-builder/ui/SetwrightApp.h"

CSetwrightApp theApp;

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
