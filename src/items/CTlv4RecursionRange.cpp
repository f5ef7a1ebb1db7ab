/*
 * Lists the settings through ShowNamedValues; false keeps headers without elements in the list.
 */
#include "items/CTlv4RecursionRange.h"

CTelvaObject* CTlv4RecursionRange::NewInstance() const
{
    return new CTlv4RecursionRange;
}

void CTlv4RecursionRange::ShowInEditor(IEditBuffer* edit, int)
{
    ShowNamedValues(edit, "Recursion Range:", "=", false);
}
