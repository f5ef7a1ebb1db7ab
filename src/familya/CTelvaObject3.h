#pragma once
// Base of the wire-level items of the rk-3100/RKC-5600 link (family A).
// Their 38-byte headers carry a two-character code ("P1", "MA", "DD", ...)
// instead of a Format code. A family A item lives only from the moment its
// header arrives, over the link or from a raw item file, until it has
// turned itself into family B items (or, for the two screen images, into a
// bitmap); it is never sent.
//
// Common header fields: 0-1 code; 2-3 "R8" when the packets carry 8-byte
// numbers (else 10-byte numbers), or for program-like items 2-4 a 24-bit
// length (data packet length + 2); 4-5 a count (or rows and columns of
// matrices); 6-7 a further count; 8 a kind or plane count.
//
// Received packets are stored as data blocks in order. A packet of length
// 0 does not travel and stores nothing; GetRecordCount tells how many
// packets a header actually brought, GetFirstBlock where they are.
//
// Everything a header announces is checked before anything is allocated:
// more than 16000 entries are refused with "Plná paměť" (0x24 on the
// link), other impossible values (no rows, pieces that do not add up, ...)
// with "Chybné atributy dat" (0x22 on the link) or, from a file, with
// "%s má chybný formát".

#include "items/CTelvaObject.h"

#include <cstdint>
#include <string>
#include <vector>

class CRawItemFile;
class CTelvaObject3 : public CTelvaObject {
public:
    static constexpr uint16_t kHeaderSize = 38;
    // Most headers and data entries an item takes while it receives.
    static constexpr int kEntryLimit = 16000;
    // No packet of this line comes near this; longer announced lengths are
    // refused before anything is allocated.
    static constexpr uint32_t kMaxPacketBytes = 1u << 20;

    const char* GetClassName() const override { return "CTelvaObject3"; }
    CTelvaObject* NewInstance() const override { return new CTelvaObject3; }

    int GetFamily() override { return 3; }
    // Packets stored for the header (see above).
    int GetRecordCount(int header) override;
    int GetFirstBlock(int header, int record) override;
    int GetHeaderBlockCount(int header) override { return GetRecordCount(header); }

    // Sets the channel's expected size and the progress range 0 ... E.
    // Classes without a size of their own count packets instead: group
    // size 16000, range 0 ... 0.
    void PrepareTransfer(CLinkChannel* link) override;
    // Receives everything after the first header (which the caller has
    // appended and the channel has accepted), answering every packet and
    // header with 0x06.
    bool ReceiveAllData(CLinkChannel* link) override;
    // The same from a raw item file, without answers.
    bool ReadRawItemData(CRawItemFile* file) override;
    // More headers follow the packets of a header, up to an end header.
    bool NeedsEndPacket() override { return false; }
    // Family A items turn into a list of items: see ConvertToCatalogList.
    // This single-item form gives null.
    CTelvaObject* ConvertToCatalogItem() override { return nullptr; }

    // The family B items this item stands for, grouped as a catalog holds
    // them: a new list owned by the caller, or null when the item stands
    // for nothing (then nothing was received). Memory running out shows
    // 6036 and gives null.
    virtual CItemList* ConvertToCatalogList() { return nullptr; }

    // Reading a wire item from a raw file or the link: the first block, the
    // headers and their packets, their sizes, the checks of what was
    // stored, and the end markers.
    virtual bool ReadFirstBlock(CRawItemFile* file);
    virtual bool ReceiveFirstBlock(CLinkChannel* link);
    virtual bool ReadNextHeader(CRawItemFile* file);
    virtual bool ReceiveNextHeader(CLinkChannel* link);
    // One data packet of the latest header; `block` gets the stored block
    // or -1 when the packet has length 0 (nothing travels).
    virtual bool ReadDataPacket(CRawItemFile* file, int* block);
    virtual bool ReceiveDataPacket(CLinkChannel* link, int* block);
    virtual uint16_t FirstBlockSize() { return 0; }
    virtual uint16_t HeaderSize() { return kHeaderSize; }
    // Length of packet `packet` after header `header`. (32-bit: the length
    // fields of program-like headers are 24-bit.)
    virtual uint32_t PacketSize(int header, int packet);
    // Hooks after a block was stored; false refuses the data as
    // inconsistent ("Chybné atributy dat").
    virtual bool AcceptFirstBlock() { return true; }
    virtual bool AcceptHeader(int header);
    virtual bool AcceptPacket(int header, int packet, int block);
    virtual bool IsEndHeader(const uint8_t* bytes, uint16_t size);
    virtual bool IsEndPacket(const uint8_t* bytes, uint32_t size);
    // Whether packet `packet` of header `header` can be an end packet at
    // all. Token data (programs, formulas) cannot: a formula that is just
    // the token 0x17 ("f4") is sent as 0x17, 0xFF and must not end the
    // item, or everything after it would be lost.
    virtual bool CanBeEndPacket(int /*header*/, int /*packet*/) { return true; }
    // 8-byte number of the "R8" form -> 10-byte long real.
    virtual void ConvertNumber(const uint8_t* source, uint8_t* destination);

    // Number of data packets that follow header `header` (the class's
    // table). An end header has none.
    virtual int ExpectedPackets(int header);
    // Entries the header makes the item hold (packets, or elements of the
    // converted item where those are more); more than 16000 are refused.
    virtual int AnnouncedEntries(int header) { return ExpectedPackets(header); }
    // An end packet or end header arrived: true when the item is complete.
    virtual bool OnEndPacket() { return true; }
    virtual bool OnEndHeader() { return true; }
    // The whole item arrived: false when what came cannot be what the
    // header announced ("Chybné atributy dat").
    virtual bool AcceptComplete() { return true; }

    // The leading block ("PZ": the program sizes), empty when none.
    const std::vector<uint8_t>& FirstBlock() const { return m_firstBlock; }

    // Header fields (0 when the header is missing).
    const uint8_t* Header(int header) const;
    bool IsR8(int header) const;
    uint32_t H8(int header, int offset) const;
    uint32_t H16(int header, int offset) const;
    uint32_t H32(int header, int offset) const;
    uint32_t L24(int header) const;
    // L24 - 2, 0 when L24 is below 2.
    uint32_t ProgramLength(int header) const;
    // Packet `packet` of header `header` (its place in the class's table,
    // counting packets of length 0 that did not travel): bytes and size,
    // null when that packet did not travel.
    const uint8_t* Packet(int header, int packet, uint32_t* size) const;
    // The packet a stored data block was (its place after its header), -1
    // when unknown.
    int PacketOfBlock(int block) const;
    // The packets of the header that are not end packets, in order.
    std::vector<int> ElementBlocks(int header);

protected:
    // The channel an item reads from: a link or a raw item file.
    struct Source {
        CLinkChannel* link = nullptr;
        CRawItemFile* file = nullptr;
    };
    // Receiving or reading the rest of the item (the steps are the same).
    virtual bool TransferAll(const Source& source);
    bool TransferFirstBlock(const Source& source);
    bool TransferNextHeader(const Source& source);
    bool TransferDataPacket(const Source& source, int* block);
    // Refuses the data: "Chybné atributy dat" (0x22 on the link) or the
    // file's "%s má chybný formát"; "Plná paměť" (0x24 on the link) for too
    // many entries. Always false.
    static bool RefuseAttributes(const Source& source);
    static bool RefuseMemoryFull(const Source& source);
    // The header's announcements within bounds, before its packets.
    bool CheckAnnounced(const Source& source, int header);
    // Progress set-up of the classes with an expected size.
    void PrepareProgress(CLinkChannel* link, uint64_t expected);
    // Progress set-up of the classes that count packets.
    void PreparePacketCount(CLinkChannel* link);

    // First-block length, the block itself.
    uint16_t m_firstBlockLength = 0;
    std::vector<uint8_t> m_firstBlock;
    uint16_t m_headerCounter = 0;
    uint16_t m_phase = 0;
    uint16_t m_packetsExpected = 0;
    uint16_t m_packetsReceived = 0;
    // Leading bytes of each data packet outside the checksum ("DC": 1).
    uint16_t m_unsummed = 0;
    // Per header: its first block and the blocks it brought.
    std::vector<int> m_headerFirst;
    std::vector<int> m_headerBlocks;
    // Per data block: the packet it was after its header.
    std::vector<int> m_blockPacket;
};

// A new empty item of the class for the header's code, or null. Every code
// of the table is known here, "BU" included (a backup inside "AL").
CTelvaObject3* CreateFamilyAItem(const uint8_t* header, uint16_t length = CTelvaObject3::kHeaderSize);
// "DD" or "DC".
bool IsScreenImageCode(const uint8_t* code);
// True for any code of the table but "BU", which never opens a transfer or
// a raw item file.
bool IsFamilyACode(const uint8_t* code);
// Reads the wire items of a raw item file whose first header has been read
// and returns the family B items they stand for. Refuses screen images
// (6024, they are no catalog data) and gives an empty list for an item
// that stands for nothing.
CItemList* ReadFamilyARaw(CRawItemFile* file, const uint8_t* header, uint16_t length);

// The family B items a received or read family A item stands for: a new
// list, or null when it stands for nothing. False when memory ran out
// (6036 has been shown).
bool ConvertFamilyAItem(CTelvaObject3* item, CItemList** items);

// Receives one family A item whose 38-byte header has been received and
// accepted (0x06), and converts it. False on failure (the message has been
// shown). On success *items is the family B list, or null when the item
// stands for nothing (an empty conversion is destroyed): the receive then
// ends without a document and without a message.
bool ReceiveFamilyA(CLinkChannel* link, const uint8_t* header, uint16_t length, CItemList** items);
