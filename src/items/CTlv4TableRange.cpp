/*
 * Lists the settings through ShowNamedValues, with headers that have no elements included.
 */
#include "items/CTlv4TableRange.h"

CTelvaObject* CTlv4TableRange::NewInstance() const
{
    return new CTlv4TableRange;
}

void CTlv4TableRange::ShowInEditor(IEditBuffer* edit, int)
{
    ShowNamedValues(edit, "Table Range:", "=", false);
}
