// Stand-ins for family A file reading until its code exists.
//
// A weak definition only gives way to a strong one that the linker pulls in
// anyway: from a static library it takes an archive member only for a symbol
// still undefined, and a weak definition counts as defined. So whoever adds
// the real IsFamilyACode/ReadFamilyARaw removes these two (the family C
// stand-ins went the same way once that code arrived).
#include "items/FamilyDispatch.h"

#include "platform/Messages.h"

namespace {

constexpr long kNotSupported = 6950;

} // namespace

__attribute__((weak)) bool IsFamilyACode(const uint8_t*)
{
    return false;
}

__attribute__((weak)) CItemList* ReadFamilyARaw(CRawItemFile*, const uint8_t*, uint16_t)
{
    ShowError(kNotSupported, "rk-3100");
    return nullptr;
}
