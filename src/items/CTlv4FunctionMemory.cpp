/*
 * Lists each header's eight-byte name and its token data, converted to text, in an editor.
 */
#include "items/CTlv4FunctionMemory.h"

#include "calctext/TokenConvert.h"
#include "platform/EditBuffer.h"

void CTlv4FunctionMemory::ShowInEditor(IEditBuffer* edit, int)
{
    if (!edit)
        return;
    edit->InsertAtCaret("Function Memory:\r\n");
    for (int h = 0; h < GetHeaderCount(); ++h) {
        uint32_t size = 0;
        const uint8_t* block = GetDataBlock(GetFirstBlock(h, 0), &size);
        // A missing block is treated as empty data, so its header still gets a line.
        std::string data = block ? std::string(reinterpret_cast<const char*>(block), size) : std::string();
        edit->InsertAtCaret(DisplayName(h, 10, 8) + ":" + TokenBytesToText(data, 4, true) + " \r\n");
    }
}
