#pragma once
// The calculator command menus of the program editor as data: menus that
// mirror the calculator's keys and menus, each item inserting one token.
// A token is page * 256 + code (page 0 one-byte tokens, pages 1-3 after the
// prefix bytes 0x7F, 0xF7, 0xF9); its command is kTokenCommandBase + token.
//
// The menus come in menu-bar order; a menu is given by its path of titles
// ("&" marks the keyboard letter), and a menu's own items come before the
// menus below it, so the menus can be built in table order. An item's text
// is the token's escape name without its backslash and its spaces, unless
// the item names its own.

#include "platform/ModelLineTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>

constexpr int kTokenCommandBase = 0x8000;
constexpr int kTokenCommandCount = 4 * 256;

struct CalcMenuItem {
    uint16_t token;
    const char* text = nullptr; // null: the token's escape name
    // A string-table key for the text in the program's language (the few
    // texts that are words rather than names); `text` is the Czech one.
    const char* textKey = nullptr;
};

struct CalcMenu {
    const char* path[3]; // titles from the menu bar down; unused ones null
    int depth; // 1-3
    const CalcMenuItem* items;
    size_t count;
};

extern const CalcMenu g_calcMenus[];
extern const size_t g_calcMenuCount;

// The text of a menu item (UTF-8).
std::string CalcMenuItemText(const CalcMenuItem& item);

// Whether the token's command is offered in an editor of `family`: the
// SYMBOLA RK line lacks some tokens of the rk-3100/RKC-5600 line and the
// other way round. Tokens outside 0-1023 never are.
bool IsTokenEnabled(ItemFamily family, int token);
