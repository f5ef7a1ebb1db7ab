/*
 * Shows variables as "name=value" lines and converts each one's data to and from a single "Value"
 * record line. The data is one element of 9 bytes, or 18 with an imaginary part, and the block's
 * size decides which form a value read back can take.
 */
#include "items/familyc/CTlv5VariableMemory.h"

#include "items/CTextFile.h"
#include "items/familyc/FamilyCRecords.h"

#include <cstring>
#include <new>

using namespace FamilyCRecords;

namespace {
constexpr int kElement = 9;
}

CTelvaObject* CTlv5VariableMemory::NewInstance() const
{
    return new (std::nothrow) CTlv5VariableMemory;
}

void CTlv5VariableMemory::ShowInEditor(IEditBuffer* edit, int)
{
    if (!edit)
        return;
    Show(edit, "Alpha Memory:\r\n");
    for (int h = 0; h < GetHeaderCount(); ++h) {
        uint32_t size = 0;
        const uint8_t* data = GetHeaderData(h, &size);
        if (!data)
            continue;
        CElementTexts texts(data, 1, size);
        Show(edit, NameDisplay(HeaderField(h, kFileName, kNameWidth), kNameWidth) + "=" + texts.DisplayText(0) +
                       "\r\n");
    }
}

void CTlv5VariableMemory::CatalogNormalForm(int header, std::vector<uint8_t>& headerBytes,
                                            std::vector<uint8_t>& block)
{
    CTlv5Mcs::CatalogNormalForm(header, headerBytes, block);
    // Runs after the base class has settled the header; the slot count is bounded by the block's
    // size, so short blocks are not overrun.
    NormaliseZeroElements(block.data(), ElementSlots(block.data(), 1, block.size()));
}

bool CTlv5VariableMemory::WriteRecordLines(CTextFile* writer, int, const uint8_t* data, uint32_t size)
{
    CElementTexts texts(data, 1, size);
    return WriteLine(writer, "Value : 1 " + texts.FileText(0));
}

bool CTlv5VariableMemory::ReadRecordLines(CTextFile* reader, int, std::vector<uint8_t>& block)
{
    return ReadIndexedValues(reader, 1, [&](const uint32_t* index, const uint8_t* real, const uint8_t* imag,
                                            bool complex) {
        // One value, numbered 1; an imaginary part other than zero needs
        // the 18-byte form.
        if (index[0] != 1 || block.size() < kElement)
            return false;
        std::memcpy(block.data(), real, kElement);
        // The imaginary part goes to bytes 9-17. In a 9-byte block a zero one is dropped and any
        // other fails the read; a real value leaves the second half of an 18-byte block zero.
        if (complex && block.size() >= 2 * kElement)
            std::memcpy(block.data() + kElement, imag, kElement);
        else if (complex && !IsZeroElement(imag))
            return false;
        return true;
    });
}
