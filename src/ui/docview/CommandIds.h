#pragma once
// Every command number of the program, named once. Menus, accelerators,
// toolbar, the command tables of documents, views, frames and the
// application, and the tests all use these names. The numbers are the
// program's own: the status-bar prompt of a command is the string with the
// same number, and the settings file stores the window arrangement as one.

// File.
constexpr int kCmdNewRk3100 = 40100; // new catalog, rk-3100/RKC-5600 line
constexpr int kCmdNewSymbola = 40101; // new catalog, SYMBOLA RK line
constexpr int kCmdCsvExport = 40102;
constexpr int kCmdCsvImport = 40103;
constexpr int kCmdDeleteFile = 40000; // "&Smazat": the catalog document's file
constexpr int kCmdFileOpen = 57601;
constexpr int kCmdFileClose = 57602;
constexpr int kCmdFileSave = 57603;
constexpr int kCmdFileSaveAs = 57604;
constexpr int kCmdPrintSetup = 57606;
constexpr int kCmdFilePrint = 57607;
constexpr int kCmdPrintPreview = 57608;
constexpr int kCmdAppExit = 57665;
// The recent-file entries: the first is also the placeholder shown while
// the list is empty.
constexpr int kCmdRecentFileFirst = 57616;
constexpr int kCmdRecentFileLast = 57631;

// Edit.
constexpr int kCmdEditClear = 57632; // Delete
constexpr int kCmdEditCopy = 57634;
constexpr int kCmdEditCut = 57635;
constexpr int kCmdEditFind = 57636; // no menu item or key
constexpr int kCmdEditPaste = 57637;
constexpr int kCmdEditReplace = 57641;
constexpr int kCmdEditSelectAll = 57642;
constexpr int kCmdEditUndo = 57643;
constexpr int kCmdFindNext = 40600; // no menu item or key

// Catalog items and the link.
constexpr int kCmdItemNew = 40110;
constexpr int kCmdItemOpen = 40120;
constexpr int kCmdSend = 40200;
constexpr int kCmdReceive = 40201;
constexpr int kCmdScreenCapture = 40202;
constexpr int kCmdPort = 40203;

// View and tools.
constexpr int kCmdViewToolBar = 59392;
constexpr int kCmdViewStatusBar = 59393;
constexpr int kCmdViewKeypad = 40300;
// Model line 1-3 is the command minus kCmdModelLineBase (40400 rk-3100G
// keypad, no menu item; 40401 rk-3100/RKC-5600; 40402 SYMBOLA RK).
constexpr int kCmdModelLineBase = 40399;
constexpr int kCmdModelLine1 = 40400;
constexpr int kCmdModelLine2 = 40401;
constexpr int kCmdModelLine3 = 40402;
// Program editor font sizes "&7" ... "2&7".
constexpr int kCmdFontSizeFirst = 40410;
constexpr int kCmdFontSizeLast = 40417;
// Image print sizes "&100%", "&400%", "1&600%".
constexpr int kCmdPrintScale100 = 40420;
constexpr int kCmdPrintScale400 = 40421;
constexpr int kCmdPrintScale1600 = 40422;

// Window.
constexpr int kCmdWindowArrange = 57649; // minimised windows in a row
constexpr int kCmdWindowCascade = 57650;
constexpr int kCmdWindowTileHorz = 57651; // tiles one above the other
constexpr int kCmdWindowTileVert = 57652; // tiles side by side
constexpr int kCmdCloseAll = 40500;
constexpr int kCmdNextPane = 57680;
constexpr int kCmdPrevPane = 57681;

// Help.
constexpr int kCmdAppAbout = 57664;
constexpr int kCmdHelpIndex = 57666;
constexpr int kCmdHelpUsing = 57667;
constexpr int kCmdContextHelp = 57668;
constexpr int kCmdHelp = 57669;

// Calculator command menus: one command per token, 0x8000 + page * 256 +
// code (page 0 one-byte tokens, pages 1-3 after the prefixes 0x7F, 0xF7,
// 0xF9).
constexpr int kCmdTokenFirst = 0x8000;
constexpr int kCmdTokenLast = 0x8000 + 3 * 256 + 255;
constexpr int TokenCommand(int page, int code)
{
    return kCmdTokenFirst + page * 256 + code;
}
