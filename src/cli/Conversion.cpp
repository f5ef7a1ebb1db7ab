// The model conversion, as far as this build has it.
#include "cli/CatalogFiles.h"

#include "cli/CTerminalMessages.h"

bool HaveConversion(std::string* reason)
{
    if (reason)
        *reason = "model conversion is not available in this build";
    return false;
}

CItemList* ConvertItemList(CItemList*, int, int)
{
    std::string reason;
    HaveConversion(&reason);
    PrintReason(reason);
    return nullptr;
}
