// Token bytes and text through the escape and display converters of both
// model lines, each direction on its own and as a round trip.
#include "FuzzSupport.h"
#include "calctext/CTokenDisplayText.h"
#include "calctext/CTokenEscapeText.h"
#include "calctext/ModelLine.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallQuietMessages();
    if (size < 1)
        return 0;
    int line = (data[0] & 1) ? kLineFamilyC : kLineFamilyB;
    SetCurrentModelLine((data[0] & 2) ? ModelLine::Symbola : ModelLine::Rk);
    const uint8_t* p = data + 1;
    size_t n = size - 1;

    {
        CTokenEscapeText t(p, n);
        t.TextToBytes(line);
        t.BytesToText(line);
        t.TextToBytes(line);
    }
    {
        CTokenEscapeText t(p, n);
        t.BytesToText(line);
        t.TextToBytes(line);
    }
    {
        CTokenDisplayText t(p, n);
        t.TextToBytes(line);
        t.BytesToText(line);
    }
    {
        CTokenDisplayText t(p, n);
        t.BytesToText(line);
        t.TextToBytes(line);
    }
    {
        CTokenEscapeText t(p, n);
        t.BytesToText();
        t.TextToBytes();
        CTokenDisplayText d(p, n);
        d.BytesToText();
        d.TextToBytes();
    }
    return 0;
}
