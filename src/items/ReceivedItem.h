#pragma once
// The end of every received item, the same for both model lines.

#include "items/CTelvaObject.h"

#include <memory>

class CLinkChannel;

// Receives the data of an item whose header was accepted, wraps it for the
// catalog and merges it into the list. When the item cannot be kept the
// calculator hears "memory full". The item is consumed either way; false
// means the transfer has failed.
bool ReceiveIntoList(CLinkChannel* link, CItemList* list, std::unique_ptr<CTelvaObject> item);
