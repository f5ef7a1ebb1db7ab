#pragma once
// A pseudo-terminal pair for link tests: the program under test opens the
// slave by its path, the test plays the far end on the master descriptor.
// Both ends start raw (no echo, no translation), so every byte passes.

#include <cstddef>
#include <string>

// Opens a pseudo-terminal pair, both ends raw (no echo, no translation, a
// read waits for one byte) and closed on exec. False (and -1 for both)
// when the system gives none.
bool OpenRawPty(int& master, int& slave, std::string& slavePath);

class CPtyPair {
public:
    CPtyPair();
    ~CPtyPair();
    CPtyPair(const CPtyPair&) = delete;
    CPtyPair& operator=(const CPtyPair&) = delete;

    bool Ok() const { return m_master >= 0; }
    // The device path to give the port ("/dev/pts/N").
    const std::string& SlavePath() const { return m_slavePath; }
    // The test's end: raw and blocking.
    int MasterFd() const { return m_master; }

    // The pair keeps a slave descriptor of its own so the terminal stays
    // alive between the port's close and a reopen; this lets it go.
    void CloseSlave();
    // The device goes away under the port (like an unplugged adapter).
    void CloseMaster();

    // Writes every byte to the master end.
    bool Write(const std::string& bytes);
    // Reads until `count` bytes came or `timeoutMs` passed without any byte.
    std::string Read(size_t count, int timeoutMs = 5000);
    // Whatever waits at the master end now.
    std::string ReadAvailable();

private:
    int m_master = -1;
    int m_slave = -1;
    std::string m_slavePath;
};
