// Stand-ins for the model lines that are not linked into this build; the
// real definitions replace these.
#include "items/FamilyDispatch.h"

#include "platform/Messages.h"

#include <cstring>

namespace {

constexpr long kNotSupported = 6950;

const char* const kFamilyCTags[] = {"MDL1", "MCS1", "BKU1", "ADD1", "BKU2", "ADD2", "SET1", "END1"};

} // namespace

__attribute__((weak)) bool IsFamilyCPacketTag(const uint8_t* tag, int length)
{
    if (!tag || length < 1 || length > 4)
        return false;
    for (const char* t : kFamilyCTags)
        if (std::memcmp(tag, t, static_cast<size_t>(length)) == 0)
            return true;
    return false;
}

__attribute__((weak)) CItemList* ReadFamilyCCatalog(CTextFile*)
{
    ShowError(kNotSupported, "SYMBOLA RK");
    return nullptr;
}

__attribute__((weak)) bool WriteFamilyCCatalog(CTextFile*, CItemList*)
{
    ShowError(kNotSupported, "SYMBOLA RK");
    return false;
}

__attribute__((weak)) CItemList* ReadFamilyCRaw(CRawItemFile*, const uint8_t*, uint16_t)
{
    ShowError(kNotSupported, "SYMBOLA RK");
    return nullptr;
}

__attribute__((weak)) bool WriteFamilyCRaw(CRawItemFile*, CItemList*)
{
    ShowError(kNotSupported, "SYMBOLA RK");
    return false;
}

__attribute__((weak)) bool IsFamilyACode(const uint8_t*)
{
    return false;
}

__attribute__((weak)) CItemList* ReadFamilyARaw(CRawItemFile*, const uint8_t*, uint16_t)
{
    ShowError(kNotSupported, "rk-3100");
    return nullptr;
}
