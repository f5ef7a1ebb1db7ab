/*
 * Shows an item tree as one flat vector of lines in display order, each with its depth, its
 * parent's index and a marker: '+' can be unfolded, '-' is unfolded, a blank is a leaf.
 * InsertBelow and Fold splice lines in and out and correct the parent indices behind the splice,
 * because IsBelow and Records climb by them. m_unfolded remembers the open items by pointer, which
 * lets Rebuild restore them after a change. The selection lives in the lines, and Records turns
 * line numbers into item and entry pairs.
 */
#include "catalog/CCatalogOutline.h"

#include "calctext/CalcCharset.h"
#include "calctext/TokenConvert.h"

#include <algorithm>

namespace {

// Top-level items the view never unfolds.
bool IsClosedKind(const std::string& name)
{
    return name == "DynaMem" || name == "Backup" || name == "Algebra";
}

bool IsHidden(CTelvaObject* child)
{
    return !child || child->GetDisplayName().find("Special") != std::string::npos;
}

} // namespace

CCatalogOutline::CCatalogOutline(CItemList* list)
{
    SetList(list);
}

void CCatalogOutline::SetList(CItemList* list)
{
    m_list = list;
    m_unfolded.clear();
    m_topLine = 0;
    // Cleared before Rebuild, which would otherwise carry the old list's selected line over to the
    // new one.
    m_lines.clear();
    Rebuild();
}

char CCatalogOutline::MarkerOf(CTelvaObject* item, bool top)
{
    if (top && IsClosedKind(item->GetDisplayName()))
        return ' ';
    // Hidden children count too, so a group can show '+' and yet unfold to no lines.
    return item->GetChildCount() > 0 || item->GetEntryCount() > 0 ? '+' : ' ';
}

std::string CCatalogOutline::Text(size_t index) const
{
    const Line& line = m_lines[index];
    return " " + std::string(static_cast<size_t>(line.depth) * 2, ' ') + line.marker + " " + line.name;
}

std::string CCatalogOutline::ShownText(size_t index, int line) const
{
    const std::string text = Text(index);
    const std::string& name = m_lines[index].name;
    // Text ends with the raw name, so cutting off its length leaves indent and marker, which are
    // not converted.
    return text.substr(0, text.size() - name.size()) + ShownName(name, line);
}

std::string ShownName(const std::string& name, int line)
{
    std::string shown;
    for (size_t i = 0; i < name.size(); ++i) {
        const auto code = static_cast<unsigned char>(name[i]);
        if (code >= 0x20 && code <= 0x7E) {
            shown += static_cast<char>(code);
            continue;
        }
        std::string token(1, static_cast<char>(code));
        // These three bytes take the following byte along as one token, and ++i skips it. At the
        // very end of a name they are converted alone.
        if ((code == 0x7F || code == 0xF7 || code == 0xF9) && i + 1 < name.size())
            token += name[++i];
        shown += CalcToUnicode(TokenBytesToText(token, line, true), line);
    }
    return shown;
}

void CCatalogOutline::InsertBelow(size_t index)
{
    m_lines[index].marker = '-';
    CTelvaObject* item = m_lines[index].item;
    const int depth = m_lines[index].depth + 1;
    const std::string path = m_lines[index].path;
    std::vector<Line> below;
    // Entries are listed only for an item without children. Path numbers count shown children: if
    // the second of three is hidden, those below "2" are "2.1" and "2.2".
    if (item->GetChildCount() > 0) {
        int number = 0;
        for (CTelvaObject* child : *item->GetChildren()) {
            if (IsHidden(child))
                continue;
            below.push_back(Line {child, -1, depth, MarkerOf(child, false), child->GetDisplayName(), index,
                                  path + "." + std::to_string(++number), false});
        }
    } else {
        int entries = item->GetEntryCount();
        for (int e = 0; e < entries; ++e)
            below.push_back(Line {item, e, depth, ' ', item->GetEntryName(e), index,
                                  path + "." + std::to_string(e + 1), false});
    }
    // Lines after the insertion point move down: their parent indices too.
    for (size_t i = index + 1; i < m_lines.size(); ++i)
        if (m_lines[i].parent != std::string::npos && m_lines[i].parent > index)
            m_lines[i].parent += below.size();
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(index + 1), below.begin(), below.end());
    // Unfolded children open again, last first so the indices above stay.
    for (size_t k = below.size(); k-- > 0;) {
        size_t at = index + 1 + k;
        if (m_lines[at].marker == '+' && m_unfolded.count(m_lines[at].item))
            InsertBelow(at);
    }
}

bool CCatalogOutline::Unfold(size_t index)
{
    if (index >= m_lines.size() || m_lines[index].marker != '+')
        return false;
    m_unfolded.insert(m_lines[index].item);
    InsertBelow(index);
    return true;
}

bool CCatalogOutline::Fold(size_t index)
{
    if (index >= m_lines.size() || m_lines[index].marker != '-')
        return false;
    // Only this item is forgotten. Open items below it stay in m_unfolded and open again with it.
    m_unfolded.erase(m_lines[index].item);
    m_lines[index].marker = '+';
    size_t end = index + 1;
    // The descendants are the run of deeper lines right after this one: folding the first of
    // depths 0, 1, 2, 1, 0 removes three.
    while (end < m_lines.size() && m_lines[end].depth > m_lines[index].depth)
        ++end;
    size_t removed = end - index - 1;
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(index + 1),
                  m_lines.begin() + static_cast<std::ptrdiff_t>(end));
    for (size_t i = index + 1; i < m_lines.size(); ++i)
        if (m_lines[i].parent != std::string::npos && m_lines[i].parent > index)
            m_lines[i].parent -= removed;
    return true;
}

void CCatalogOutline::UnfoldAll()
{
    // The size is read again each round and new lines land right after i, so nested items are
    // reached too.
    for (size_t i = 0; i < m_lines.size(); ++i)
        Unfold(i);
}

std::vector<CCatalogOutline::Line> CCatalogOutline::Open()
{
    std::vector<Line> leaves;
    std::vector<size_t> selected = SelectedLines();
    // Copied before any toggling, which shifts the line numbers.
    for (size_t index : selected)
        if (m_lines[index].marker == ' ')
            leaves.push_back(m_lines[index]);
    // Last first, because folding and unfolding move only the lines further down. Unfold refuses
    // '-' and Fold refuses a blank, so each selected line toggles at most once.
    for (size_t k = selected.size(); k-- > 0;) {
        size_t index = selected[k];
        if (!Unfold(index))
            Fold(index);
    }
    return leaves;
}

void CCatalogOutline::Rebuild(const CCatalogChange* change)
{
    if (change) {
        // Pointers of freed items must leave the set, or a new item at a reused address would come
        // up unfolded. They serve only as keys here.
        if (change->ItemsRenewed())
            m_unfolded.clear();
        for (const CTelvaObject* item : change->gone)
            m_unfolded.erase(item);
    }
    std::vector<size_t> selected = SelectedLines();
    size_t keep = selected.empty() ? 0 : selected.front();
    m_lines.clear();
    if (m_list) {
        int number = 0;
        for (CTelvaObject* item : *m_list) {
            if (!item)
                continue;
            m_lines.push_back(Line {item, -1, 0, MarkerOf(item, true), item->GetDisplayName(), std::string::npos,
                                    std::to_string(++number), false});
        }
        for (size_t i = m_lines.size(); i-- > 0;)
            if (m_lines[i].marker == '+' && m_unfolded.count(m_lines[i].item))
                InsertBelow(i);
    }
    if (!m_lines.empty())
        m_lines[std::min(keep, m_lines.size() - 1)].selected = true;
    if (m_topLine >= m_lines.size())
        m_topLine = m_lines.empty() ? 0 : m_lines.size() - 1;
}

void CCatalogOutline::Select(size_t index, bool selected)
{
    if (index < m_lines.size())
        m_lines[index].selected = selected;
}

void CCatalogOutline::SelectOnly(size_t index)
{
    ClearSelection();
    Select(index);
}

void CCatalogOutline::ClearSelection()
{
    for (Line& line : m_lines)
        line.selected = false;
}

void CCatalogOutline::SelectAll()
{
    // When every line is selected already, this clears the selection instead.
    bool all = std::all_of(m_lines.begin(), m_lines.end(), [](const Line& line) { return line.selected; });
    for (Line& line : m_lines)
        line.selected = !all;
}

std::vector<size_t> CCatalogOutline::SelectedLines() const
{
    std::vector<size_t> selected;
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].selected)
            selected.push_back(i);
    return selected;
}

bool CCatalogOutline::IsBelow(size_t index, size_t ancestor) const
{
    for (size_t p = m_lines[index].parent; p != std::string::npos; p = m_lines[p].parent)
        if (p == ancestor)
            return true;
    return false;
}

std::vector<CSelectionRecord> CCatalogOutline::Records(std::vector<size_t> lines) const
{
    // The order matters: the pop below finds numbers out of range only at the end, and
    // binary_search needs sorted input. Delete also relies on records in line order.
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    while (!lines.empty() && lines.back() >= m_lines.size())
        lines.pop_back();
    std::vector<CSelectionRecord> records;
    for (size_t index : lines) {
        bool covered = false;
        // A line with a listed ancestor is dropped, since the ancestor's record already takes in
        // its contents.
        for (size_t p = m_lines[index].parent; p != std::string::npos && !covered; p = m_lines[p].parent)
            covered = std::binary_search(lines.begin(), lines.end(), p);
        if (!covered)
            records.push_back(CSelectionRecord {m_lines[index].item, m_lines[index].entry});
    }
    return records;
}

CItemList* CCatalogOutline::Copy() const
{
    return CopySelection(SelectionRecords());
}

std::vector<size_t> CCatalogOutline::Leaves(size_t index) const
{
    std::vector<size_t> leaves;
    for (size_t i = index; i < m_lines.size(); ++i) {
        // The first line that is not deeper ends the subtree. A leaf gives itself; a folded line
        // gives nothing.
        if (i != index && m_lines[i].depth <= m_lines[index].depth)
            break;
        if (m_lines[i].marker == ' ')
            leaves.push_back(i);
    }
    return leaves;
}

size_t CCatalogOutline::FindPath(const std::string& path) const
{
    // Only lines present now are searched, so a path below a folded line gives npos.
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].path == path)
            return i;
    return std::string::npos;
}
