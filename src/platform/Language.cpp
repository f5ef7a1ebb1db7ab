/*
 * Picks the program's language from an environment variable, the settings file and the locale.
 * SelectLanguage gathers the texts with CurrentLanguageSources, lets ChooseLanguage judge them in
 * order and hands the result to SetLanguage. ChooseLanguage works only on the struct it is given
 * and reads no environment itself.
 */
#include "platform/Language.h"

#include "platform/Profile.h"

#include <cctype>
#include <cstdlib>

namespace {

std::string Lower(std::string text)
{
    // tolower is undefined for negative values other than EOF, hence the unsigned char.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

bool LanguageFromName(const std::string& name, Language& language)
{
    // The language part of a locale name: "cs" of "cs_CZ.UTF-8@euro".
    std::string code = Lower(name.substr(0, name.find_first_of("_.@-")));
    size_t start = code.find_first_not_of(" \t");
    if (start == std::string::npos)
        return false;
    code = code.substr(start, code.find_last_not_of(" \t") + 1 - start);
    if (code == "auto")
        return false;
    // An unknown code such as "de" still counts as an answer: it gives English and ends the
    // search.
    language = (code == "cs" || code == "czech") ? Language::czech : Language::english;
    return true;
}

// The first locale that is not empty decides alone: with LC_ALL "en_US" and LANG "cs_CZ" the
// result is English.
Language ChooseLanguage(const LanguageSources& sources)
{
    Language language = Language::english;
    if (LanguageFromName(sources.variable, language) || LanguageFromName(sources.setting, language))
        return language;
    // A locale variable that is set but empty counts as not set.
    for (const std::string* locale : {&sources.lcAll, &sources.lcMessages, &sources.lang})
        if (!locale->empty())
            return LanguageFromName(*locale, language) ? language : Language::english;
    return Language::english;
}

LanguageSources CurrentLanguageSources(const std::string& settingsPath)
{
    LanguageSources sources;
    sources.variable = Variable(kLanguageVariable);
    if (!settingsPath.empty()) {
        CProfile profile(settingsPath);
        profile.Load();
        sources.setting = profile.GetString(kLanguageSection, kLanguageKey, "");
    }
    sources.lcAll = Variable("LC_ALL");
    sources.lcMessages = Variable("LC_MESSAGES");
    sources.lang = Variable("LANG");
    return sources;
}

Language SelectLanguage(const std::string& settingsPath)
{
    Language language = ChooseLanguage(CurrentLanguageSources(settingsPath));
    SetLanguage(language);
    return language;
}

const char* LanguageCode(Language language)
{
    return language == Language::czech ? "cs" : "en";
}
