/*
 * Writes one matrix into the editor as a size line and then a line per element, labelled with the
 * row and column kept in the element's own block.
 */
#include "items/CTlv4Matrix.h"

#include "platform/EditBuffer.h"

CTelvaObject* CTlv4Matrix::NewInstance() const
{
    return new CTlv4Matrix;
}

void CTlv4Matrix::ShowInEditor(IEditBuffer* edit, int header)
{
    if (!edit || !GetHeader(header))
        return;
    int rows = 0, columns = 0;
    GetDimensions(header, &rows, &columns);
    edit->InsertAtCaret(DisplayName(header, 10, 8) + " : " + std::to_string(rows) + " rows, " +
                        std::to_string(columns) + " columns\r\n");
    int records = GetRecordCount(header);
    for (int r = 0; r < records; ++r) {
        std::string value;
        int row = 0, column = 0;
        // The first missing block ends the listing; the lines already inserted stay.
        if (!DisplayElement(header, r, &value, &row, &column))
            return;
        edit->InsertAtCaret("[" + std::to_string(row) + "," + std::to_string(column) + "] = " + value + "\r\n");
    }
}
