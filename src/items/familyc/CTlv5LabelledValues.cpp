/*
 * Turns a block of 9-byte values into labelled lines and back. A concrete class supplies a label
 * table and a title, and the base class walks labels and elements side by side for the editor view
 * and the record. Reading never looks at the label table: values go into the block in line order,
 * so the order of a table has to match the order of the elements.
 */
#include "items/familyc/CTlv5LabelledValues.h"

#include "items/CTextFile.h"
#include "items/familyc/CTlv5Collection.h"
#include "items/familyc/FamilyCRecords.h"

#include <cstring>
#include <new>

using namespace FamilyCRecords;

namespace {

constexpr int kElement = 9;

const char* const kViewWindowLabels[] = {"Xmin ",      "Xmax ",      "Xscale ",    "Xdot ",
                                         "Ymin ",      "Ymax ",      "Yscale ",    "Tthetamin ",
                                         "Tthetamax ", "Tthetaptch ", "XdotDual "};
const char* const kGraphFactorLabels[] = {"Xfact ", "Yfact "};
const char* const kTableRangeLabels[] = {"T-Start ", "T-End ", "T-Pitch "};
const char* const kRecursionRangeLabels[] = {"Start ", "End ", "a0 ", "b0 ", "c0 ", "a1 ", "b1 ",
                                             "c1 ",    "a2 ",  "b2 ", "c2 ", "anStart ", "bnStart ", "cnStart "};

// The array reference lets the compiler deduce the count, so adding a label to a table changes the
// count along with it.
template <size_t N>
const char* const* LabelsOf(const char* const (&labels)[N], int& count)
{
    count = static_cast<int>(N);
    return labels;
}

} // namespace

void CTlv5LabelledValues::ShowInEditor(IEditBuffer* edit, int header)
{
    uint32_t size = 0;
    const uint8_t* data = GetHeaderData(header, &size);
    if (!edit || !data)
        return;
    int count = 0;
    const char* const* labels = Labels(count);
    Show(edit, ViewTitle(header) + "\r\n");
    CElementTexts texts(data, count, size);
    // Only whole elements are shown. A block of 20 bytes gives two lines however many labels there
    // are, because a third element would need (2 + 1) * 9 = 27 bytes.
    for (int i = 0; i < count && static_cast<size_t>(i + 1) * kElement <= size; ++i)
        Show(edit, labels[i] + texts.DisplayText(i) + "\r\n");
}

void CTlv5LabelledValues::CatalogNormalForm(int header, std::vector<uint8_t>& headerBytes,
                                            std::vector<uint8_t>& block)
{
    CTlv5Mcs::CatalogNormalForm(header, headerBytes, block);
    int count = 0;
    Labels(count);
    // The label count is capped at the whole elements present, so a short block is normalised only
    // as far as it reaches.
    size_t fits = block.size() / kElement;
    NormaliseZeroElements(block.data(), static_cast<size_t>(count) < fits ? static_cast<size_t>(count) : fits);
}

bool CTlv5LabelledValues::WriteRecordLines(CTextFile* writer, int, const uint8_t* data, uint32_t size)
{
    int count = 0;
    const char* const* labels = Labels(count);
    CElementTexts texts(data, count, size);
    for (int i = 0; i < count && static_cast<size_t>(i + 1) * kElement <= size; ++i) {
        if (!WriteLine(writer, labels[i] + texts.FileText(i)))
            return false;
    }
    return true;
}

bool CTlv5LabelledValues::ReadRecordLines(CTextFile* reader, int, std::vector<uint8_t>& block)
{
    std::string line;
    uint8_t real[kElement], imag[kElement];
    size_t at = 0;
    for (;;) {
        // The text has to close with its end line; running out of lines before that fails the
        // read.
        if (!NextLine(reader, line))
            return false;
        // Fewer values than the block holds are accepted, and the remaining elements keep the
        // zeros that ReadDataRecord filled in.
        if (IsEndLine(line))
            return true;
        if (IsBlank(line))
            continue;
        // More values than the block holds are refused.
        if (at + kElement > block.size())
            return false;
        std::string value;
        if (!ValueEscapeText(LabelledValue(line), value))
            return false;
        ParseElement(value, real, imag);
        // Only the real part is stored, at offsets 0, 9, 18 and so on; imag is there because
        // ParseElement fills both parts.
        std::memcpy(block.data() + at, real, kElement);
        at += kElement;
    }
}

// ---------------------------------------------------------------------------

CTelvaObject* CTlv5ViewWindow::NewInstance() const
{
    return new (std::nothrow) CTlv5ViewWindow;
}

CTelvaObject* CTlv5ViewWindow::WrapForCatalog()
{
    if (OptionNameBeginsWith(0, "Y=Data"))
        return WrapInto(new (std::nothrow) CTlv5DrawData);
    return this;
}

const char* const* CTlv5ViewWindow::Labels(int& count) const
{
    return LabelsOf(kViewWindowLabels, count);
}

std::string CTlv5ViewWindow::ViewTitle(int header)
{
    return GetEntryName(header) + ":";
}

CTelvaObject* CTlv5GraphFactor::NewInstance() const
{
    return new (std::nothrow) CTlv5GraphFactor;
}

CTelvaObject* CTlv5GraphFactor::WrapForCatalog()
{
    // If the allocation fails, WrapInto receives null and hands back this item unwrapped.
    return WrapInto(new (std::nothrow) CTlv5DrawData);
}

const char* const* CTlv5GraphFactor::Labels(int& count) const
{
    return LabelsOf(kGraphFactorLabels, count);
}

CTelvaObject* CTlv5TableRange::NewInstance() const
{
    return new (std::nothrow) CTlv5TableRange;
}

CTelvaObject* CTlv5TableRange::WrapForCatalog()
{
    return WrapInto(new (std::nothrow) CTlv5DrawData);
}

const char* const* CTlv5TableRange::Labels(int& count) const
{
    return LabelsOf(kTableRangeLabels, count);
}

CTelvaObject* CTlv5RecursionRange::NewInstance() const
{
    return new (std::nothrow) CTlv5RecursionRange;
}

CTelvaObject* CTlv5RecursionRange::WrapForCatalog()
{
    return WrapInto(new (std::nothrow) CTlv5DrawData);
}

const char* const* CTlv5RecursionRange::Labels(int& count) const
{
    return LabelsOf(kRecursionRangeLabels, count);
}
