#pragma once
// The items of a catalog as the catalog view shows them, everything
// unfolded: one line per item and per entry, each with a number path
// ("2", "2.1", "2.1.3") by which the command line names it. Names are
// the items' display names and entry names, in calculator characters.

#include "items/CTelvaObject.h"

#include <string>
#include <vector>

class CItemTree {
public:
    struct Line {
        std::string path;       // "1", "1.2", ...
        CTelvaObject* item;     // the item the line shows
        int entry;              // entry index, or -1 for the item itself
        int depth;              // 0 for top-level items
        char marker;            // '-' has lines below it, ' ' leaf
        std::string name;       // display name or entry name (calculator bytes)
        size_t parent;          // index of the parent line, or npos
    };

    CItemTree(CItemList* list, int family);

    const std::vector<Line>& Lines() const { return m_lines; }
    int Family() const { return m_family; }

    // The text of a line: one space, two per depth level, the marker, a
    // space and the name shown in Unicode look-alikes.
    std::string Text(const Line& line) const;
    // The line's name in Unicode.
    std::string UnicodeName(const Line& line) const;

    // The lines a command-line argument names: a number path, else every
    // line whose name (in Unicode or as typed) equals the argument. Empty
    // when nothing matches.
    std::vector<size_t> Find(const std::string& wanted) const;

    // Whether line `index` lies below line `ancestor`.
    bool IsBelow(size_t index, size_t ancestor) const;
    // The leaf lines at or below line `index`.
    std::vector<size_t> Leaves(size_t index) const;

    // Copies of the chosen lines as the view's Copy makes them (a line
    // below another chosen line is left out), ready to send or save. Null
    // on failure (message shown).
    CItemList* CopySelection(const std::vector<size_t>& chosen) const;

private:
    void AddItem(CTelvaObject* item, int depth, const std::string& path, size_t parent, bool top);

    int m_family;
    std::vector<Line> m_lines;
};
