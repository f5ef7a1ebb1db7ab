#pragma once
// The settings file: a small INI reader/writer of our own (sections in
// square brackets, key=value lines). Values are kept as plain text, so
// "COM1,38400,2" stays one string.
//
// The file is VX380.INI in $XDG_CONFIG_HOME (default ~/.config); the
// environment variable VX380_INI names another file (tests use it).

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class CProfile {
public:
    // The settings file of the program.
    static std::string DefaultPath();

    CProfile() = default;
    explicit CProfile(std::string path) : m_path(std::move(path)) {}

    // Reads the file (its first megabyte), in time linear in its size. A
    // missing or unreadable file, and anything that is not a regular file
    // (a FIFO, a device: opened without waiting, never read), leaves the
    // profile empty (every read gives its default) and returns false;
    // lines that make no sense are skipped.
    bool Load();
    // Writes the file through the program's save routine (platform/
    // SaveFile.h: a link stays a link, the permissions stay). False when
    // the location cannot be written (nothing else is lost); `error` then
    // receives why (errno or one of FileErrors.h).
    bool Save(int* error = nullptr) const;

    std::string GetString(const std::string& section, const std::string& key,
                          const std::string& defaultValue) const;
    // Reads a decimal number (leading blanks and sign allowed); the default
    // when the key is missing or does not start with a number.
    int GetInt(const std::string& section, const std::string& key, int defaultValue) const;
    // False (nothing stored) when the section, key or value would not stay
    // one line of the file: a line break anywhere, "]" in the section name,
    // "=" in the key or an empty key.
    bool WriteString(const std::string& section, const std::string& key, const std::string& value);
    bool WriteInt(const std::string& section, const std::string& key, int value);
    bool HasKey(const std::string& section, const std::string& key) const;

    const std::string& Path() const { return m_path; }

    // Work done by all profiles so far, for tests that check that loading
    // stays linear and happens once: files read, and names compared.
    static uint64_t FileReads();
    static uint64_t NameComparisons();

private:
    // Names are looked up by their form with A-Z made small, so letter
    // case does not matter; the comparisons are counted.
    struct NameEqual {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    using NameIndex = std::unordered_map<std::string, size_t, std::hash<std::string>, NameEqual>;
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;
        NameIndex index; // folded key -> entry
    };
    const Section* Find(const std::string& section) const;
    const std::string* FindValue(const std::string& section, const std::string& key) const;
    // The section of that name (letter case aside), added when missing.
    Section& SectionNamed(const std::string& section);
    // Sets the key's value, adding the key when missing.
    static void SetEntry(Section& section, const std::string& key, const std::string& value);
    void Parse(const std::string& text);
    std::string m_path = DefaultPath();
    std::vector<Section> m_sections;
    NameIndex m_sectionIndex; // folded name -> section
};
