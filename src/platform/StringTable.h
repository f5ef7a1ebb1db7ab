#pragma once
// The program's string table (resources/strings.txt, compiled in), in two
// languages: Czech, the reference, and English (resources/strings-en.txt),
// which has every key of the reference with the same printf conversions
// (the build checks both). Numbered strings are the resource numbers of
// messages, prompts and document strings; named strings are user-interface
// texts that have no number of their own (menu items, dialog labels),
// keyed "area.name".

#include <cstdarg>
#include <string>

struct StringTableEntry {
    long id;
    const char* text;
};
struct NamedStringEntry {
    const char* key;
    const char* text;
};

// The reference table (Czech).
extern const StringTableEntry g_numberedStrings[];
extern const unsigned g_numberedStringCount;
extern const NamedStringEntry g_namedStrings[];
extern const unsigned g_namedStringCount;
// The English table.
extern const StringTableEntry g_numberedStringsEnglish[];
extern const unsigned g_numberedStringCountEnglish;
extern const NamedStringEntry g_namedStringsEnglish[];
extern const unsigned g_namedStringCountEnglish;

enum class Language { czech, english };

// The language the lookups below answer in: Czech until start-up picks one
// (platform/Language.h). Set it before any window or message is made.
void SetLanguage(Language language);
Language CurrentLanguage();

// The text of string resource id, or "" when there is none.
const char* LoadString(long id);
// True when the table has string id.
bool HasString(long id);
// The text of a named string, or "" when there is none.
const char* LoadText(const char* key);
// A named string that is a printf format, formatted with the arguments.
std::string FormatText(const char* key, ...);
std::string FormatTextV(const char* key, va_list args);

// The same in a given language.
const char* LoadStringIn(Language language, long id);
const char* LoadTextIn(Language language, const char* key);
