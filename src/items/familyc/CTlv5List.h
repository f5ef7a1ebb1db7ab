#pragma once
// A list of the SYMBOLA RK line (type number 5, Data Type "LT"). File name
// "<n>LIST<m>": list-file number n, list number m; option name empty for a
// list of the current list file, "FILE0<n>" for one of list file n.
// Data: 0-7 list name, 8-9 element count n (little-endian), 10-13 not
// interpreted, 14.. n elements of 9 bytes, then for a complex list the n
// imaginary parts.

#include "items/familyc/CTlv5Mcs.h"

class CTlv5List : public CTlv5Mcs {
public:
    static constexpr int kListName = 0;
    static constexpr int kCount = 8;
    static constexpr int kElements = 14;

    const char* GetClassName() const override { return "CTlv5List"; }
    CTelvaObject* NewInstance() const override;
    const char* GetDataType() const override { return "LT"; }

    // "File %d" with the list-file number of the option name, else "List".
    std::string GetDisplayName() override;
    // "List %d" with the list number of the file name; empty without one.
    std::string GetEntryName(int entry) override;
    // A list of a list file goes into a new "List File" collection; a list
    // of the current list file is listed as list file 1.
    CTelvaObject* WrapForCatalog() override;
    void ShowInEditor(IEditBuffer* edit, int header) override;
    // Also the list name's end, bytes 10-13 (which no record holds) and
    // the spelling of zeros.
    void CatalogNormalForm(int header, std::vector<uint8_t>& headerBytes, std::vector<uint8_t>& block) override;

    // The element count of a header (data bytes 8-9), 0 without data.
    virtual int GetElementCount(int header);
    // The data block of a header and its element count.
    virtual uint8_t* GetElementData(int header, int* count, uint32_t* size = nullptr);

protected:
    bool WriteRecordLines(CTextFile* writer, int header, const uint8_t* data, uint32_t size) override;
    bool ReadRecordLines(CTextFile* reader, int header, std::vector<uint8_t>& block) override;
};
