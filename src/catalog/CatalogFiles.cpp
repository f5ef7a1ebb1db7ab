/*
 * Picks the catalog or raw reader or writer by a path's extension, and maps model line names to
 * the codes 4 and 5 and back. Reading and writing both go through CheckItemFileKind first, so a
 * path with an unknown extension has shown its message before a reader or writer is called. The
 * line of a list that was read is judged from its first item alone.
 */
#include "catalog/CatalogFiles.h"

#include "catalog/ItemFiles.h"
#include "platform/FileErrors.h"
#include "platform/Messages.h"
#include "platform/SaveFile.h"
#include "platform/StringTable.h"
#include "platform/MessageIds.h"

#include <strings.h>

EItemFileKind GetItemFileKind(const std::string& path)
{
    size_t dot = path.rfind('.');
    size_t slash = path.rfind('/');
    // A dot in a directory name is no extension: in "/a.d/list" the dot at 2 lies before the slash
    // at 4, so the result is None.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return EItemFileKind::None;
    const char* extension = path.c_str() + dot;
    if (strcasecmp(extension, LoadString(kStrRawExtension)) == 0)
        return EItemFileKind::Raw;
    if (strcasecmp(extension, LoadString(kStrCatalogExtension)) == 0)
        return EItemFileKind::Catalog;
    return EItemFileKind::None;
}

EItemFileKind CheckItemFileKind(const std::string& path)
{
    EItemFileKind kind = GetItemFileKind(path);
    if (kind == EItemFileKind::None)
        ShowError(kMsgBadExtension, path.c_str());
    return kind;
}

int ListFamily(const CItemList* list, int fallback)
{
    // A null or empty list, a null first item and a family other than 4 or 5 all end at the
    // fallback.
    if (list && !list->empty() && list->front()) {
        int family = list->front()->GetFamily();
        if (family == 4 || family == 5)
            return family;
    }
    return fallback;
}

CItemList* ReadItemFile(const std::string& path, int fallback, int* family)
{
    EItemFileKind kind = CheckItemFileKind(path);
    if (kind == EItemFileKind::None)
        return nullptr;
    CItemList* list = kind == EItemFileKind::Raw ? ReadRawItemFile(path) : ReadCatalogFile(path);
    // After a failed read *family keeps the value the caller had in it.
    if (list && family)
        *family = ListFamily(list, fallback);
    return list;
}

bool WriteItemFile(const std::string& path, CItemList* list)
{
    EItemFileKind kind = CheckItemFileKind(path);
    if (kind == EItemFileKind::None)
        return false;
    return kind == EItemFileKind::Raw ? WriteRawItemFile(path, list) : WriteCatalogFile(path, list);
}

bool CheckCanCreate(const std::string& path)
{
    // A directory of that name takes no file: the rename at the end would
    // fail after the calculator has sent everything.
    // A file that may not be replaced is refused the same way.
    CSaveFile save;
    if (!save.Begin(path)) {
        ShowFileError(save.MessageFor(kMsgCannotOpen, kMsgCannotSave), path, save.Error());
        return false;
    }
    // Begin served only as the trial; abandoning it ends the save without committing anything to
    // path.
    save.Abandon();
    return true;
}

int ParseModelLine(const std::string& text)
{
    static const struct {
        const char* name;
        int family;
    } names[] = {
        {"rk", 4}, {"rk-3100", 4}, {"rk-3100/5600", 4}, {"rkc-5600", 4}, {"4", 4}, {"b", 4},
        {"symbola", 5}, {"symbola-rk", 5}, {"symbola rk", 5}, {"5", 5}, {"c", 5},
    };
    // The whole text must match, letter case aside: "RK-3100" gives 4, "rk-31" gives 0.
    for (const auto& entry : names)
        if (strcasecmp(text.c_str(), entry.name) == 0)
            return entry.family;
    return 0;
}

std::string ModelLineName(int family)
{
    return LoadString(family == 4 ? kStrModelLineRk : kStrModelLineSymbola);
}
