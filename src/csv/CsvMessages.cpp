/*
 * Puts the CSV error text together from string table formats, adding the column and file parts
 * only when given, and delivers it as one message.
 */
#include "csv/CsvMessages.h"

#include "platform/FileErrors.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"

#include <cstdio>
#include <string>

namespace {

std::string FormatNumber(const char* format, int value)
{
    char buffer[256];
    int n = std::snprintf(buffer, sizeof buffer, format, value);
    // If formatting fails, the raw format is shown; text beyond 255 bytes is cut.
    return n < 0 ? std::string(format) : std::string(buffer);
}

} // namespace

void ShowCsvError(int row, int column, const std::string& file)
{
    std::string text = FormatNumber(LoadText("csv.error.row"), row);
    if (column > 0)
        text += FormatNumber(LoadText("csv.error.column"), column);
    if (!file.empty())
        text += "\n" + FileMessageDetail(file, 0);
    DeliverMessage(MessageKind::Error, kMsgCsvError, text, MB_OK);
}
