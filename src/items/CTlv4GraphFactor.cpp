/*
 * Creates graph factor items and lists them through the inherited ShowNamedValues.
 */
#include "items/CTlv4GraphFactor.h"

CTelvaObject* CTlv4GraphFactor::NewInstance() const
{
    return new CTlv4GraphFactor;
}

void CTlv4GraphFactor::ShowInEditor(IEditBuffer* edit, int)
{
    ShowNamedValues(edit, "Graph Factor:", "=", false);
}
