// The library's start-up and end, and its graphic-module classes, creatable by class name.

#include "graphic-modules/GBmp.h"
#include "graphic-modules/GColoredBar.h"
#include "graphic-modules/GDateTextBox.h"
#include "graphic-modules/GFrame.h"
#include "graphic-modules/GKeysTextBox.h"
#include "graphic-modules/GLine.h"
#include "graphic-modules/GMultiValueDisplay.h"
#include "graphic-modules/GOutputWndContainer.h"
#include "graphic-modules/GRectangle.h"
#include "graphic-modules/GScaleGrid.h"
#include "graphic-modules/GSigCurvePlot.h"
#include "graphic-modules/GTabelle.h"
#include "graphic-modules/GTextBox.h"
#include "graphic-modules/GTextBoxGrid.h"
#include "graphic-modules/GTextBoxGridGroup.h"
#include "graphic-modules/GTextBoxNumeric.h"
#include "graphic-modules/GWmf.h"
#include "graphic-modules/LayoutViewContainer.h"
#include "graphic-modules/OrbelleLibrary.h"

#include "module-framework/ModuleMaker.h"

#include "platform/core/ExtensionLibrary.h"

// Defined ahead of the objects below because static objects of one source file are constructed in
// order of definition, and g_libraryLifetime is handed this record in its constructor.
AFX_EXTENSION_MODULE OrbelleDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

// Must stay in front of the registrations: it is then constructed before the first of them and, as
// static objects are destroyed in reverse order, destroyed after the last one has gone.
const platform::ExtensionLibrary g_libraryLifetime(OrbelleDLL, L"Orbelle.DLL Initializing!\n",
                                                   L"Orbelle.DLL Terminating!\n");

// Nothing in this file calls these objects; constructing them passes on the pair of runtime class
// and name. The name is a separate literal, so renaming a class leaves its text unchanged.
CModuleRegister g_bmp(RUNTIME_CLASS(CGBmp), L"CGBmp");
// A second name for the same runtime class: an object created as "CGPicture" is a CGBmp and
// reports that class.
CModuleRegister g_picture(RUNTIME_CLASS(CGBmp), L"CGPicture");
CModuleRegister g_metafile(RUNTIME_CLASS(CGWmf), L"CGWmf");
CModuleRegister g_rectangle(RUNTIME_CLASS(CGRectangle), L"CGRectangle");
CModuleRegister g_frame(RUNTIME_CLASS(CGFrame), L"CGFrame");
CModuleRegister g_keysTextBox(RUNTIME_CLASS(CGKeysTextBox), L"CGKeysTextBox");
CModuleRegister g_line(RUNTIME_CLASS(CGLine), L"CGLine");
CModuleRegister g_outputWndContainer(RUNTIME_CLASS(CGOutputWndContainer), L"CGOutputWndContainer");
CModuleRegister g_scaleGrid(RUNTIME_CLASS(CGScaleGrid), L"CGScaleGrid");
CModuleRegister g_sigCurvePlot(RUNTIME_CLASS(CGSigCurvePlot), L"CGSigCurvePlot");
CModuleRegister g_textBox(RUNTIME_CLASS(CGTextBox), L"CGTextBox");
CModuleRegister g_textBoxNumeric(RUNTIME_CLASS(CGTextBoxNumeric), L"CGTextBoxNumeric");
CModuleRegister g_textBoxGrid(RUNTIME_CLASS(CGTextBoxGrid), L"CGTextBoxGrid");
CModuleRegister g_textBoxGridGroup(RUNTIME_CLASS(CGTextBoxGridGroup), L"CGTextBoxGridGroup");
CModuleRegister g_multiValueDisplay(RUNTIME_CLASS(CGMultiValueDisplay), L"CGMultiValueDisplay");
CModuleRegister g_table(RUNTIME_CLASS(CGTabelle), L"CGTabelle");
CModuleRegister g_dateTextBox(RUNTIME_CLASS(CGDateTextBox), L"CGDateTextBox");
CModuleRegister g_colouredBar(RUNTIME_CLASS(CGColoredBar), L"CGColoredBar");
CModuleRegister g_colouredHBar(RUNTIME_CLASS(CGColoredHBar), L"CGColoredHBar");
CModuleRegister g_colouredLRBar(RUNTIME_CLASS(CGColoredLRBar), L"CGColoredLRBar");
CModuleRegister g_colouredUDBar(RUNTIME_CLASS(CGColoredUDBar), L"CGColoredUDBar");
// Needs its own line although its base CGOutputWndContainer is registered, since a runtime class
// creates exactly its own type. DECLARE_DYNCREATE in its header supplies the runtime class.
CModuleRegister g_layoutViewContainer(RUNTIME_CLASS(CLayoutViewContainer), L"CLayoutViewContainer");

}  // namespace
