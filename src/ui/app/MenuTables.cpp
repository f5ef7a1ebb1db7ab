#include "ui/app/MenuTables.h"

#include <iterator>

namespace {

using K = MenuEntryKind;

#define POPUP(key) {K::Popup, 0, key}
#define END {K::End, 0, nullptr}
#define ITEM(n) {K::Item, n, nullptr}
#define SEP {K::Separator, 0, nullptr}
#define RECENT {K::RecentFiles, kFirstRecentFileCommand, nullptr}

// No document open.
const MenuEntry kMenu1000[] = {
    POPUP("menu.file"),
        POPUP("menu.new"), ITEM(40100), ITEM(40101), END,
        ITEM(57601),
        SEP,
        ITEM(40102), ITEM(40103),
        SEP,
        ITEM(57606),
        SEP,
        RECENT,
        SEP,
        ITEM(57665),
    END,
    POPUP("menu.link"), ITEM(40201), ITEM(40202), SEP, ITEM(40203), END,
    POPUP("menu.view"), ITEM(59392), ITEM(59393), SEP, ITEM(40300), END,
    POPUP("menu.tools"),
        POPUP("menu.calctype"), ITEM(40401), ITEM(40402), END,
    END,
    POPUP("menu.help"), ITEM(57666), ITEM(57667), SEP, ITEM(57664), END,
};

// Catalog documents.
const MenuEntry kMenu1002[] = {
    POPUP("menu.file"),
        POPUP("menu.new"), ITEM(40100), ITEM(40101), END,
        ITEM(57601), ITEM(57602), ITEM(57603), ITEM(57604),
        SEP,
        ITEM(40000),
        SEP,
        ITEM(40102), ITEM(40103),
        SEP,
        ITEM(57606),
        SEP,
        RECENT,
        SEP,
        ITEM(57665),
    END,
    POPUP("menu.edit"),
        ITEM(57635), ITEM(57634), ITEM(57637), ITEM(57632), SEP, ITEM(57642),
    END,
    POPUP("menu.item"), ITEM(40110), ITEM(40120), END,
    POPUP("menu.link"), ITEM(40200), ITEM(40201), ITEM(40202), SEP, ITEM(40203), END,
    POPUP("menu.view"), ITEM(59392), ITEM(59393), SEP, ITEM(40300), END,
    POPUP("menu.tools"),
        POPUP("menu.calctype"), ITEM(40401), ITEM(40402), END,
    END,
    POPUP("menu.window"),
        ITEM(57650), ITEM(57651), ITEM(57652), ITEM(57649), SEP, ITEM(40500),
    END,
    POPUP("menu.help"), ITEM(57666), ITEM(57667), SEP, ITEM(57664), END,
};

// Program text documents; the calculator command menus are added by the
// editor at the extension point.
const MenuEntry kMenu1003[] = {
    POPUP("menu.file"),
        POPUP("menu.new"), ITEM(40100), ITEM(40101), END,
        ITEM(57601), ITEM(57602), ITEM(57603),
        SEP,
        ITEM(40103),
        SEP,
        ITEM(57607), ITEM(57608), ITEM(57606),
        SEP,
        RECENT,
        SEP,
        ITEM(57665),
    END,
    POPUP("menu.edit"),
        ITEM(57635), ITEM(57634), ITEM(57637), ITEM(57632), SEP, ITEM(57642), SEP, ITEM(57641),
    END,
    POPUP("menu.link"), ITEM(40201), ITEM(40202), SEP, ITEM(40203), END,
    POPUP("menu.view"),
        ITEM(59392), ITEM(59393), SEP, ITEM(40300), SEP,
        POPUP("menu.fontsize"),
            ITEM(40410), ITEM(40411), ITEM(40412), ITEM(40413),
            ITEM(40414), ITEM(40415), ITEM(40416), ITEM(40417),
        END,
    END,
    {K::Extension, 1003, nullptr},
    POPUP("menu.tools"),
        POPUP("menu.calctype"), ITEM(40401), ITEM(40402), END,
    END,
    POPUP("menu.window"),
        ITEM(57650), ITEM(57651), ITEM(57652), ITEM(57649), SEP, ITEM(40500),
    END,
    POPUP("menu.help"), ITEM(57666), ITEM(57667), SEP, ITEM(57664), END,
};

// Image documents.
const MenuEntry kMenu1004[] = {
    POPUP("menu.file"),
        POPUP("menu.new"), ITEM(40100), ITEM(40101), END,
        ITEM(57601), ITEM(57602), ITEM(57603), ITEM(57604),
        SEP,
        ITEM(40103),
        SEP,
        ITEM(57607), ITEM(57608), ITEM(57606),
        POPUP("menu.printsize"), ITEM(40420), ITEM(40421), ITEM(40422), END,
        SEP,
        RECENT,
        SEP,
        ITEM(57665),
    END,
    POPUP("menu.edit"), ITEM(57634), END,
    POPUP("menu.link"), ITEM(40201), ITEM(40202), SEP, ITEM(40203), END,
    POPUP("menu.view"), ITEM(59392), ITEM(59393), SEP, ITEM(40300), END,
    POPUP("menu.tools"),
        POPUP("menu.calctype"), ITEM(40401), ITEM(40402), END,
    END,
    POPUP("menu.window"),
        ITEM(57650), ITEM(57651), ITEM(57652), ITEM(57649), SEP, ITEM(40500),
    END,
    POPUP("menu.help"), ITEM(57666), ITEM(57667), SEP, ITEM(57664), END,
};

#undef POPUP
#undef END
#undef ITEM
#undef SEP
#undef RECENT

const MenuResource kMenus[] = {
    {1000, kMenu1000, std::size(kMenu1000)},
    {1002, kMenu1002, std::size(kMenu1002)},
    {1003, kMenu1003, std::size(kMenu1003)},
    {1004, kMenu1004, std::size(kMenu1004)},
};

constexpr QKeyCombination Ctrl(Qt::Key k) { return Qt::CTRL | k; }
constexpr QKeyCombination Shift(Qt::Key k) { return Qt::SHIFT | k; }
constexpr QKeyCombination Alt(Qt::Key k) { return Qt::ALT | k; }
constexpr QKeyCombination Plain(Qt::Key k) { return QKeyCombination(k); }

#define COMMON_ACCELERATORS                                                                    \
    {Ctrl(Qt::Key_C), 57634}, {Ctrl(Qt::Key_O), 57601}, {Ctrl(Qt::Key_P), 57607},             \
        {Ctrl(Qt::Key_S), 57603}, {Ctrl(Qt::Key_V), 57637}, {Ctrl(Qt::Key_X), 57635},         \
        {Ctrl(Qt::Key_Z), 57643}, {Alt(Qt::Key_Backspace), 57643},                            \
        {Shift(Qt::Key_Delete), 57635}, {Ctrl(Qt::Key_Insert), 57634},                        \
        {Shift(Qt::Key_Insert), 57637}, {Plain(Qt::Key_F1), 57669},                           \
        {Shift(Qt::Key_F1), 57668}, {Plain(Qt::Key_F6), 57680}, {Shift(Qt::Key_F6), 57681}

const AccelEntry kAccel1000[] = {COMMON_ACCELERATORS};
const AccelEntry kAccel1002[] = {COMMON_ACCELERATORS, {Plain(Qt::Key_Delete), 57632}};
const AccelEntry kAccel1003[] = {COMMON_ACCELERATORS, {Plain(Qt::Key_Delete), 57632},
                                 {Ctrl(Qt::Key_H), 57641}};

#undef COMMON_ACCELERATORS

const AccelResource kAccels[] = {
    {1000, kAccel1000, std::size(kAccel1000)},
    {1002, kAccel1002, std::size(kAccel1002)},
    {1003, kAccel1003, std::size(kAccel1003)},
};

} // namespace

const int g_toolbarButtons[] = {57601, 57603, 0,     57634, 57637, 57607, 0,    40201,
                                40202, 40200, 0,     40103, 40102, 0,     57664};
const size_t g_toolbarButtonCount = std::size(g_toolbarButtons);

const MenuResource* FindMenuResource(int id)
{
    for (const MenuResource& menu : kMenus)
        if (menu.id == id)
            return &menu;
    return nullptr;
}

const AccelResource* FindAccelResource(int id)
{
    for (const AccelResource& table : kAccels)
        if (table.id == id)
            return &table;
    return &kAccels[0];
}
