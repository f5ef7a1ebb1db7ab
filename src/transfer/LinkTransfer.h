#pragma once
// The three transfers with a calculator at the level below any window:
// each opens the channel, runs one conversation and closes the channel,
// whatever the outcome. Failures have shown their message (a cancellation
// none) and leave nothing behind: a failed receive returns no items.

#include "items/CTelvaObject.h"
#include "platform/ModelLineTypes.h"

#include <cstdint>

class CLinkChannel;

// Receive (mode 0). On success *received is the new list (caller owns it),
// which may be empty (the calculator sent nothing) or even null (a
// wire-level item that stood for nothing): the receive succeeded all the
// same and has shown nothing, and every front end shows "Nevybraná data"
// (6034) for both. The first header decides the family: SYMBOLA RK items
// (with the model packet and perhaps a speed change), rk-3100/RKC-5600
// items, or one wire-level item turned into rk-3100/RKC-5600 items. A
// screen image is refused.
bool ReceiveTransfer(CLinkChannel& link, CItemList** received);

// Screen capture (mode 2: 9600 baud; packets and answers must come within
// 2000 ms once the header is in). Only a screen image is taken.
bool CaptureTransfer(CLinkChannel& link, CDibBlock* bitmap);

// Send (mode 1) in the channel's model line: the conversation of the
// line's family (FamilyOfLine), the SYMBOLA RK one (model packet, "END1")
// for family C, the rk-3100/RKC-5600 one for B (the rk-3100G keypad is an
// rk-3100/RKC-5600 calculator). The items must be of that family: a
// document of the other family is converted first. A list without any
// header sends nothing and opens no port.
bool SendTransfer(CLinkChannel& link, CItemList* items);

// The conversations themselves, on an open channel after the handshake.
bool ReceiveConversation(CLinkChannel& link, int mode, CItemList** received, CDibBlock* bitmap);
bool SendConversation(CLinkChannel& link, CItemList* items);

// The family a first header belongs to by its first four bytes: C (a
// SYMBOLA RK tag, 38 bytes), B (an rk-3100/RKC-5600 Format, 48 bytes), A (a
// wire-level code other than "BU", 38 bytes), or None when none takes it.
ItemFamily RecognizeHeader(const uint8_t* first, uint16_t* length);

// Answers a calculator's model packet (already received): echoes it and
// acts on the answer, changing the line's speed when asked to.
bool ReceiveModelPacket(CLinkChannel& link, const uint8_t* packet);

// Whether any item of the list (or of its groups) has a header.
bool HasAnyHeader(const CItemList* list);
