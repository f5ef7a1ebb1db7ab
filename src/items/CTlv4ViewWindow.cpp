/*
 * Shows window settings under a title taken from header 0.
 */
#include "items/CTlv4ViewWindow.h"

#include <cstring>

CTelvaObject* CTlv4ViewWindow::NewInstance() const
{
    return new CTlv4ViewWindow;
}

std::string CTlv4ViewWindow::GetDisplayName()
{
    const uint8_t* group = HeaderField(0, 18, 8);
    // Six bytes are compared, so the padding behind the name is ignored.
    if (group && std::memcmp(group, "Y=Data", 6) == 0)
        return "V-Window";
    return EscapeName(0, 18, 8);
}

void CTlv4ViewWindow::ShowInEditor(IEditBuffer* edit, int)
{
    ShowNamedValues(edit, (GetDisplayName() + ":").c_str(), " = ", false);
}
