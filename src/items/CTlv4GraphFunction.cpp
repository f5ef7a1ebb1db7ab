/*
 * Lists graph functions by giving ShowFunctions the title to print.
 */
#include "items/CTlv4GraphFunction.h"

void CTlv4GraphFunction::ShowInEditor(IEditBuffer* edit, int)
{
    ShowFunctions(edit, "Graph Function:");
}
