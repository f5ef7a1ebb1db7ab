/*
 * Shows one list in the editor as a heading and a line per element, and names the item after the
 * group name of its first header.
 */
#include "items/CTlv4List.h"

#include "platform/EditBuffer.h"

CTelvaObject* CTlv4List::NewInstance() const
{
    return new CTlv4List;
}

std::string CTlv4List::GetDisplayName()
{
    std::string name = EscapeName(0, 18, 8);
    return name.empty() ? std::string("List") : name;
}

void CTlv4List::ShowInEditor(IEditBuffer* edit, int header)
{
    if (!edit || !GetHeader(header))
        return;
    int records = GetRecordCount(header);
    edit->InsertAtCaret(DisplayName(header, 10, 8) + " : " + std::to_string(records) + " data\r\n");
    for (int r = 0; r < records; ++r) {
        std::string value;
        int row = 0;
        // A list has a single column, so only the row is asked for.
        if (!DisplayElement(header, r, &value, &row, nullptr))
            return;
        edit->InsertAtCaret("[" + std::to_string(row) + "] = " + value + "\r\n");
    }
}
