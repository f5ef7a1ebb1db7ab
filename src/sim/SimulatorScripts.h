#pragma once
// Scripts for the simulated calculator of 'vx380cli simulate': what a
// calculator of either line does when it sends items, takes a send, or
// sends its screen. The packets come from the program's own send routines
// run against a recording channel, so they are exactly what the line
// carries.

#include "sim/CRecordingChannel.h"
#include "items/CTelvaObject.h"

#include <string>
#include <vector>

class CCalcSimulator;

// The packets of a send of the list in the line of `family` (B, C); false
// when the send routine failed (message shown).
bool RecordSend(CItemList* list, ItemFamily family, std::vector<CRecordingChannel::Packet>* packets);

// The calculator sends the packets (after its request and, on the SYMBOLA
// RK line, its model packet; `speed` non-empty asks the program to change
// to that speed first).
void ScriptCalculatorSends(CCalcSimulator& sim, const std::vector<CRecordingChannel::Packet>& packets,
                           ItemFamily family, const std::string& speed);

// What the program's answer to "this name exists" is expected to be.
enum class EExistsAnswer { None, Yes, No, Cancel };

// The calculator takes a send and checks that exactly these packets come;
// with `exists` it answers the first header with 0x21 and expects that
// answer.
void ScriptCalculatorTakes(CCalcSimulator& sim, const std::vector<CRecordingChannel::Packet>& packets,
                           ItemFamily family, EExistsAnswer exists);

// The calculator sends a test picture of its screen: monochrome ("DD",
// 64 x 128) or colour ("DC", three planes).
void ScriptCalculatorScreen(CCalcSimulator& sim, bool colour);
