// The icons of the wave player's window, 16 x 16 with a transparent background.

#include "audio/ui/WavPlayerWindow.h"

#include "platform/ui/ImageResources.h"

namespace {

// 152: loop
const char kIcon152[] = R"(/* XPM */
static const char* loop[] = {
"16 16 2 1",
"  c None",
"o c #404040",
"                ",
"                ",
"     oooooo     ",
"   oo      oo   ",
"  o          o  ",
"  o       ooooo ",
"  o        ooo  ",
"  o         o   ",
"   o            ",
"  ooo        o  ",
" ooooo       o  ",
"  o          o  ",
"   oo      oo   ",
"     oooooo     ",
"                ",
"                "};)";
// 154: pause
const char kIcon154[] = R"(/* XPM */
static const char* pause[] = {
"16 16 2 1",
"  c None",
"o c #404040",
"                ",
"                ",
"   oooo  oooo   ",
"   oooo  oooo   ",
"   oooo  oooo   ",
"   oooo  oooo   ",
"   oooo  oooo   ",
"   oooo  oooo   ",
"   oooo  oooo   ",
"   oooo  oooo   ",
"   oooo  oooo   ",
"   oooo  oooo   ",
"   oooo  oooo   ",
"   oooo  oooo   ",
"                ",
"                "};)";
// 156: step
const char kIcon156[] = R"(/* XPM */
static const char* step[] = {
"16 16 2 1",
"  c None",
"o c #404040",
"                ",
"                ",
"   o       oo   ",
"   ooo     oo   ",
"   ooooo   oo   ",
"   oooooo  oo   ",
"   ooooooo oo   ",
"   oooooooooo   ",
"   oooooooooo   ",
"   ooooooo oo   ",
"   oooooo  oo   ",
"   ooooo   oo   ",
"   ooo     oo   ",
"   o       oo   ",
"                ",
"                "};)";
// 190: stop
const char kIcon190[] = R"(/* XPM */
static const char* stop[] = {
"16 16 2 1",
"  c None",
"o c #C02020",
"                ",
"                ",
"                ",
"   oooooooooo   ",
"   oooooooooo   ",
"   oooooooooo   ",
"   oooooooooo   ",
"   oooooooooo   ",
"   oooooooooo   ",
"   oooooooooo   ",
"   oooooooooo   ",
"   oooooooooo   ",
"   oooooooooo   ",
"                ",
"                ",
"                "};)";
// 192: play
const char kIcon192[] = R"(/* XPM */
static const char* play[] = {
"16 16 2 1",
"  c None",
"o c #208020",
"                ",
"                ",
"    o           ",
"    ooo         ",
"    ooooo       ",
"    ooooooo     ",
"    ooooooooo   ",
"    oooooooooo  ",
"    oooooooooo  ",
"    ooooooooo   ",
"    ooooooo     ",
"    ooooo       ",
"    ooo         ",
"    o           ",
"                ",
"                "};)";
// 195: folder
const char kIcon195[] = R"(/* XPM */
static const char* folder[] = {
"16 16 2 1",
"  c None",
"o c #C89A28",
"                ",
"                ",
"  oooo          ",
" oooooo         ",
" oooooooooooooo ",
" o            o ",
" o            o ",
" o            o ",
" o            o ",
" o            o ",
" o            o ",
" o            o ",
" oooooooooooooo ",
"                ",
"                ",
"                "};)";
// 206: options
const char kIcon206[] = R"(/* XPM */
static const char* options[] = {
"16 16 2 1",
"  c None",
"o c #505050",
"                ",
"       oo       ",
"   o   oo   o   ",
"  ooo oooo ooo  ",
"   oooooooooo   ",
"   ooo    ooo   ",
" oooo      oooo ",
" oooo      oooo ",
"   ooo    ooo   ",
"   oooooooooo   ",
"  ooo oooo ooo  ",
"   o   oo   o   ",
"       oo       ",
"                ",
"                ",
"                "};)";
// 209: forward
const char kIcon209[] = R"(/* XPM */
static const char* forward[] = {
"16 16 2 1",
"  c None",
"o c #404040",
"                ",
"                ",
"                ",
" o      o       ",
" ooo    ooo     ",
" ooooo  ooooo   ",
"ooooooooooooooo ",
"ooooooooooooooo ",
" ooooo  ooooo   ",
" ooo    ooo     ",
" o      o       ",
"                ",
"                ",
"                ",
"                ",
"                "};)";
// 210: reverse
const char kIcon210[] = R"(/* XPM */
static const char* reverse[] = {
"16 16 2 1",
"  c None",
"o c #404040",
"                ",
"                ",
"                ",
"       o      o ",
"     ooo    ooo ",
"   ooooo  ooooo ",
" ooooooooooooooo",
" ooooooooooooooo",
"   ooooo  ooooo ",
"     ooo    ooo ",
"       o      o ",
"                ",
"                ",
"                ",
"                ",
"                "};)";
// 214: loop on
const char kIcon214[] = R"(/* XPM */
static const char* loop_on[] = {
"16 16 2 1",
"  c None",
"o c #208020",
"                ",
"                ",
"     oooooo     ",
"   oo      oo   ",
"  o          o  ",
"  o       ooooo ",
"  o        ooo  ",
"  o         o   ",
"   o            ",
"  ooo        o  ",
" ooooo       o  ",
"  o          o  ",
"   oo      oo   ",
"     oooooo     ",
"                ",
"                "};)";
// 219: recent
const char kIcon219[] = R"(/* XPM */
static const char* recent[] = {
"16 16 2 1",
"  c None",
"o c #2060B0",
"                ",
"     oooooo     ",
"   oo      oo   ",
"  o    o     o  ",
"  o    o     o  ",
" o     o      o ",
" o     o      o ",
" o     ooooo  o ",
" o            o ",
" o            o ",
"  o          o  ",
"  o          o  ",
"   oo      oo   ",
"     oooooo     ",
"                ",
"                "};)";
// 220: monitor
const char kIcon220[] = R"(/* XPM */
static const char* monitor[] = {
"16 16 2 1",
"  c None",
"o c #404040",
"                ",
"                ",
"       oo       ",
"      ooo   o   ",
"     oooo    o  ",
"  ooooooo  o  o ",
"  ooooooo   o o ",
"  ooooooo   o o ",
"  ooooooo   o o ",
"  ooooooo  o  o ",
"     oooo    o  ",
"      ooo   o   ",
"       oo       ",
"                ",
"                ",
"                "};)";
// 223: goto
const char kIcon223[] = R"(/* XPM */
static const char* goto[] = {
"16 16 2 1",
"  c None",
"o c #6030A0",
"                ",
"                ",
"             oo ",
"        o    oo ",
"        ooo  oo ",
"        ooooooo ",
" ooooooooooooo  ",
" oooooooooooooo ",
" ooooooooooooo  ",
"        ooooooo ",
"        ooo  oo ",
"        o    oo ",
"             oo ",
"                ",
"                ",
"                "};)";
// 225: editor
const char kIcon225[] = R"(/* XPM */
static const char* editor[] = {
"16 16 2 1",
"  c None",
"o c #1070A0",
"                ",
"                ",
"                ",
"  o             ",
"  o   o         ",
"  o   o     o   ",
"  o o o  o  o   ",
"  ooooooooooooo ",
"  o o o  o  o   ",
"  o   o     o   ",
"  o   o         ",
"  o             ",
"                ",
"                ",
"                ",
"                "};)";

using platform::ui::ImageResourceKind;
using platform::ui::ImageResourceRegistration;

const ImageResourceRegistration g_icons[] = {
    {ImageResourceKind::Icon, CWavPlayerWindow::IconLoop, kIcon152, sizeof(kIcon152) - 1},
    {ImageResourceKind::Icon, CWavPlayerWindow::IconPause, kIcon154, sizeof(kIcon154) - 1},
    {ImageResourceKind::Icon, CWavPlayerWindow::IconSingleStep, kIcon156, sizeof(kIcon156) - 1},
    {ImageResourceKind::Icon, CWavPlayerWindow::IconStop, kIcon190, sizeof(kIcon190) - 1},
    {ImageResourceKind::Icon, CWavPlayerWindow::IconStart, kIcon192, sizeof(kIcon192) - 1},
    {ImageResourceKind::Icon, CWavPlayerWindow::IconBrowse, kIcon195, sizeof(kIcon195) - 1},
    {ImageResourceKind::Icon, CWavPlayerWindow::IconOptions, kIcon206, sizeof(kIcon206) - 1},
    {ImageResourceKind::Icon, CWavPlayerWindow::IconWindForward, kIcon209, sizeof(kIcon209) - 1},
    {ImageResourceKind::Icon, CWavPlayerWindow::IconWindReverse, kIcon210, sizeof(kIcon210) - 1},
    {ImageResourceKind::Icon, CWavPlayerWindow::IconLoopOn, kIcon214, sizeof(kIcon214) - 1},
    {ImageResourceKind::Icon, CWavPlayerWindow::IconRecent, kIcon219, sizeof(kIcon219) - 1},
    {ImageResourceKind::Icon, CWavPlayerWindow::IconMonitor, kIcon220, sizeof(kIcon220) - 1},
    {ImageResourceKind::Icon, CWavPlayerWindow::IconGoToEvent, kIcon223, sizeof(kIcon223) - 1},
    {ImageResourceKind::Icon, CWavPlayerWindow::IconEditor, kIcon225, sizeof(kIcon225) - 1}};

}  // namespace
