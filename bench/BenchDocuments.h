#pragma once
// The documents the benchmarks measure, made from deterministic data:
// programs of each line as programs look, lists, matrices, a memory
// backup, and whole catalogs of them written once per process as catalog
// and raw item files into the benchmark data folder of the build tree.

#include "items/CTelvaObject.h"

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Program tokens of the line (4 or 5) as programs have them, about `size`
// bytes, in the form the catalog reads back unchanged.
std::string ProgramTokens(int line, size_t size, unsigned seed);

// Distinct names: a letter and the number in base 36.
std::string EntryName(char first, int number);

// Items made from their header and data; null when refused.
CTelvaObject* ProgramB(const std::string& name, const std::string& tokens);
CTelvaObject* ProgramC(const std::string& name, const std::string& tokens);
// An rk-3100/RKC-5600 list of one real element.
CTelvaObject* ListB(const std::string& name, unsigned seed);
// A rows x columns VAL item of reals (length 8 or 10, type "LT" or "MT")
// with varied values, so the number texts are not all alike.
CTelvaObject* ValuesB(const char* type, const std::string& name, const std::string& group, int rows, int columns,
                      int length, unsigned seed);
// A whole-memory backup of `size` bytes in its 65000-byte parts.
CTelvaObject* BackupB(uint32_t size);

enum Kind {
    kProgramsB,     // `count` programs of the rk-3100/RKC-5600 line, one group
    kProgramsC,     // the same of the SYMBOLA RK line
    kListsB,        // `count` one-element lists, one group
    kLongListB,     // one list of `count` elements
    kMixedB,        // `count` entries: 3/5 small programs, 2/5 lists
};

// The document; programs have `programBytes` of tokens each.
ListPtr MakeDocument(Kind kind, int count, size_t programBytes);

struct Files {
    std::string catalog;
    std::string raw;
    uint64_t catalogBytes = 0;
    uint64_t rawBytes = 0;
    int headers = 0;
};

// The document written as catalog and raw item file, once per process;
// null when it could not be made.
const Files* DocumentFiles(Kind kind, int count, size_t programBytes);

// Every document written so far.
std::vector<const Files*> WrittenDocuments();

// A 10 MB catalog of 20 KB programs: 224 of them.
constexpr int kProgramCount = 224;
constexpr size_t kProgramBytes = 20 * 1024;
