/*
 * Remembers the old value of each variable before changing it and puts the values back on
 * destruction. The environment belongs to the whole process, so objects that overlap must end in
 * reverse order of creation.
 */
#pragma once
// Environment variables set (or removed) for one test, restored after it.

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CScopedEnvironment {
public:
    // "NAME=value" sets NAME; a bare "NAME" removes it.
    explicit CScopedEnvironment(const std::vector<std::string>& changes)
    {
        for (const std::string& change : changes) {
            const size_t eq = change.find('=');
            // Without '=' the length is npos, and substr returns the whole string.
            const std::string name = change.substr(0, eq);
            const char* old = std::getenv(name.c_str());
            m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            if (eq == std::string::npos)
                ::unsetenv(name.c_str());
            else
                ::setenv(name.c_str(), change.c_str() + eq + 1, 1);
        }
    }
    ~CScopedEnvironment()
    {
        // Backwards, so that a name listed twice ends with its first saved value: "A=1", "A=2"
        // saves none, then "1", and finishes unset.
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }
    CScopedEnvironment(const CScopedEnvironment&) = delete;
    CScopedEnvironment& operator=(const CScopedEnvironment&) = delete;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};
