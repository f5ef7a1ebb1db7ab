/*
 * Holds the menus, accelerator tables and toolbar of the program as constant arrays and finds them
 * by number. Each menu is a flat list read from front to back: a popup entry opens a level and an
 * end entry closes it, so the reader keeps track of the nesting. Two small index arrays pair a
 * number with an entry array and its length, and the lookup functions scan them. The data lives
 * for the whole run, so callers keep the returned pointers without owning them.
 */
#include "ui/app/MenuTables.h"

#include <iterator>

namespace {

using K = MenuEntryKind;

// Popup and end entries pair up like brackets, nested ones included. In menu 1000 the end after
// the two "menu.new" items closes only that submenu, and kCmdFileOpen belongs to "menu.file"
// again. With an end left out, the menus that follow would land inside the open one.
#define POPUP(key) {K::Popup, 0, key}
#define END {K::End, 0, nullptr}
// The macros fill kind, command and key in the order of MenuEntry's fields. An item has no key,
// because its text is found through the command number.
#define ITEM(n) {K::Item, n, nullptr}
#define SEP {K::Separator, 0, nullptr}
// One entry stands for the whole run of recent files and carries the run's first command number,
// so the tables do not depend on how many files there are.
#define RECENT {K::RecentFiles, kCmdRecentFileFirst, nullptr}

// No document open.
const MenuEntry kMenu1000[] = {
    POPUP("menu.file"),
        POPUP("menu.new"), ITEM(kCmdNewRk3100), ITEM(kCmdNewSymbola), END,
        ITEM(kCmdFileOpen),
        SEP,
        ITEM(kCmdCsvExport), ITEM(kCmdCsvImport),
        SEP,
        ITEM(kCmdPrintSetup),
        SEP,
        RECENT,
        SEP,
        ITEM(kCmdAppExit),
    END,
    POPUP("menu.link"), ITEM(kCmdReceive), ITEM(kCmdScreenCapture), SEP, ITEM(kCmdPort), END,
    POPUP("menu.view"),
        ITEM(kCmdViewToolBar), ITEM(kCmdViewStatusBar), SEP, ITEM(kCmdViewKeypad),
    END,
    POPUP("menu.tools"),
        POPUP("menu.calctype"), ITEM(kCmdModelLine2), ITEM(kCmdModelLine3), END,
    END,
    POPUP("menu.help"), ITEM(kCmdHelpIndex), ITEM(kCmdHelpUsing), SEP, ITEM(kCmdAppAbout), END,
};

// Catalog documents.
const MenuEntry kMenu1002[] = {
    POPUP("menu.file"),
        POPUP("menu.new"), ITEM(kCmdNewRk3100), ITEM(kCmdNewSymbola), END,
        ITEM(kCmdFileOpen), ITEM(kCmdFileClose), ITEM(kCmdFileSave), ITEM(kCmdFileSaveAs),
        SEP,
        ITEM(kCmdDeleteFile),
        SEP,
        ITEM(kCmdCsvExport), ITEM(kCmdCsvImport),
        SEP,
        ITEM(kCmdPrintSetup),
        SEP,
        RECENT,
        SEP,
        ITEM(kCmdAppExit),
    END,
    POPUP("menu.edit"),
        ITEM(kCmdEditCut), ITEM(kCmdEditCopy), ITEM(kCmdEditPaste), ITEM(kCmdEditClear), SEP,
        ITEM(kCmdEditSelectAll),
    END,
    POPUP("menu.item"), ITEM(kCmdItemNew), ITEM(kCmdItemOpen), END,
    POPUP("menu.link"),
        ITEM(kCmdSend), ITEM(kCmdReceive), ITEM(kCmdScreenCapture), SEP, ITEM(kCmdPort),
    END,
    POPUP("menu.view"),
        ITEM(kCmdViewToolBar), ITEM(kCmdViewStatusBar), SEP, ITEM(kCmdViewKeypad),
    END,
    POPUP("menu.tools"),
        POPUP("menu.calctype"), ITEM(kCmdModelLine2), ITEM(kCmdModelLine3), END,
    END,
    POPUP("menu.window"),
        ITEM(kCmdWindowCascade), ITEM(kCmdWindowTileHorz), ITEM(kCmdWindowTileVert),
        ITEM(kCmdWindowArrange), SEP, ITEM(kCmdCloseAll),
    END,
    POPUP("menu.help"), ITEM(kCmdHelpIndex), ITEM(kCmdHelpUsing), SEP, ITEM(kCmdAppAbout), END,
};

// Program text documents; the calculator command menus are added by the
// editor at the extension point.
const MenuEntry kMenu1003[] = {
    POPUP("menu.file"),
        POPUP("menu.new"), ITEM(kCmdNewRk3100), ITEM(kCmdNewSymbola), END,
        ITEM(kCmdFileOpen), ITEM(kCmdFileClose), ITEM(kCmdFileSave),
        SEP,
        ITEM(kCmdCsvImport),
        SEP,
        ITEM(kCmdFilePrint), ITEM(kCmdPrintPreview), ITEM(kCmdPrintSetup),
        SEP,
        RECENT,
        SEP,
        ITEM(kCmdAppExit),
    END,
    POPUP("menu.edit"),
        ITEM(kCmdEditCut), ITEM(kCmdEditCopy), ITEM(kCmdEditPaste), ITEM(kCmdEditClear), SEP,
        ITEM(kCmdEditSelectAll), SEP, ITEM(kCmdEditReplace),
    END,
    POPUP("menu.link"), ITEM(kCmdReceive), ITEM(kCmdScreenCapture), SEP, ITEM(kCmdPort), END,
    POPUP("menu.view"),
        ITEM(kCmdViewToolBar), ITEM(kCmdViewStatusBar), SEP, ITEM(kCmdViewKeypad), SEP,
        POPUP("menu.fontsize"),
            ITEM(kCmdFontSizeFirst), ITEM(kCmdFontSizeFirst + 1), ITEM(kCmdFontSizeFirst + 2),
            ITEM(kCmdFontSizeFirst + 3), ITEM(kCmdFontSizeFirst + 4), ITEM(kCmdFontSizeFirst + 5),
            ITEM(kCmdFontSizeFirst + 6), ITEM(kCmdFontSizeLast),
        END,
    END,
    {K::Extension, 1003, nullptr},
    POPUP("menu.tools"),
        POPUP("menu.calctype"), ITEM(kCmdModelLine2), ITEM(kCmdModelLine3), END,
    END,
    POPUP("menu.window"),
        ITEM(kCmdWindowCascade), ITEM(kCmdWindowTileHorz), ITEM(kCmdWindowTileVert),
        ITEM(kCmdWindowArrange), SEP, ITEM(kCmdCloseAll),
    END,
    POPUP("menu.help"), ITEM(kCmdHelpIndex), ITEM(kCmdHelpUsing), SEP, ITEM(kCmdAppAbout), END,
};

// Image documents.
const MenuEntry kMenu1004[] = {
    POPUP("menu.file"),
        POPUP("menu.new"), ITEM(kCmdNewRk3100), ITEM(kCmdNewSymbola), END,
        ITEM(kCmdFileOpen), ITEM(kCmdFileClose), ITEM(kCmdFileSave), ITEM(kCmdFileSaveAs),
        SEP,
        ITEM(kCmdCsvImport),
        SEP,
        ITEM(kCmdFilePrint), ITEM(kCmdPrintPreview), ITEM(kCmdPrintSetup),
        POPUP("menu.printsize"),
            ITEM(kCmdPrintScale100), ITEM(kCmdPrintScale400), ITEM(kCmdPrintScale1600),
        END,
        SEP,
        RECENT,
        SEP,
        ITEM(kCmdAppExit),
    END,
    POPUP("menu.edit"), ITEM(kCmdEditCopy), END,
    POPUP("menu.link"), ITEM(kCmdReceive), ITEM(kCmdScreenCapture), SEP, ITEM(kCmdPort), END,
    POPUP("menu.view"),
        ITEM(kCmdViewToolBar), ITEM(kCmdViewStatusBar), SEP, ITEM(kCmdViewKeypad),
    END,
    POPUP("menu.tools"),
        POPUP("menu.calctype"), ITEM(kCmdModelLine2), ITEM(kCmdModelLine3), END,
    END,
    POPUP("menu.window"),
        ITEM(kCmdWindowCascade), ITEM(kCmdWindowTileHorz), ITEM(kCmdWindowTileVert),
        ITEM(kCmdWindowArrange), SEP, ITEM(kCmdCloseAll),
    END,
    POPUP("menu.help"), ITEM(kCmdHelpIndex), ITEM(kCmdHelpUsing), SEP, ITEM(kCmdAppAbout), END,
};

#undef POPUP
#undef END
#undef ITEM
#undef SEP
#undef RECENT

// A menu is found only if it is entered here. std::size takes the length from the array's type, so
// entries can be added above without a count to keep in step; it would not compile with a mere
// pointer.
const MenuResource kMenus[] = {
    {1000, kMenu1000, std::size(kMenu1000)},
    {1002, kMenu1002, std::size(kMenu1002)},
    {1003, kMenu1003, std::size(kMenu1003)},
    {1004, kMenu1004, std::size(kMenu1004)},
};

// Each helper joins one modifier with a key into the QKeyCombination that AccelEntry stores.
constexpr QKeyCombination Ctrl(Qt::Key k) { return Qt::CTRL | k; }
constexpr QKeyCombination Shift(Qt::Key k) { return Qt::SHIFT | k; }
constexpr QKeyCombination Alt(Qt::Key k) { return Qt::ALT | k; }
constexpr QKeyCombination Plain(Qt::Key k) { return QKeyCombination(k); }

// The shortcuts all three tables share. This is a macro because an array initialiser cannot take
// in another array. It ends without a comma, so a table can stop after it or go on with entries of
// its own. Several commands have two keys: copy answers to Ctrl+C and Ctrl+Insert, undo to Ctrl+Z
// and Alt+Backspace.
#define COMMON_ACCELERATORS                                                                    \
    {Ctrl(Qt::Key_C), kCmdEditCopy}, {Ctrl(Qt::Key_O), kCmdFileOpen},                              \
        {Ctrl(Qt::Key_P), kCmdFilePrint}, {Ctrl(Qt::Key_S), kCmdFileSave},                         \
        {Ctrl(Qt::Key_V), kCmdEditPaste}, {Ctrl(Qt::Key_X), kCmdEditCut},                          \
        {Ctrl(Qt::Key_Z), kCmdEditUndo}, {Alt(Qt::Key_Backspace), kCmdEditUndo},                   \
        {Shift(Qt::Key_Delete), kCmdEditCut}, {Ctrl(Qt::Key_Insert), kCmdEditCopy},                \
        {Shift(Qt::Key_Insert), kCmdEditPaste}, {Plain(Qt::Key_F1), kCmdHelp},                     \
        {Shift(Qt::Key_F1), kCmdContextHelp}, {Plain(Qt::Key_F6), kCmdNextPane},                   \
        {Shift(Qt::Key_F6), kCmdPrevPane}

// Image documents get this table too, through the fallback in FindAccelResource, so a change here
// reaches them. Delete is not bound, and neither menu 1000 nor menu 1004 has the clear command.
const AccelEntry kAccel1000[] = {COMMON_ACCELERATORS};
const AccelEntry kAccel1002[] = {COMMON_ACCELERATORS, {Plain(Qt::Key_Delete), kCmdEditClear}};
// Replace is bound only here, as menu 1003 is the only one that offers it.
const AccelEntry kAccel1003[] = {COMMON_ACCELERATORS, {Plain(Qt::Key_Delete), kCmdEditClear},
                                 {Ctrl(Qt::Key_H), kCmdEditReplace}};

#undef COMMON_ACCELERATORS

// Table 1000 must stay first: the fallback takes the first element and does not look for the
// number.
const AccelResource kAccels[] = {
    {1000, kAccel1000, std::size(kAccel1000)},
    {1002, kAccel1002, std::size(kAccel1002)},
    {1003, kAccel1003, std::size(kAccel1003)},
};

} // namespace

// Eleven buttons and four gaps. The extern declaration in the header is what makes this const
// array visible to other files. A new button also needs a drawing in Pictures.cpp if it is to show
// where the desktop has no icon theme.
const int g_toolbarButtons[] = {
    kCmdFileOpen,      kCmdFileSave, 0, kCmdEditCopy,  kCmdEditPaste, kCmdFilePrint, 0, kCmdReceive,
    kCmdScreenCapture, kCmdSend,     0, kCmdCsvImport, kCmdCsvExport, 0,             kCmdAppAbout};
// The header declares the array without its length, so other files have to take the count from
// here.
const size_t g_toolbarButtonCount = std::size(g_toolbarButtons);

const MenuResource* FindMenuResource(int id)
{
    // The loop variable is a reference, so the address returned points into the table and not at a
    // local copy.
    for (const MenuResource& menu : kMenus)
        if (menu.id == id)
            return &menu;
    // A number without a menu, such as 1001, ends here, so callers have to be ready for null.
    return nullptr;
}

const AccelResource* FindAccelResource(int id)
{
    for (const AccelResource& table : kAccels)
        if (table.id == id)
            return &table;
    // 1004 and unknown numbers get table 1000; unlike the menu lookup, this one never returns
    // null.
    return &kAccels[0];
}
