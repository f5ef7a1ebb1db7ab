#pragma once
// Reading and writing whole item files: catalog files (".cat", text) and
// raw item files (".tlv", the link byte stream). The readers return a new
// list (null after a failure, whose message they have shown); the writers
// write through a temporary file that replaces the old one when complete.

#include "items/CTelvaObject.h"

#include <string>

CItemList* ReadCatalogFile(const std::string& fileName);
// For items of the rk-3100/RKC-5600 line the written file is read back and
// compared; when the catalog form cannot hold the items exactly the user
// is asked (6951) whether to save anyway. Both writers refuse (6953, the
// old file untouched) an item of that line whose blocks do not match its
// headers: neither file form could be opened again.
bool WriteCatalogFile(const std::string& fileName, CItemList* list);
CItemList* ReadRawItemFile(const std::string& fileName);
// Refuses (6952) a list whose backup is not its very last header: the
// reader stops after a backup, so everything behind it would be lost.
bool WriteRawItemFile(const std::string& fileName, CItemList* list);
