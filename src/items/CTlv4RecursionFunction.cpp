/*
 * Shows the whole item through ShowFunctions under a title line.
 */
#include "items/CTlv4RecursionFunction.h"

void CTlv4RecursionFunction::ShowInEditor(IEditBuffer* edit, int)
{
    ShowFunctions(edit, "Recursion Function:");
}
