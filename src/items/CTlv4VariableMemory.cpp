/*
 * Lists variables as name=value lines, leaving out headers without rows and columns.
 */
#include "items/CTlv4VariableMemory.h"

CTelvaObject* CTlv4VariableMemory::NewInstance() const
{
    return new CTlv4VariableMemory;
}

void CTlv4VariableMemory::ShowInEditor(IEditBuffer* edit, int)
{
    ShowNamedValues(edit, "Variable:", "=", true);
}
