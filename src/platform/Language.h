#pragma once
// Which language the program speaks, picked once at start-up by the desktop
// program and the command line alike, before anything is shown:
//   1. the environment variable VX380_LANG,
//   2. the value "Language" in section "Option" of the settings file,
//   3. the locale: the first non-empty of LC_ALL, LC_MESSAGES, LANG.
// A value names a language by its code, as a locale does ("cs", "en",
// "cs_CZ.UTF-8"; "czech" and "english" are taken too): Czech for "cs",
// English for anything else. An empty value, or "auto", leaves the choice
// to the next source; without any, the program speaks English.

#include "platform/StringTable.h"

#include <string>

inline constexpr const char* kLanguageVariable = "VX380_LANG";
inline constexpr const char* kLanguageSection = "Option";
inline constexpr const char* kLanguageKey = "Language";

// The language a value names; false when it names none (empty, "auto").
bool LanguageFromName(const std::string& name, Language& language);

struct LanguageSources {
    std::string variable; // VX380_LANG
    std::string setting;  // "Language" of the settings file
    std::string lcAll, lcMessages, lang;
};
Language ChooseLanguage(const LanguageSources& sources);

// The sources as they are now (the settings file at settingsPath).
LanguageSources CurrentLanguageSources(const std::string& settingsPath);

// Picks the language from the sources above and makes the string table
// speak it; returns it.
Language SelectLanguage(const std::string& settingsPath);

// "cs" or "en".
const char* LanguageCode(Language language);
