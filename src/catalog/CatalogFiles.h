#pragma once
// Catalog documents without a window: a file is read or written by the
// reader of its extension (".cat" catalog file, ".tlv" raw item file,
// letter case ignored), its model line is that of its first item, and
// converting to the other line goes through the model conversion.
// Failures have shown their message.

#include "items/CTelvaObject.h"

#include <string>

enum class EItemFileKind { None, Catalog, Raw };

// By the text after the last "." of the file name.
EItemFileKind GetItemFileKind(const std::string& path);
// The kind, or message 6004 and None.
EItemFileKind CheckItemFileKind(const std::string& path);

// Reads the file; *family := GetFamily of the first item, else `fallback`.
CItemList* ReadItemFile(const std::string& path, int fallback, int* family);
// Writes the list through the core writer of the extension.
bool WriteItemFile(const std::string& path, CItemList* list);

// Whether a file can be saved at path (the directory exists and may be
// written); message 6000 when not, 6002 when a file there may not be
// replaced (a directory, a file the user may not write). Nothing is left
// behind.
bool CheckCanCreate(const std::string& path);

// 4 or 5 for the first item of the list, else `fallback`.
int ListFamily(const CItemList* list, int fallback);

// "rk" / "symbola" (also "4"/"5", "rk-3100", "symbola-rk") to 4 / 5; 0 when
// the text names no line.
int ParseModelLine(const std::string& text);
// String 40430 / 40431.
std::string ModelLineName(int family);

// The list converted to the other model line (a new list the caller owns;
// the source stays as it is). Null when the conversion failed or, with
// message 6301, when it kept nothing.
CItemList* ConvertForLine(CItemList* list, int fromFamily, int toFamily);
