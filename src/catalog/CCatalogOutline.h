#pragma once
// The lines of a catalog view: one per top-level item, and below an
// unfolded item one per child (a group) or per entry (an item with
// entries). A line's text is one space, two spaces per depth level, the
// marker ("+" folded, "-" unfolded, " " nothing below) and the name after
// a space. Names stay calculator bytes; showing them is the front end's.
//
// "DynaMem", "Backup" and "Algebra" at the top level never unfold, and
// children whose display name contains "Special" are not shown. An item
// stays unfolded until it is folded, so a rebuild after a change and a
// second unfolding of its parent show it unfolded again.
//
// The outline keeps the selection (several lines) and the top line of the
// view. It never owns the items; after a change of the list call Rebuild,
// with the change when items were freed.

#include "catalog/CCatalog.h"

#include <set>
#include <string>
#include <vector>

class CCatalogOutline {
public:
    struct Line {
        CTelvaObject* item;  // the item the line shows
        int entry;           // its entry (header) index, or -1 for the item itself
        int depth;           // 0 for top-level items
        char marker;         // '+', '-' or ' '
        std::string name;    // display name or entry name (calculator bytes)
        size_t parent;       // index of the parent line, npos at depth 0
        std::string path;    // "2", "2.1", "2.1.3": place among the shown siblings
        bool selected;
    };

    CCatalogOutline() = default;
    // Every top-level line folded, the first one selected.
    explicit CCatalogOutline(CItemList* list);

    // Shows another list: all folded, the first line selected, top line 0.
    void SetList(CItemList* list);

    const std::vector<Line>& Lines() const { return m_lines; }
    size_t Size() const { return m_lines.size(); }
    // The text the view shows for line `index`.
    std::string Text(size_t index) const;
    // The same as a window shows it (UTF-8, the name by ShownName).
    std::string ShownText(size_t index, int line) const;

    // "+" lines only: the marker becomes "-" and the lines below are
    // inserted (unfolded children unfolded again). False for other lines.
    bool Unfold(size_t index);
    // "-" lines only: the marker becomes "+" and the lines below go.
    bool Fold(size_t index);
    // Unfolds every line, top to bottom (what the command line lists).
    void UnfoldAll();
    // Enter, double click and Open item: the selected leaf lines are
    // returned (to be opened in the editor), then from the last selected
    // line up every "+" line is unfolded and every "-" line folded.
    std::vector<Line> Open();

    // Builds the lines again from the list after a change: unfolded items
    // stay unfolded, the line at the index of the first selected line (at
    // most the last line) becomes the only selected one, and the top line
    // is kept. With a change, the items it freed are forgotten first.
    void Rebuild(const CCatalogChange* change = nullptr);

    bool IsSelected(size_t index) const { return index < m_lines.size() && m_lines[index].selected; }
    void Select(size_t index, bool selected = true);
    void SelectOnly(size_t index);
    void ClearSelection();
    // Select all: every line, or none when all are selected already.
    void SelectAll();
    std::vector<size_t> SelectedLines() const;
    size_t TopLine() const { return m_topLine; }
    void SetTopLine(size_t index) { m_topLine = index; }

    // The records of the chosen lines in line order; a line whose parent
    // line or any further ancestor is chosen too is left out.
    std::vector<CSelectionRecord> Records(std::vector<size_t> lines) const;
    std::vector<CSelectionRecord> SelectionRecords() const { return Records(SelectedLines()); }
    // Copies of the selected items and entries (CopySelection); null when
    // a copy failed.
    CItemList* Copy() const;

    // Whether line `index` lies below line `ancestor`.
    bool IsBelow(size_t index, size_t ancestor) const;
    // The " " lines at or below line `index`, as far as they are shown.
    std::vector<size_t> Leaves(size_t index) const;
    // The line with this number path, or npos.
    size_t FindPath(const std::string& path) const;

private:
    // Inserts the lines below line `index` (which becomes "-").
    void InsertBelow(size_t index);
    static char MarkerOf(CTelvaObject* item, bool top);

    CItemList* m_list = nullptr;
    std::vector<Line> m_lines;
    std::set<const CTelvaObject*> m_unfolded;
    size_t m_topLine = 0;
};

// A name as a window shows it, in UTF-8: printable ASCII stays as it is
// (kind names, and names kept as escape text); every other calculator code
// shows the glyphs of its display name on the line (4 or 5), through the
// line's Unicode map. Names hold token codes, the map is over font codes.
std::string ShownName(const std::string& name, int line);
