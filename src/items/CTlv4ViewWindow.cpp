// filled in by the value/image items work
#include "items/CTlv4ViewWindow.h"

CTelvaObject* CTlv4ViewWindow::NewInstance() const
{
    return new CTlv4ViewWindow;
}
