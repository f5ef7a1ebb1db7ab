#pragma once
// The three transfers with a calculator at the level below any window:
// each opens the channel, runs one conversation and closes the channel,
// whatever the outcome. Failures have shown their message (a cancellation
// none) and leave nothing behind: a failed receive returns no items.

#include "items/CTelvaObject.h"

#include <cstdint>

class CLinkChannel;

// Receive (mode 0). On success *received is the new list (caller owns it;
// empty when the calculator sent nothing, which the caller reports as
// "Nevybraná data"), or null when a wire-level item stood for nothing (no
// message at all). The first header decides the family: SYMBOLA RK items
// (with the model packet and perhaps a speed change), rk-3100/RKC-5600
// items, or one wire-level item turned into rk-3100/RKC-5600 items. A
// screen image is refused.
bool ReceiveTransfer(CLinkChannel& link, CItemList** received);

// Screen capture (mode 2: 9600 baud; packets and answers must come within
// 2000 ms once the header is in). Only a screen image is taken.
bool CaptureTransfer(CLinkChannel& link, CDibBlock* bitmap);

// Send (mode 1) in the channel's model line: the SYMBOLA RK conversation
// (model packet, "END1") for line 3, the rk-3100/RKC-5600 one otherwise.
// A list without any header sends nothing and opens no port.
bool SendTransfer(CLinkChannel& link, CItemList* items);

// The conversations themselves, on an open channel after the handshake.
bool ReceiveConversation(CLinkChannel& link, int mode, CItemList** received, CDibBlock* bitmap);
bool SendConversation(CLinkChannel& link, CItemList* items);

// The family a first header belongs to by its first four bytes: 5 (a
// SYMBOLA RK tag, 38 bytes), 4 (an rk-3100/RKC-5600 Format, 48 bytes), 3 (a
// wire-level code other than "BU", 38 bytes), or 0 when none takes it.
int RecognizeHeader(const uint8_t* first, uint16_t* length);

// Answers a calculator's model packet (already received): echoes it and
// acts on the answer, changing the line's speed when asked to.
bool ReceiveModelPacket(CLinkChannel& link, const uint8_t* packet);

// Whether any item of the list (or of its groups) has a header.
bool HasAnyHeader(const CItemList* list);
