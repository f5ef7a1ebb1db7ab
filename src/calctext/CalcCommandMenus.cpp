// The calculator command menus (see CalcCommandMenus.h) and the tokens
// each model line lacks.
// clang-format off
#include "calctext/CalcCommandMenus.h"

#include "calctext/TokenTables.h"

#include <array>
#include <initializer_list>

namespace {

// Describes the calculator command menus as constant tables and answers two questions about their
// entries: what text an item shows, and whether its token is offered to a given editor family.
// Menu() ties an item array to a path of titles, and the resulting rows make up g_calcMenus. An
// item's token leads to CalcMenuItemText, which prefers the item's own text and otherwise cleans
// up a name from the token tables. The same token leads to IsTokenEnabled, which reads flag bytes
// folded from two exclusion lists during compilation. The tables are constant and the lookups keep
// no state of their own, so they need no order of calls.
template <size_t N>
constexpr CalcMenu Menu(std::initializer_list<const char*> path, const CalcMenuItem (&items)[N])
{
    // The row starts with three null titles and depth 0, so slots beyond the real depth stay null.
    // N is deduced from the array argument, which keeps the item count in step when entries are
    // added or removed. Only a pointer to the items is stored, so the array must outlive the row;
    // the namespace-scope arrays below do, while a local array would not.
    CalcMenu menu{{nullptr, nullptr, nullptr}, 0, items, N};
    // Depth serves as both the write index and the final count. {"&MENU", "&STAT", "&S-GPH"} fills
    // slots 0, 1 and 2 and ends with depth 3, while {"&KEY"} fills slot 0 and ends with depth 1.
    // The path has three slots, so a caller must pass at most three titles; a deeper menu needs a
    // larger array in CalcMenu and another nullptr in the initializer above.
    for (const char* title : path)
        menu.path[menu.depth++] = title;
    // The row is returned by value, but its titles and items are still pointers. The titles point
    // at string literals, which live as long as the program, so they remain valid after the
    // initializer list is gone.
    return menu;
}

// &MENU > &MAT
constexpr CalcMenuItem kMenuMat[] = {
    {0x145}, {0x142}, {0x143}, {0x144},
};
// &MENU > &STAT
constexpr CalcMenuItem kMenuStat[] = {
    {0x151},
};
// &MENU > &STAT > &S-GPH
constexpr CalcMenuItem kMenuStatSGph[] = {
    {0x24A}, {0x24B}, {0x24C},
};
// &MENU > &STAT > &DRAW
constexpr CalcMenuItem kMenuStatDraw[] = {
    {0x2CC}, {0x2DC},
};
// &MENU > &STAT > &GRAPH
constexpr CalcMenuItem kMenuStatGraph[] = {
    {0x250}, {0x251}, {0x232}, {0x252}, {0x253}, {0x254}, {0x323, "ModifinedBox"}, {0x255}, {0x256},
    {0x257}, {0x258}, {0x259}, {0x25A}, {0x25B}, {0x25C}, {0x25D}, {0x25E}, {0x233}, {0x235},
    {0x23A}, {0x23D, "StackBar"}, {0x23C}, {0x23B}, {0x23E},
};
// &MENU > &STAT > &MARK
constexpr CalcMenuItem kMenuStatMark[] = {
    {0x24D}, {0x24E}, {0x24F},
};
// &MENU > &STAT > &CALC
constexpr CalcMenuItem kMenuStatCalc[] = {
    {0x240}, {0x241}, {0x242}, {0x243}, {0x244}, {0x245}, {0x246}, {0x247}, {0x248}, {0x249},
    {0x234}, {0x236},
};
// &MENU > &STAT > C&OLOR
constexpr CalcMenuItem kMenuStatColor[] = {
    {0x135}, {0x134}, {0x136},
};
// &MENU > &STAT > &DISP
constexpr CalcMenuItem kMenuStatDisp[] = {
    {0x299, "Percent"}, {0x29A},
};
// &MENU > &STAT > &WINDOW
constexpr CalcMenuItem kMenuStatWindow[] = {
    {0x29B}, {0x29C, "O.lap"}, {0x29D},
};
// &MENU > &LIST
constexpr CalcMenuItem kMenuList[] = {
    {0x2B0}, {0x2B1},
};
// &MENU > &GRPH
constexpr CalcMenuItem kMenuGrph[] = {
    {0x2C8, "G-SelOn"}, {0x2D8, "G-SelOff"},
};
// &MENU > &GRPH > &TYPE
constexpr CalcMenuItem kMenuGrphType[] = {
    {0x263}, {0x264}, {0x265}, {0x267, "X=cType"}, {0x26A}, {0x26B}, {0x26C}, {0x26D},
};
// &MENU > &GRPH > &GMEM
constexpr CalcMenuItem kMenuGrphGmem[] = {
    {0x295}, {0x296},
};
// &MENU > &GRPH > &COLOR
constexpr CalcMenuItem kMenuGrphColor[] = {
    {0x138}, {0x137}, {0x139},
};
// &MENU > &DYNA
constexpr CalcMenuItem kMenuDyna[] = {
    {0x2CA, "D-SelOn"}, {0x2DA, "D-SelOff"}, {0x280, "D-Var"},
};
// &MENU > &DYNA > &TYPE
constexpr CalcMenuItem kMenuDynaType[] = {
    {0x263}, {0x264}, {0x265},
};
// &MENU > &RECUR
constexpr CalcMenuItem kMenuRecur[] = {
    {0x2CB, "R-SelOn"}, {0x2DB, "R-SelOff"}, {0x310}, {0x311},
};
// &MENU > &RECUR > &n,an..
constexpr CalcMenuItem kMenuRecurNAn[] = {
    {0x1A3, "n"}, {0x1A0, "an"}, {0x1A1, "an+1"}, {0x1A7, "bn"}, {0x1A8, "bn+1"}, {0x312, "cn"},
    {0x313, "cn+1"},
};
// &MENU > &RECUR > &TYPE
constexpr CalcMenuItem kMenuRecurType[] = {
    {0x290, "anType"}, {0x291, "an+1Type"}, {0x292, "an+2Type"},
};
// &MENU > &RECUR > &COLOR
constexpr CalcMenuItem kMenuRecurColor[] = {
    {0x138}, {0x137}, {0x139},
};
// &MENU > T&ABLE
constexpr CalcMenuItem kMenuTable[] = {
    {0x2C9, "T-SelOn"}, {0x2D9, "T-SelOff"},
};
// &MENU > T&ABLE > &TYPE
constexpr CalcMenuItem kMenuTableType[] = {
    {0x263}, {0x264}, {0x265},
};
// &MENU > T&ABLE > &COLOR
constexpr CalcMenuItem kMenuTableColor[] = {
    {0x138}, {0x137}, {0x139},
};
// &PROGRAM
constexpr CalcMenuItem kProgram[] = {
    {0x0ED}, {0x03F}, {0x00C, "{Disp}"}, {0x03A},
};
// &PROGRAM > &JUMP
constexpr CalcMenuItem kProgramJump[] = {
    {0x0E2}, {0x0EC}, {0x0E9}, {0x0E8}, {0x013},
};
// &PROGRAM > &I/O
constexpr CalcMenuItem kProgramIO[] = {
    {0x210}, {0x18F, "GetKey"}, {0x211}, {0x212},
};
// &PROGRAM > &IF
constexpr CalcMenuItem kProgramIf[] = {
    {0x200}, {0x201}, {0x202}, {0x203},
};
// &PROGRAM > &FOR
constexpr CalcMenuItem kProgramFor[] = {
    {0x204}, {0x205, "To"}, {0x206, "Step"}, {0x207},
};
// &PROGRAM > &WHLE
constexpr CalcMenuItem kProgramWhle[] = {
    {0x208}, {0x209}, {0x20A}, {0x20B},
};
// &PROGRAM > C&TRL
constexpr CalcMenuItem kProgramCtrl[] = {
    {0x0ED}, {0x20C}, {0x20D}, {0x20E},
};
// &PROGRAM > &LOGIC
constexpr CalcMenuItem kProgramLogic[] = {
    {0x1B0}, {0x1B1}, {0x1B3},
};
// &PROGRAM > &LOGIC > &REL
constexpr CalcMenuItem kProgramLogicRel[] = {
    {0x03D}, {0x011}, {0x03E}, {0x03C}, {0x012}, {0x010},
};
// &PROGRAM > C&LR
constexpr CalcMenuItem kProgramClr[] = {
    {0x218}, {0x219}, {0x21A}, {0x31E},
};
// &PROGRAM > &DISP
constexpr CalcMenuItem kProgramDisp[] = {
    {0x223}, {0x220}, {0x222},
};
// &PROGRAM > &DISP > &F-TBL
constexpr CalcMenuItem kProgramDispFTbl[] = {
    {0x22E}, {0x224}, {0x225},
};
// &PROGRAM > &DISP > &R-TBL
constexpr CalcMenuItem kProgramDispRTbl[] = {
    {0x22F}, {0x22A}, {0x226}, {0x228, "DrawRSigma-Con"}, {0x227}, {0x229, "DrawRSigma-Plt"},
};
// VA&RS > &V-WIN
constexpr CalcMenuItem kVarsVWin[] = {
    {0x100}, {0x101}, {0x102, "Xscale"}, {0x321}, {0x104}, {0x105}, {0x106, "Yscale"}, {0x108},
    {0x109}, {0x10A, "Tpitch"}, {0x110, "R-Xmin"}, {0x111, "R-Xmax"}, {0x112, "R-Xscale"}, {0x322},
    {0x114, "R-Ymin"}, {0x115, "R-Ymax"}, {0x116, "R-Yscale"}, {0x118, "R-Tmin"}, {0x119, "R-Tmax"},
    {0x11A, "R-Tpitch"},
};
// VA&RS > &FACT
constexpr CalcMenuItem kVarsFact[] = {
    {0x10B, "Xfact"}, {0x10C, "Yfact"},
};
// VA&RS > &STAT
constexpr CalcMenuItem kVarsStat[] = {
    {0x0AF, "n"},
};
// VA&RS > &STAT > &X
constexpr CalcMenuItem kVarsStatX[] = {
    {0x0C2}, {0x09F}, {0x08F, "Sumx^2"}, {0x0C4, "SDx(n)"}, {0x0C5, "SDx(n-1)"}, {0x0AE}, {0x0BE},
};
// VA&RS > &STAT > &Y
constexpr CalcMenuItem kVarsStatY[] = {
    {0x0C3}, {0x0CF}, {0x0BF, "Sumy^2"}, {0x0DF}, {0x0C6, "SDy(n)"}, {0x0C7, "SDy(n-1)"}, {0x0AD},
    {0x0BD},
};
// VA&RS > &STAT > &GRAPH
constexpr CalcMenuItem kVarsStatGraph[] = {
    {0x0C8, "a"}, {0x0C9, "b"}, {0x11D, "c"}, {0x11E, "d"}, {0x11F, "e"}, {0x0CA, "r"},
    {0x1D6, "r^2"}, {0x176}, {0x09E}, {0x177}, {0x08E, "Mod"}, {0x197, "H-Start"},
    {0x198, "H-pitch"}, {0x199}, {0x19A},
};
// VA&RS > &STAT > &PTS
constexpr CalcMenuItem kVarsStatPts[] = {
    {0x178}, {0x179}, {0x17A}, {0x17B}, {0x17C}, {0x17D},
};
// VA&RS > &STAT > &TEST
constexpr CalcMenuItem kVarsStatTest[] = {
    {0x0AF, "n"}, {0x0C2}, {0x0C5, "SDx(n-1)"}, {0x1C0, "n1"}, {0x1C1, "n2"}, {0x1C2, "Meanx1"},
    {0x1C3, "Meanx2"}, {0x1C4, "SDx1(n-1)"}, {0x1C5, "SDx2(n-1)"}, {0x1C6, "SDxp(n-1)"},
    {0x1D0, "F"}, {0x1D7, "Fdf"}, {0x1DA, "SS"}, {0x1DB, "MS"}, {0x1D8, "Edf"}, {0x1DC, "SSe"},
    {0x1DD, "MSe"},
};
// VA&RS > &STAT > &RESULT
constexpr CalcMenuItem kVarsStatResult[] = {
    {0x1D2, "p"}, {0x1D1, "z"}, {0x1D3, "t"}, {0x1D5, "Chi"}, {0x1D0, "F"}, {0x1CA, "Left"},
    {0x1CB, "Right"}, {0x1C7, "p-hat"}, {0x1C8, "p1-hat"}, {0x1C9, "p2-hat"}, {0x1D9, "df"},
    {0x1D4, "s"}, {0x0CA, "r"}, {0x1D6, "r^2"},
};
// VA&RS > &GRAPH
constexpr CalcMenuItem kVarsGraph[] = {
    {0x1F0, "Yn"}, {0x1F1, "rn"}, {0x1F2, "Xtn"}, {0x1F3, "Ytn"}, {0x1F4, "Xn"},
};
// VA&RS > &DYNA
constexpr CalcMenuItem kVarsDyna[] = {
    {0x10D, "D-Start"}, {0x10E, "D-End"}, {0x10F, "D-Pitch"},
};
// VA&RS > T&ABLE
constexpr CalcMenuItem kVarsTable[] = {
    {0x191, "F-Start"}, {0x192, "F-End"}, {0x193, "F-pitch"}, {0x190, "F-Result"},
};
// VA&RS > &RECUR
constexpr CalcMenuItem kVarsRecur[] = {
    {0x194, "R-Result"},
};
// VA&RS > &RECUR > &FORM
constexpr CalcMenuItem kVarsRecurForm[] = {
    {0x1A0, "an"}, {0x1A1, "an+1"}, {0x1A2, "an+2"}, {0x1A7, "bn"}, {0x1A8, "bn+1"},
    {0x1A9, "bn+2"}, {0x312, "cn"}, {0x313, "cn+1"}, {0x314, "cn+2"},
};
// VA&RS > &RECUR > &RANGE
constexpr CalcMenuItem kVarsRecurRange[] = {
    {0x195, "R-Start"}, {0x196, "R-End"}, {0x1A4, "a0"}, {0x1A5, "a1"}, {0x1A6, "a2"},
    {0x1AA, "b0"}, {0x1AB, "b1"}, {0x1AC, "b2"}, {0x315, "c0"}, {0x316, "c1"}, {0x317, "c2"},
    {0x1AD}, {0x1AE}, {0x318},
};
// VA&RS > &EQUA
constexpr CalcMenuItem kVarsEqua[] = {
    {0x162, "Simul-Result"}, {0x160, "Simul-Coef"}, {0x163, "Poly-Result"}, {0x161, "Poly-Coef"},
};
// VA&RS > &TVM
constexpr CalcMenuItem kVarsTvm[] = {
    {0x164, "n"}, {0x165, "Ipercent"}, {0x166, "PV"}, {0x167, "PMT"}, {0x168, "FV"}, {0x1CC, "P/Y"},
    {0x1CD, "C/Y"},
};
// &KEY
constexpr CalcMenuItem kKey[] = {
    {0x089}, {0x099}, {0x0A9, "×"}, {0x0B9, "÷"}, {0x0EB}, {0x297, "StoV-Window"},
    {0x298, "RclV-Window"}, {0x081}, {0x082}, {0x083}, {0x091, "sin-1"}, {0x092, "cos-1"},
    {0x093, "tan-1"}, {0x095}, {0x085, "ln"}, {0x0B5}, {0x0A5},
    {0x086, "odmocnina", "calcmenu.root"}, {0x096, "třetí odmocnina", "calcmenu.cuberoot"}, {0x0A8},
    {0x0B8, "x-tá odmocnina", "calcmenu.xroot"}, {0x08B, "X^2"}, {0x09B, "1/X"}, {0x0BB}, {0x00E},
    {0x00F, "Exp"}, {0x087}, {0x0CD}, {0x0CE, "Theta"}, {0x150, "i"}, {0x0D0}, {0x0C0},
    {0x00D, "Enter"},
};
// &SET UP > &ANGL
constexpr CalcMenuItem kSetUpAngl[] = {
    {0x0DA}, {0x0DB}, {0x0DC},
};
// &SET UP > &DISP
constexpr CalcMenuItem kSetUpDisp[] = {
    {0x0E3}, {0x0E4}, {0x0D9}, {0x30B}, {0x30C}, {0x0DD},
};
// &SET UP > &CPLX
constexpr CalcMenuItem kSetUpCplx[] = {
    {0x308}, {0x309, "a+b i"}, {0x30A, "re^Theta i"},
};
// &SET UP > &GRPH > &G-FUNC
constexpr CalcMenuItem kSetUpGrphGFunc[] = {
    {0x2C0}, {0x2D0},
};
// &SET UP > &GRPH > &D-TYPE
constexpr CalcMenuItem kSetUpGrphDType[] = {
    {0x270}, {0x271},
};
// &SET UP > &GRPH > &BG
constexpr CalcMenuItem kSetUpGrphBg[] = {
    {0x278}, {0x279},
};
// &SET UP > &GRPH > &SIMUL
constexpr CalcMenuItem kSetUpGrphSimul[] = {
    {0x2C1}, {0x2D1},
};
// &SET UP > &GRPH > &COORD
constexpr CalcMenuItem kSetUpGrphCoord[] = {
    {0x2C3}, {0x2D3},
};
// &SET UP > &GRPH > G&RID
constexpr CalcMenuItem kSetUpGrphGrid[] = {
    {0x27D}, {0x27A},
};
// &SET UP > &GRPH > &AXES
constexpr CalcMenuItem kSetUpGrphAxes[] = {
    {0x2C2}, {0x2D2},
};
// &SET UP > &GRPH > &LABEL
constexpr CalcMenuItem kSetUpGrphLabel[] = {
    {0x2C4}, {0x2D4},
};
// &SET UP > &STAT > S-&WIN
constexpr CalcMenuItem kSetUpStatSWin[] = {
    {0x260}, {0x261},
};
// &SET UP > &STAT > &FILE
constexpr CalcMenuItem kSetUpStatFile[] = {
    {0x31C}, {0x2B8}, {0x2B9}, {0x2BA}, {0x2BB}, {0x2BC}, {0x2BD},
};
// &SET UP > &STAT > &RESID
constexpr CalcMenuItem kSetUpStatResid[] = {
    {0x276}, {0x277},
};
// &SET UP > D&ERIV
constexpr CalcMenuItem kSetUpDeriv[] = {
    {0x2C5}, {0x2D5},
};
// &SET UP > &T-VAR
constexpr CalcMenuItem kSetUpTVar[] = {
    {0x288}, {0x31D, "VarList"}, {0x2B2}, {0x2B3}, {0x2B4}, {0x2B5}, {0x2B6}, {0x2B7},
};
// &SET UP > S&IGMA-DISP
constexpr CalcMenuItem kSetUpSigmaDisp[] = {
    {0x2C7, "Sigma-DispOn"}, {0x2D7, "Sigma-DispOff"},
};
// &SET UP > &P/L
constexpr CalcMenuItem kSetUpPL[] = {
    {0x132}, {0x131}, {0x133},
};
// &SET UP > L&OCUS
constexpr CalcMenuItem kSetUpLocus[] = {
    {0x2C6}, {0x2D6},
};
// &CATALOG > &A
constexpr CalcMenuItem kCatalogA[] = {
    {0x0C8, "a(Reg)"}, {0x309, "a+b i"}, {0x306, "->a+b i"}, {0x1A4, "a0"}, {0x1A5, "a1"},
    {0x1A6, "a2"}, {0x097}, {0x1A0, "an"}, {0x1A1, "an+1"}, {0x291, "an+1Type"}, {0x1A2, "an+2"},
    {0x292, "an+2Type"}, {0x1B0}, {0x0C0}, {0x1AD}, {0x290, "anType"}, {0x122}, {0x149}, {0x2D2},
    {0x2C2},
};
// &CATALOG > &B
constexpr CalcMenuItem kCatalogB[] = {
    {0x0C9, "b(Reg)"}, {0x1AA, "b0"}, {0x1AB, "b1"}, {0x1AC, "b2"}, {0x23C}, {0x278}, {0x279},
    {0x135}, {0x138}, {0x1A7, "bn"}, {0x1A8, "bn+1"}, {0x1A9, "bn+2"}, {0x1AE}, {0x23E}, {0x20D},
    {0x256},
};
// &CATALOG > &C
constexpr CalcMenuItem kCatalogC[] = {
    {0x11D, "c(Reg)"}, {0x098}, {0x1CD, "C/Y"}, {0x315, "c0"}, {0x316, "c1"}, {0x317, "c2"},
    {0x1D5, "Chi"}, {0x2A6}, {0x219}, {0x21A}, {0x31E}, {0x218}, {0x0D1}, {0x312, "cn"},
    {0x313, "cn+1"}, {0x314, "cn+2"}, {0x318}, {0x123}, {0x2D3}, {0x2C3}, {0x082}, {0x092, "cos-1"},
    {0x0A2}, {0x0B2, "cosh-1"}, {0x24E}, {0x25A}, {0x245}, {0x14F},
};
// &CATALOG > &D
constexpr CalcMenuItem kCatalogD[] = {
    {0x11E, "d(Reg)"}, {0x2DA, "D-SelOff"}, {0x2CA, "D-SelOn"}, {0x10E, "D-End"},
    {0x10F, "D-pitch"}, {0x10D, "D-Start"}, {0x280, "D-Var"}, {0x126}, {0x127}, {0x29A}, {0x0DA},
    {0x2D5}, {0x2C5}, {0x121}, {0x1D9, "df"}, {0x146}, {0x22E}, {0x22F}, {0x305, "->DMS"}, {0x20A},
    {0x24F}, {0x222}, {0x224}, {0x225}, {0x220}, {0x2DC}, {0x2CC}, {0x226}, {0x227},
    {0x228, "DrawRSigma-Con"}, {0x229, "DrawRSigma-Plt"}, {0x223}, {0x22A}, {0x0E8},
};
// &CATALOG > &E
constexpr CalcMenuItem kCatalogE[] = {
    {0x11F, "e(Reg)"}, {0x0A5}, {0x1D8, "Edf"}, {0x202}, {0x0DD}, {0x30C}, {0x30B}, {0x25D},
    {0x248},
};
// &CATALOG > &F
constexpr CalcMenuItem kCatalogF[] = {
    {0x1D0, "F(Stat)"}, {0x192, "F-End"}, {0x2A7}, {0x193, "F-pitch"}, {0x190, "F-Result"},
    {0x191, "F-Start"}, {0x0EA}, {0x1D7, "Fdf"}, {0x31C}, {0x2B8}, {0x2B9}, {0x2BA}, {0x2BB},
    {0x2BC}, {0x2BD}, {0x147}, {0x0E3}, {0x12B}, {0x12A}, {0x31B}, {0x014}, {0x015}, {0x016},
    {0x017}, {0x018}, {0x019}, {0x204}, {0x0B6}, {0x2D0}, {0x2C0}, {0x168, "FV"},
};
// &CATALOG > &G
constexpr CalcMenuItem kCatalogG[] = {
    {0x2D8, "G-SelOff"}, {0x2C8, "G-SelOn"}, {0x270}, {0x271}, {0x18F}, {0x0EC}, {0x0DC}, {0x0EE},
    {0x0EF}, {0x0F4}, {0x0F5, "Graph(X,Y)="}, {0x262}, {0x0F0}, {0x0F1}, {0x0F2}, {0x0F3}, {0x136},
    {0x139}, {0x27A}, {0x27D},
};
// &CATALOG > &H
constexpr CalcMenuItem kCatalogH[] = {
    {0x198, "H-pitch"}, {0x197, "H-Start"}, {0x252}, {0x2A4},
};
// &CATALOG > &I
constexpr CalcMenuItem kCatalogI[] = {
    {0x150, "i(Complex)"}, {0x148}, {0x200}, {0x203}, {0x125}, {0x0A6}, {0x1BC}, {0x0DE}, {0x2A2},
    {0x165, "Ipercent"}, {0x0E9}, {0x199},
};
// &CATALOG > &L
constexpr CalcMenuItem kCatalogL[] = {
    {0x2D4}, {0x2C4}, {0x0E2}, {0x1CA, "Left"}, {0x0E1}, {0x257}, {0x23B}, {0x242}, {0x151},
    {0x152, "Delta List"}, {0x14A}, {0x085, "ln"}, {0x210}, {0x2D6}, {0x2C6}, {0x095}, {0x25C},
    {0x247}, {0x235}, {0x236}, {0x20B},
};
// &CATALOG > &M
constexpr CalcMenuItem kCatalogM[] = {
    {0x14B, "Mat->List("}, {0x140}, {0x120}, {0x0BE}, {0x0BD}, {0x12E, "Mean("}, {0x254}, {0x09E},
    {0x253}, {0x258}, {0x243}, {0x12F, "Median("}, {0x12D}, {0x0AE}, {0x0AD}, {0x08E, "Mod"},
    {0x323, "ModifinedBox"}, {0x1DB, "MS"}, {0x1DD, "MSe"},
};
// &CATALOG > &N
constexpr CalcMenuItem kCatalogN[] = {
    {0x1A3, "n(Recur)"}, {0x0AF, "n(Stat)"}, {0x164, "n(TVM)"}, {0x1C0, "n1"}, {0x1C1, "n2"},
    {0x255}, {0x207}, {0x0D9}, {0x2A1}, {0x29D}, {0x1B3}, {0x232},
};
// &CATALOG > &O
constexpr CalcMenuItem kCatalogO[] = {
    {0x29C, "O.lap"}, {0x134}, {0x137}, {0x1B1},
};
// &CATALOG > &P
constexpr CalcMenuItem kCatalogP[] = {
    {0x088}, {0x1D2, "p"}, {0x0FB, "P("}, {0x1CC, "P/Y"}, {0x1C7, "p-hat"}, {0x1C8, "p1-hat"},
    {0x1C9, "p2-hat"}, {0x132}, {0x133}, {0x131}, {0x265}, {0x299, "Percent(STAT)"},
    {0x14E, "Percent(LIST)"}, {0x19A}, {0x23A}, {0x0E0}, {0x2AA}, {0x2A9}, {0x2A8}, {0x167, "PMT"},
    {0x161, "Poly-Coef"}, {0x163, "Poly-Result"}, {0x080}, {0x25E}, {0x249}, {0x14D}, {0x0ED},
    {0x166, "PV"}, {0x2AD}, {0x2AC}, {0x2AB}, {0x2AF},
};
// &CATALOG > &Q
constexpr CalcMenuItem kCatalogQ[] = {
    {0x0FC, "Q("}, {0x176}, {0x177}, {0x259}, {0x244}, {0x25B}, {0x246},
};
// &CATALOG > &R
constexpr CalcMenuItem kCatalogR[] = {
    {0x1F1, "rn"}, {0x0CA, "r(Reg)"}, {0x1D6, "r^2(Reg)"}, {0x2DB, "R-SelOff"}, {0x2CB, "R-SelOn"},
    {0x196, "R-End"}, {0x194, "R-Result"}, {0x195, "R-Start"}, {0x0FD, "R("}, {0x264}, {0x0DB},
    {0x0C1}, {0x296}, {0x294}, {0x298, "RclV-Window"}, {0x30A, "re^Theta i"},
    {0x307, "->re^Theta i"}, {0x308}, {0x0A0}, {0x212}, {0x124}, {0x277}, {0x276}, {0x20C},
    {0x1CB, "Right"}, {0x1BD}, {0x0D3}, {0x144}, {0x142}, {0x143}, {0x119, "R-Tmax"},
    {0x118, "R-Tmin"}, {0x11A, "R-Tpitch"}, {0x322}, {0x111, "R-Xmax"}, {0x110, "R-Xmin"},
    {0x112, "R-Xscale"}, {0x115, "R-Ymax"}, {0x114, "R-Ymin"}, {0x116, "R-Yscale"},
};
// &CATALOG > &S
constexpr CalcMenuItem kCatalogS[] = {
    {0x1D4, "s(Stat)"}, {0x24A}, {0x24B}, {0x24C}, {0x260}, {0x261}, {0x250}, {0x0E4}, {0x310},
    {0x311}, {0x211}, {0x29B}, {0x12C}, {0x1B8}, {0x160, "Simul-Coef"}, {0x162, "Simul-Result"},
    {0x2D1}, {0x2C1}, {0x081}, {0x091, "sin-1"}, {0x0A1}, {0x0B1, "sinh-1"}, {0x234}, {0x233},
    {0x128}, {0x2B0}, {0x2B1}, {0x24D}, {0x1DA, "SS"}, {0x1DC, "SSe"}, {0x23D, "StackBar"},
    {0x206, "Step"}, {0x295}, {0x293}, {0x297, "StoV-Window"}, {0x20E}, {0x14C}, {0x145},
};
// &CATALOG > &T
constexpr CalcMenuItem kCatalogT[] = {
    {0x1D3, "t"}, {0x2D9, "T-SelOff"}, {0x2C9, "T-SelOn"}, {0x0FE, "t("}, {0x083}, {0x093, "tan-1"},
    {0x2A0}, {0x0A3}, {0x0B3, "tanh-1"}, {0x2A5}, {0x201}, {0x109}, {0x108}, {0x205, "To"},
    {0x10A, "Tpitch"}, {0x141},
};
// &CATALOG > &V
constexpr CalcMenuItem kCatalogV[] = {
    {0x240}, {0x241}, {0x31D, "VarList"}, {0x2B2}, {0x2B3}, {0x2B4}, {0x2B5}, {0x2B6}, {0x2B7},
    {0x288}, {0x2A3}, {0x0EB},
};
// &CATALOG > &W
constexpr CalcMenuItem kCatalogW[] = {
    {0x208}, {0x209},
};
// &CATALOG > &X
constexpr CalcMenuItem kCatalogX[] = {
    {0x0C2}, {0x1C2, "Meanx1"}, {0x1C3, "Meanx2"}, {0x0CB, "x-hat"}, {0x1F4, "Xn"},
    {0x267, "X=cType"}, {0x178}, {0x1C4, "SDx1(n-1)"}, {0x17A}, {0x1C5, "SDx2(n-1)"}, {0x17C},
    {0x321}, {0x10B, "Xfact"}, {0x101}, {0x100}, {0x1C6, "SDxp(n-1)"}, {0x102, "Xscale"},
    {0x1F2, "Xtn"}, {0x251}, {0x0C4, "SDx(n)"}, {0x0C5, "SDx(n-1)"},
};
// &CATALOG > &Y
constexpr CalcMenuItem kCatalogY[] = {
    {0x0C3}, {0x0CC, "y-hat"}, {0x1F0, "Yn"}, {0x263}, {0x26B}, {0x26A}, {0x26D}, {0x26C}, {0x179},
    {0x17B}, {0x17D}, {0x10C, "Yfact"}, {0x105}, {0x104}, {0x106, "Yscale"}, {0x1F3, "Ytn"},
    {0x0C6, "SDy(n)"}, {0x0C7, "SDy(n-1)"},
};
// &CATALOG > &Z
constexpr CalcMenuItem kCatalogZ[] = {
    {0x1D1, "z"}, {0x320},
};
// &CATALOG > GREK
constexpr CalcMenuItem kCatalogGrek[] = {
    {0x129, "Sigma("}, {0x2D7, "Sigma-DispOff"}, {0x2C7, "Sigma-DispOn"}, {0x09F},
    {0x08F, "Sumx^2"}, {0x0DF}, {0x0CF}, {0x0BF, "Sumy^2"},
};
// &CATALOG > CAL
constexpr CalcMenuItem kCatalogCal[] = {
    {0x0AB}, {0x08D}, {0x09C, "o(Deg)"}, {0x0AC, "r(Rad)"}, {0x0BC, "g(Gra)"}, {0x08C, "o'''"},
    {0x086, "root"}, {0x096, "cubic-root"}, {0x0B8, "x-root"}, {0x0B5}, {0x09B, "X^-1"},
    {0x08B, "X^2"}, {0x0A8}, {0x0BB}, {0x087},
};
// &CATALOG > PRGM
constexpr CalcMenuItem kCatalogPrgm[] = {
    {0x03A}, {0x03F}, {0x00C, "{Disp}"}, {0x03D}, {0x011}, {0x03C}, {0x03E}, {0x010}, {0x012},
    {0x027}, {0x022}, {0x07E}, {0x02A, "*"}, {0x023}, {0x02C}, {0x028}, {0x029}, {0x05B}, {0x05D},
    {0x07B}, {0x07D},
};
// &CATALOG > ENG
constexpr CalcMenuItem kCatalogEng[] = {
    {0x00B}, {0x00A}, {0x009}, {0x008}, {0x007}, {0x006, "killo"}, {0x005}, {0x004}, {0x003},
    {0x002}, {0x001},
};

} // namespace

// Each row pairs a path with its item array by hand, and the compiler can't tell when the two
// don't belong together, so a new menu needs its array and its row added as a pair. Rows that
// share a leading title stand together, and where a menu has both items and submenus its own row
// comes first, as "&MENU", "&STAT" does before "&S-GPH". Some levels, such as "&SET UP", "&GRPH",
// have no row and exist only as a prefix of deeper paths. A token may appear under several paths,
// even with different texts: 0x0AF is "n" in one menu and "n(Stat)" in the catalog.
const CalcMenu g_calcMenus[] = {
    Menu({"&MENU", "&MAT"}, kMenuMat),
    Menu({"&MENU", "&STAT"}, kMenuStat),
    Menu({"&MENU", "&STAT", "&S-GPH"}, kMenuStatSGph),
    Menu({"&MENU", "&STAT", "&DRAW"}, kMenuStatDraw),
    Menu({"&MENU", "&STAT", "&GRAPH"}, kMenuStatGraph),
    Menu({"&MENU", "&STAT", "&MARK"}, kMenuStatMark),
    Menu({"&MENU", "&STAT", "&CALC"}, kMenuStatCalc),
    Menu({"&MENU", "&STAT", "C&OLOR"}, kMenuStatColor),
    Menu({"&MENU", "&STAT", "&DISP"}, kMenuStatDisp),
    Menu({"&MENU", "&STAT", "&WINDOW"}, kMenuStatWindow),
    Menu({"&MENU", "&LIST"}, kMenuList),
    Menu({"&MENU", "&GRPH"}, kMenuGrph),
    Menu({"&MENU", "&GRPH", "&TYPE"}, kMenuGrphType),
    Menu({"&MENU", "&GRPH", "&GMEM"}, kMenuGrphGmem),
    Menu({"&MENU", "&GRPH", "&COLOR"}, kMenuGrphColor),
    Menu({"&MENU", "&DYNA"}, kMenuDyna),
    Menu({"&MENU", "&DYNA", "&TYPE"}, kMenuDynaType),
    Menu({"&MENU", "&RECUR"}, kMenuRecur),
    Menu({"&MENU", "&RECUR", "&n,an.."}, kMenuRecurNAn),
    Menu({"&MENU", "&RECUR", "&TYPE"}, kMenuRecurType),
    Menu({"&MENU", "&RECUR", "&COLOR"}, kMenuRecurColor),
    Menu({"&MENU", "T&ABLE"}, kMenuTable),
    Menu({"&MENU", "T&ABLE", "&TYPE"}, kMenuTableType),
    Menu({"&MENU", "T&ABLE", "&COLOR"}, kMenuTableColor),
    Menu({"&PROGRAM"}, kProgram),
    Menu({"&PROGRAM", "&JUMP"}, kProgramJump),
    Menu({"&PROGRAM", "&I/O"}, kProgramIO),
    Menu({"&PROGRAM", "&IF"}, kProgramIf),
    Menu({"&PROGRAM", "&FOR"}, kProgramFor),
    Menu({"&PROGRAM", "&WHLE"}, kProgramWhle),
    Menu({"&PROGRAM", "C&TRL"}, kProgramCtrl),
    Menu({"&PROGRAM", "&LOGIC"}, kProgramLogic),
    Menu({"&PROGRAM", "&LOGIC", "&REL"}, kProgramLogicRel),
    Menu({"&PROGRAM", "C&LR"}, kProgramClr),
    Menu({"&PROGRAM", "&DISP"}, kProgramDisp),
    Menu({"&PROGRAM", "&DISP", "&F-TBL"}, kProgramDispFTbl),
    Menu({"&PROGRAM", "&DISP", "&R-TBL"}, kProgramDispRTbl),
    Menu({"VA&RS", "&V-WIN"}, kVarsVWin),
    Menu({"VA&RS", "&FACT"}, kVarsFact),
    Menu({"VA&RS", "&STAT"}, kVarsStat),
    Menu({"VA&RS", "&STAT", "&X"}, kVarsStatX),
    Menu({"VA&RS", "&STAT", "&Y"}, kVarsStatY),
    Menu({"VA&RS", "&STAT", "&GRAPH"}, kVarsStatGraph),
    Menu({"VA&RS", "&STAT", "&PTS"}, kVarsStatPts),
    Menu({"VA&RS", "&STAT", "&TEST"}, kVarsStatTest),
    Menu({"VA&RS", "&STAT", "&RESULT"}, kVarsStatResult),
    Menu({"VA&RS", "&GRAPH"}, kVarsGraph),
    Menu({"VA&RS", "&DYNA"}, kVarsDyna),
    Menu({"VA&RS", "T&ABLE"}, kVarsTable),
    Menu({"VA&RS", "&RECUR"}, kVarsRecur),
    Menu({"VA&RS", "&RECUR", "&FORM"}, kVarsRecurForm),
    Menu({"VA&RS", "&RECUR", "&RANGE"}, kVarsRecurRange),
    Menu({"VA&RS", "&EQUA"}, kVarsEqua),
    Menu({"VA&RS", "&TVM"}, kVarsTvm),
    Menu({"&KEY"}, kKey),
    Menu({"&SET UP", "&ANGL"}, kSetUpAngl),
    Menu({"&SET UP", "&DISP"}, kSetUpDisp),
    Menu({"&SET UP", "&CPLX"}, kSetUpCplx),
    Menu({"&SET UP", "&GRPH", "&G-FUNC"}, kSetUpGrphGFunc),
    Menu({"&SET UP", "&GRPH", "&D-TYPE"}, kSetUpGrphDType),
    Menu({"&SET UP", "&GRPH", "&BG"}, kSetUpGrphBg),
    Menu({"&SET UP", "&GRPH", "&SIMUL"}, kSetUpGrphSimul),
    Menu({"&SET UP", "&GRPH", "&COORD"}, kSetUpGrphCoord),
    Menu({"&SET UP", "&GRPH", "G&RID"}, kSetUpGrphGrid),
    Menu({"&SET UP", "&GRPH", "&AXES"}, kSetUpGrphAxes),
    Menu({"&SET UP", "&GRPH", "&LABEL"}, kSetUpGrphLabel),
    Menu({"&SET UP", "&STAT", "S-&WIN"}, kSetUpStatSWin),
    Menu({"&SET UP", "&STAT", "&FILE"}, kSetUpStatFile),
    Menu({"&SET UP", "&STAT", "&RESID"}, kSetUpStatResid),
    Menu({"&SET UP", "D&ERIV"}, kSetUpDeriv),
    Menu({"&SET UP", "&T-VAR"}, kSetUpTVar),
    Menu({"&SET UP", "S&IGMA-DISP"}, kSetUpSigmaDisp),
    Menu({"&SET UP", "&P/L"}, kSetUpPL),
    Menu({"&SET UP", "L&OCUS"}, kSetUpLocus),
    Menu({"&CATALOG", "&A"}, kCatalogA),
    Menu({"&CATALOG", "&B"}, kCatalogB),
    Menu({"&CATALOG", "&C"}, kCatalogC),
    Menu({"&CATALOG", "&D"}, kCatalogD),
    Menu({"&CATALOG", "&E"}, kCatalogE),
    Menu({"&CATALOG", "&F"}, kCatalogF),
    Menu({"&CATALOG", "&G"}, kCatalogG),
    Menu({"&CATALOG", "&H"}, kCatalogH),
    Menu({"&CATALOG", "&I"}, kCatalogI),
    Menu({"&CATALOG", "&L"}, kCatalogL),
    Menu({"&CATALOG", "&M"}, kCatalogM),
    Menu({"&CATALOG", "&N"}, kCatalogN),
    Menu({"&CATALOG", "&O"}, kCatalogO),
    Menu({"&CATALOG", "&P"}, kCatalogP),
    Menu({"&CATALOG", "&Q"}, kCatalogQ),
    Menu({"&CATALOG", "&R"}, kCatalogR),
    Menu({"&CATALOG", "&S"}, kCatalogS),
    Menu({"&CATALOG", "&T"}, kCatalogT),
    Menu({"&CATALOG", "&V"}, kCatalogV),
    Menu({"&CATALOG", "&W"}, kCatalogW),
    Menu({"&CATALOG", "&X"}, kCatalogX),
    Menu({"&CATALOG", "&Y"}, kCatalogY),
    Menu({"&CATALOG", "&Z"}, kCatalogZ),
    Menu({"&CATALOG", "GREK"}, kCatalogGrek),
    Menu({"&CATALOG", "CAL"}, kCatalogCal),
    Menu({"&CATALOG", "PRGM"}, kCatalogPrgm),
    Menu({"&CATALOG", "ENG"}, kCatalogEng),
};

// The count is taken from the array itself, so adding a row needs no second edit. It has to follow
// the table in this file, because std::size needs the complete array type, which is known only
// once the initializer has been seen. It is a constant expression, so the value is ready before
// any dynamic initialization runs.
const size_t g_calcMenuCount = std::size(g_calcMenus);

namespace {

// Tokens an editor of the rk-3100/RKC-5600 line does not offer: the
// SYMBOLA RK line's own (complex formats, the third recursion, ...).
constexpr uint16_t kNotOnRk[] = {
    0x305, 0x306, 0x307, 0x308, 0x309, 0x30A, 0x30B, 0x30C, 0x310, 0x311, 0x312, 0x313, 0x314,
    0x315, 0x316, 0x317, 0x318, 0x31B, 0x31C, 0x31D, 0x31E, 0x320, 0x321, 0x322, 0x323,
};

// Tokens an editor of the SYMBOLA RK line does not offer: colours,
// statistics tests, TVM, the inequality graphs, ...
constexpr uint16_t kNotOnSymbola[] = {
    0x013, 0x014, 0x015, 0x016, 0x017, 0x018, 0x019, 0x0DD, 0x0F0, 0x0F1, 0x0F2, 0x0F3, 0x0F4,
    0x0F5, 0x131, 0x132, 0x133, 0x134, 0x135, 0x136, 0x137, 0x138, 0x139, 0x164, 0x165, 0x166,
    0x167, 0x168, 0x199, 0x19A, 0x1B8, 0x1BC, 0x1BD, 0x1C0, 0x1C1, 0x1C2, 0x1C3, 0x1C4, 0x1C5,
    0x1C6, 0x1C7, 0x1C8, 0x1C9, 0x1CA, 0x1CB, 0x1CC, 0x1CD, 0x1D0, 0x1D1, 0x1D2, 0x1D3, 0x1D4,
    0x1D5, 0x1D7, 0x1D8, 0x1D9, 0x1DA, 0x1DB, 0x1DC, 0x1DD, 0x23A, 0x23B, 0x23C, 0x23D, 0x23E,
    0x254, 0x262, 0x299, 0x29A, 0x29B, 0x29C, 0x29D, 0x2B2, 0x2B3, 0x2B4, 0x2B5, 0x2B6, 0x2B7,
    0x2B8, 0x2B9, 0x2BA, 0x2BB, 0x2BC, 0x2BD, 0x2C6, 0x2C9, 0x2D6, 0x2D9,
};

// The two marks are separate bits, not consecutive codes, so one byte can carry both exclusions at
// once (1 | 2 = 3). A further model line would need the next free bit, 4, not 3. This bit is set
// from kNotOnRk and tested for ItemFamily::B.
constexpr uint8_t kOffRk = 1;
// This bit is set from kNotOnSymbola and tested for ItemFamily::C. The sense is negative in both
// marks: a set bit means the token is withheld, so a token in neither list is offered by default.
constexpr uint8_t kOffSymbola = 2;

// One flag byte per token: the enabling pass asks for every token command
// after every key.
constexpr std::array<uint8_t, kTokenCommandCount> MakeUnavailable()
{
    // The empty braces zero every byte, and zero means no exclusion. The lists therefore name only
    // the exceptions, and a token newly added to the token tables is enabled for both families
    // until it is listed.
    std::array<uint8_t, kTokenCommandCount> flags{};
    // The token number is used directly as the index, so each listed value must be below
    // kTokenCommandCount. The highest one here is 0x323, or 803, which needs a table of at least
    // 804 entries. Because the result initializes a constexpr variable, an index past the end
    // stops the build instead of writing outside the array.
    for (uint16_t token : kNotOnRk)
        flags[token] |= kOffRk;
    // Or-ing the bit in keeps whatever the first loop has set, so a token placed in both lists
    // ends with both bits, and the order of the two loops doesn't matter. A plain assignment would
    // lose the first mark. A repeated entry in a list is harmless for the same reason.
    for (uint16_t token : kNotOnSymbola)
        flags[token] |= kOffSymbola;
    // With the present lists, 0x305 ends up as 1, 0x0F0 as 2, and 0x03A, which is in neither list,
    // as 0.
    return flags;
}

// Declaring the table constexpr forces MakeUnavailable() to run during compilation. There is no
// start-up cost or initialization order to care about, and a query is a single array read instead
// of a search through two lists.
constexpr std::array<uint8_t, kTokenCommandCount> kUnavailable = MakeUnavailable();

// A name that can stand as an item's text: a name of the token's own (not
// the generic "\@7F64"), in plain characters (a few SYMBOLA RK names hold
// font codes, such as the "\Y" 0x0F "Type" of Y>=Type).
bool IsMenuName(const char* name)
{
    // The null test has to come first because the rest reads through the pointer. An empty name is
    // fine here too: name[0] is then the terminator, the comparison with the backslash fails, and
    // name[1] is not read. Only the pair of a backslash and '@' is refused; a backslash followed
    // by anything else passes, and CalcMenuItemText strips it later.
    if (!name || (name[0] == '\\' && name[1] == '@'))
        return false;
    // The accepted bytes run from 0x20 (space) to 0x7E (tilde), so a single control code or byte
    // of 0x80 and above rejects the whole name. Plain char may be signed, which would make a byte
    // such as 0xD7 negative; the cast lets both limits compare the real byte value.
    for (const char* c = name; *c; ++c)
        if (static_cast<unsigned char>(*c) < 0x20 || static_cast<unsigned char>(*c) > 0x7E)
            return false;
    // An empty name also ends up here, since the loop has nothing to reject. CalcMenuItemText then
    // keeps it and doesn't try the other model line's name, so the item's text comes out empty.
    return true;
}

} // namespace

std::string CalcMenuItemText(const CalcMenuItem& item)
{
    // A text given in the menu table wins and is returned exactly as written, with no trimming and
    // no IsMenuName test. That is how entries outside plain ASCII, such as "×" for 0x0A9, get
    // through. The third string that a few items carry, such as "calcmenu.root", is not looked at
    // here, so those items return their second string.
    if (item.text)
        return item.text;
    // The token number packs a page and a code as page * 256 + code, and GetTokenName takes them
    // apart. For 0x145 (325) the page is 325 / 256 = 1 and the code on the next line is 325 % 256
    // = 69, or 0x45. Tokens below 0x100 fall on page 0.
    const int page = item.token / 256;
    const int code = item.token % 256;
    // The SYMBOLA RK line's name, or the rk-3100/RKC-5600 line's where only
    // that one reads as a name.
    const char* name = GetTokenName(5, false, page, code);
    if (!IsMenuName(name) && IsMenuName(GetTokenName(4, false, page, code)))
        name = GetTokenName(4, false, page, code);
    if (!name)
        return std::string();
    std::string text = name;
    if (!text.empty() && text[0] == '\\')
        text.erase(0, 1);
    // Only the space character counts as padding, so spaces inside a name are kept.
    const size_t first = text.find_first_not_of(' ');
    // npos means the text is empty or made of spaces alone. Returning here matters because substr
    // throws std::out_of_range when its start lies past the end of the string.
    if (first == std::string::npos)
        return std::string();
    // A character other than a space is known to exist by now, so this search can't fail and last
    // is never less than first.
    const size_t last = text.find_last_not_of(' ');
    // Both positions are inclusive, hence the + 1 in the length. For " To ", first is 1 and last
    // is 2, which gives a length of 2 and the result "To".
    return text.substr(first, last - first + 1);
}

// Looks the token up in kUnavailable and tests the one bit that belongs to the family. The answer
// depends only on the two arguments, so it can be asked for every command as often as needed.
bool IsTokenEnabled(ItemFamily family, int token)
{
    // The parameter is a signed int, so both ends need checking before it is used as an index.
    // Valid tokens run from 0 to kTokenCommandCount - 1. The check comes before the switch, so an
    // out-of-range number is refused for every family, including those that reach the default
    // branch.
    if (token < 0 || token >= kTokenCommandCount)
        return false;
    switch (family) {
    case ItemFamily::B:
        // Only kOffRk is tested, so a token withheld from the other family alone stays enabled
        // here: 0x0F0 has flag 2, 2 & 1 is 0, and the result is true. Token 0x305 has flag 1 and
        // gives false.
        return !(kUnavailable[token] & kOffRk);
    case ItemFamily::C:
        // The mirror case: 0x0F0 gives 2 & 2, which is not zero, so it is refused, while 0x305
        // gives 1 & 2 = 0 and is enabled.
        return !(kUnavailable[token] & kOffSymbola);
    // The exclusion lists cover just the two families above. Any other family gets every token in
    // range, so a new family with limits of its own needs a list, a bit and a case here.
    default:
        return true;
    }
}
