#pragma once
// The menu, accelerator and toolbar resources of the program as data.
// Menu 1000 is used while no document is open, 1002 for catalog documents,
// 1003 for program text documents, 1004 for image documents.

#include "ui/docview/CommandIds.h"

#include <QKeyCombination>

#include <cstddef>

enum class MenuEntryKind {
    Popup, // opens a submenu; `key` is its title; entries up to the matching End
    End,
    Item, // command `command`; text "menu.<menu>.cmd.<n>", else "menu.cmd.<n>"
    Separator,
    RecentFiles, // the recent-file entries (kCmdRecentFileFirst ...)
    Extension, // where the document kinds add menus of their own (menu 1003)
};

struct MenuEntry {
    MenuEntryKind kind;
    int command;
    const char* key;
};

struct MenuResource {
    int id;
    const MenuEntry* entries;
    size_t count;
};

// The menu with number id, or null.
const MenuResource* FindMenuResource(int id);

struct AccelEntry {
    QKeyCombination key;
    int command;
};

struct AccelResource {
    int id;
    const AccelEntry* entries;
    size_t count;
};

// The accelerator table with number id; tables without one of their own
// (1004) use table 1000.
const AccelResource* FindAccelResource(int id);

// Toolbar 1000: 15 positions, 0 = gap.
extern const int g_toolbarButtons[];
extern const size_t g_toolbarButtonCount;
