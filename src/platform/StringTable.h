#pragma once
// The program's one string table (resources/strings.txt, compiled in).
// Numbered strings are the resource numbers of messages, prompts and
// document strings; named strings are user-interface texts that have no
// number of their own (menu items, dialog labels), keyed "area.name".

struct StringTableEntry {
    long id;
    const char* text;
};
struct NamedStringEntry {
    const char* key;
    const char* text;
};

extern const StringTableEntry g_numberedStrings[];
extern const unsigned g_numberedStringCount;
extern const NamedStringEntry g_namedStrings[];
extern const unsigned g_namedStringCount;

// The text of string resource id, or "" when there is none.
const char* LoadString(long id);
// True when the table has string id.
bool HasString(long id);
// The text of a named string, or "" when there is none.
const char* LoadText(const char* key);
