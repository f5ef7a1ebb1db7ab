#pragma once
// Item lists made by the families' own receive routines from headers and
// data blocks, replayed through a capture channel as a calculator would
// deliver them.

#include "items/CTelvaObject.h"
#include "support/TestBytes.h"

#include <utility>
#include <vector>

// One header with its data block (empty when it has none).
using Packet = std::pair<Bytes, Bytes>;

// Null on failure.
CItemList* ReceiveB(const std::vector<Packet>& packets);
CItemList* ReceiveC(const std::vector<Packet>& packets);
