#pragma once
// The progress window of long archive work (the index assistant, the content manager): the shared
// progress window of the result views, shown from the sizes below. Main thread only.

#include "result-views/ProgressWindow.h"

#include "archive/CairnelExport.h"

namespace cairnel {

// The shared progress window of windowless work, under the names the archive's code uses.
using ravelin::Fortschritt;
using ravelin::FortschrittFenster;
using ravelin::GetFortschrittFenster;
using ravelin::RegisterFortschrittFenster;
using CArchivFortschritt = ravelin::CFortschrittBereich;

// The sizes from which indexing an archive (entries) and loading curves (candidates) show their
// windows.
constexpr int kIndexFortschrittAb = 10;
constexpr int kLadeFortschrittAb = 100;

// The caption of indexing the archive at `path`: "<file name>: Building archive index...".
CAIRNEL_EXPORT CString IndexFortschrittText(CString const& path);

}  // namespace cairnel
