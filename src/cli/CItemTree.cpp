/*
 * Flattens a catalog's item list into m_lines, where a parent stands directly before everything
 * below it and is referred to by index. The constructor fills the vector once through the
 * recursive AddItem, and the other methods only read it. The indices that Find and Leaves return
 * are what IsBelow and CopySelection take. The lines hold plain pointers to the source items, so
 * those items have to outlive the tree.
 */
#include "cli/CItemTree.h"

#include "calctext/CalcCharset.h"

#include <algorithm>

namespace {

// Top-level items the view never unfolds.
bool IsClosedKind(const std::string& name)
{
    return name == "DynaMem" || name == "Backup" || name == "Algebra";
}

bool HasLinesBelow(CTelvaObject* item)
{
    return item->GetChildCount() > 0 || item->GetEntryCount() > 0;
}

bool IsNumberPath(const std::string& wanted)
{
    // Refusing a dot at the front keeps wanted[i - 1] in the loop from being read at i = 0. "2.1"
    // passes, while ".2", "2." and "2..1" do not.
    if (wanted.empty() || wanted.front() == '.' || wanted.back() == '.')
        return false;
    for (size_t i = 0; i < wanted.size(); ++i) {
        char c = wanted[i];
        if (c == '.' ? wanted[i - 1] == '.' : (c < '0' || c > '9'))
            return false;
    }
    return true;
}

} // namespace

CItemTree::CItemTree(CItemList* list, int family) : m_family(family)
{
    if (!list)
        return;
    int number = 0;
    // Null items take no number, so the paths stay consecutive.
    for (CTelvaObject* item : *list)
        if (item)
            AddItem(item, 0, std::to_string(++number), std::string::npos, true);
}

void CItemTree::AddItem(CTelvaObject* item, int depth, const std::string& path, size_t parent, bool top)
{
    std::string name = item->GetDisplayName();
    bool open = HasLinesBelow(item) && !(top && IsClosedKind(name));
    // The parent is kept as an index because push_back in the recursion may move the vector's
    // storage.
    size_t self = m_lines.size();
    m_lines.push_back(Line {path, item, -1, depth, open ? '-' : ' ', name, parent});
    if (!open)
        return;
    // Children win over entries: an item that has both lists only its children.
    if (item->GetChildCount() > 0) {
        int number = 0;
        for (CTelvaObject* child : *item->GetChildren()) {
            if (!child || child->GetDisplayName().find("Special") != std::string::npos)
                continue;
            AddItem(child, depth + 1, path + "." + std::to_string(++number), self, false);
        }
        return;
    }
    int entries = item->GetEntryCount();
    for (int e = 0; e < entries; ++e)
        m_lines.push_back(Line {path + "." + std::to_string(e + 1), item, e, depth + 1, ' ', item->GetEntryName(e), self});
}

std::string CItemTree::UnicodeName(const Line& line) const
{
    return CalcToUnicode(line.name, m_family);
}

std::string CItemTree::Text(const Line& line) const
{
    return " " + std::string(static_cast<size_t>(line.depth) * 2, ' ') + line.marker + " " + UnicodeName(line);
}

std::vector<size_t> CItemTree::Find(const std::string& wanted) const
{
    std::vector<size_t> found;
    // A number path without a line falls through to the names, so an item named "12" can still be
    // found.
    if (IsNumberPath(wanted)) {
        for (size_t i = 0; i < m_lines.size(); ++i)
            if (m_lines[i].path == wanted)
                return {i};
    }
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (UnicodeName(m_lines[i]) == wanted || m_lines[i].name == wanted)
            found.push_back(i);
    return found;
}

bool CItemTree::IsBelow(size_t index, size_t ancestor) const
{
    for (size_t p = m_lines[index].parent; p != std::string::npos; p = m_lines[p].parent)
        if (p == ancestor)
            return true;
    return false;
}

std::vector<size_t> CItemTree::Leaves(size_t index) const
{
    std::vector<size_t> leaves;
    for (size_t i = index; i < m_lines.size(); ++i) {
        // Everything below a line follows it without a gap, so the first line outside ends the
        // search.
        if (i != index && !IsBelow(i, index))
            break;
        if (m_lines[i].marker == ' ')
            leaves.push_back(i);
    }
    return leaves;
}

CItemList* CItemTree::CopySelection(const std::vector<size_t>& chosen) const
{
    std::vector<size_t> lines(chosen);
    // std::unique drops only adjacent duplicates, hence the sort, which also puts the copies in
    // tree order instead of the order chosen.
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    auto* copies = new CItemList;
    for (size_t index : lines) {
        bool covered = false;
        for (size_t other : lines)
            if (other != index && IsBelow(index, other))
                covered = true;
        if (covered)
            continue;
        const Line& line = m_lines[index];
        CTelvaObject* copy = nullptr;
        // An entry line duplicates just that entry, its index passed as an array of one.
        if (line.entry >= 0) {
            int16_t header = static_cast<int16_t>(line.entry);
            copy = line.item->Duplicate(&header, 1);
        } else {
            copy = line.item->Duplicate();
        }
        // From here on, a failure frees the list built so far and the object not yet handed over,
        // so the result is complete or null.
        if (!copy) {
            DestroyList(copies);
            return nullptr;
        }
        CTelvaObject* wrapped = copy->WrapForCatalog();
        if (!wrapped) {
            delete copy;
            DestroyList(copies);
            return nullptr;
        }
        if (!AddOrMerge(copies, wrapped, true)) {
            delete wrapped;
            DestroyList(copies);
            return nullptr;
        }
    }
    return copies;
}
