#pragma once
// A matrix of the SYMBOLA RK line (type number 6, Data Type "MT"); file
// name "MAT_" and the matrix letter.
// Data: 0-7 name, 8-9 rows, 10-11 columns (little-endian), 12-15 not
// interpreted, 16.. rows x columns elements row by row, then for a complex
// matrix the imaginary parts in the same order.

#include "items/familyc/CTlv5Mcs.h"

class CTlv5Matrix : public CTlv5Mcs {
public:
    static constexpr int kName = 0;
    static constexpr int kRows = 8;
    static constexpr int kColumns = 10;
    static constexpr int kElements = 16;

    const char* GetClassName() const override { return "CTlv5Matrix"; }
    CTelvaObject* NewInstance() const override;
    const char* GetDataType() const override { return "MT"; }

    std::string GetDisplayName() override { return "Matrix"; }
    void ShowInEditor(IEditBuffer* edit, int header) override;
    // Also the name's end, bytes 12-15 (which no record holds) and the
    // spelling of zeros.
    void CatalogNormalForm(int header, std::vector<uint8_t>& headerBytes, std::vector<uint8_t>& block) override;

    // Element count (rows x columns) of a header with its rows and columns.
    virtual int GetElementCount(int header, int* rows, int* columns);
    // The data block of a header with its rows and columns.
    virtual uint8_t* GetElementData(int header, int* rows, int* columns, uint32_t* size = nullptr);

protected:
    bool WriteRecordLines(CTextFile* writer, int header, const uint8_t* data, uint32_t size) override;
    bool ReadRecordLines(CTextFile* reader, int header, std::vector<uint8_t>& block) override;

    // Rows and columns of a data block (0 when it is too short).
    static void Dimensions(const uint8_t* data, uint32_t size, int& rows, int& columns);
};
