#include "items/CItemFileBase.h"

#include "items/SaveFile.h"
#include "platform/Messages.h"
#include "platform/MessageIds.h"

CItemFileBase::~CItemFileBase()
{
    if (!m_tempName.empty())
        AbandonSave();
    else
        CloseFile();
}

bool CItemFileBase::OpenFile(const std::string& fileName, bool forRead)
{
    CloseFile();
    m_fileName = fileName;
    m_file = std::fopen(fileName.c_str(), forRead ? "rb" : "w+b");
    if (!m_file) {
        ShowError(kMsgCannotOpen, fileName.c_str());
        return false;
    }
    return true;
}

bool CItemFileBase::CreateFileForSave(const std::string& fileName)
{
    CloseFile();
    m_fileName = fileName;
    m_file = CreateTempBeside(fileName, m_tempName);
    if (!m_file) {
        m_tempName.clear();
        ShowError(kMsgCannotOpen, fileName.c_str());
        return false;
    }
    return true;
}

bool CItemFileBase::CommitSave()
{
    FILE* file = m_file;
    m_file = nullptr;
    bool ok = ReplaceWithTemp(file, m_tempName, m_fileName);
    m_tempName.clear();
    if (!ok)
        ShowError(kMsgCannotSave, m_fileName.c_str());
    return ok;
}

void CItemFileBase::AbandonSave()
{
    DiscardTemp(m_file, m_tempName);
    m_file = nullptr;
    m_tempName.clear();
}

void CItemFileBase::CloseFile()
{
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
}

bool CItemFileBase::ReadFailed()
{
    ShowError(kMsgCannotLoad, m_fileName.c_str());
    return false;
}

bool CItemFileBase::Write(const void* buffer, uint32_t n)
{
    if (!m_file || (n > 0 && std::fwrite(buffer, 1, n, m_file) != n)) {
        ShowError(kMsgCannotSave, m_fileName.c_str());
        return false;
    }
    return true;
}
