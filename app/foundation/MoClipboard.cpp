/*
 * Shares copied objects between processes of one user through a shared memory block. publish
 * encodes the items into a byte stream and writes it behind a header; get checks the block on each
 * call and, when another running process of the same name has left a valid copy there, decodes it
 * in place of the local items. The kind table tells Decode which object to make for a class id.
 * MoClipboard owns its items and deletes them in clear, so pointers taken from get last only until
 * a call that replaces them.
 */
#include "app/foundation/MoClipboard.h"

#include "app/foundation/MoModule.h"

#include <unistd.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

// One block per user: a block of the whole machine would let one user's
// copy fail on another's block and offer one user's data to another.
UnicodeString MoClipboard::sharedBlockName = MoClipboardBlockNameFor(::getuid());

// User id 1000 gives "ZuvOD5_SharedMem_1000".
UnicodeString MoClipboardBlockNameFor(unsigned int userId) {
    return u"ZuvOD5_SharedMem_" + UnicodeString(std::to_string(userId));
}

namespace {

struct KindEntry {
    MoClipboardObjectMaker maker;
    MoClipboardContextOf contextOf;
};

// A local static is built on the first call, so a kind can be registered even during another
// unit's static initialisation.
std::map<MoClassId, KindEntry>& kinds() {
    static std::map<MoClassId, KindEntry> table{
        {MoClassId::boneWeightList, {[]() -> MoClipboardObject* { return new MoBoneWeightList(); }, nullptr}},
    };
    return table;
}

MoClipboard* gClipboard = nullptr;

// Lowest byte first whatever the machine's own order: 0x01020304 is stored as 04 03 02 01.
void putInt(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t getInt(const std::uint8_t* at) {
    return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 | std::uint32_t(at[3]) << 24;
}

// Reads little-endian numbers from a stream that may be cut short or lie
// about its sizes; every read is checked against the end.
class StreamReader {
public:
    StreamReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    // A failed read leaves value and position as they were; since pos_ never passes size_, left()
    // cannot wrap.
    bool int32(std::int32_t& value) {
        if (left() < 4) return false;
        value = static_cast<std::int32_t>(getInt(data_ + pos_));
        pos_ += 4;
        return true;
    }
    bool skip(std::size_t count) {
        if (left() < count) return false;
        pos_ += count;
        return true;
    }
    const std::uint8_t* here() const { return data_ + pos_; }
    std::size_t left() const { return size_ - pos_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Stored as 20 bytes at fixed offsets, not as the struct lies in memory: magic at 0, headerSize at
// 4, valid at 8, three zero bytes, writerPid at 12, payloadSize at 16.
struct BlockHeader {
    char magic[4];
    std::uint32_t headerSize;
    std::uint8_t valid;
    std::int32_t writerPid;
    std::uint32_t payloadSize;

    void store(std::uint8_t* out) const {
        std::memcpy(out, magic, 4);
        putInt(out + 4, headerSize);
        out[8] = valid;
        out[9] = out[10] = out[11] = 0;
        putInt(out + 12, static_cast<std::uint32_t>(writerPid));
        putInt(out + 16, payloadSize);
    }
    void load(const std::uint8_t* in) {
        std::memcpy(magic, in, 4);
        headerSize = getInt(in + 4);
        valid = in[8];
        writerPid = static_cast<std::int32_t>(getInt(in + 12));
        payloadSize = getInt(in + 16);
    }
};

std::wstring processName(std::int32_t pid) {
    wchar_t name[256];
    std::uint32_t length = MoModule::GetProcessName(pid, name, 256);
    return std::wstring(name, length);
}

}  // namespace

// Replaces an earlier entry of the same kind. Decode skips the items of a kind that is not
// registered by then.
void MoRegisterClipboardKind(MoClassId kind, MoClipboardObjectMaker maker, MoClipboardContextOf contextOf) {
    kinds()[kind] = KindEntry{maker, contextOf};
}

// ---- MoBoneWeightList ----

MoBoneWeightList::MoBoneWeightList() { classId = MoClassId::boneWeightList; }

MoBoneWeightList::MoBoneWeightList(std::vector<std::int32_t> w) : weights(std::move(w)) {
    classId = MoClassId::boneWeightList;
}

MoBoneWeightList::~MoBoneWeightList() { classId = MoClassId::invalid; }

// The count takes 4 bytes even in an empty list, so Encode, which skips items of size 0, still
// sends one.
std::int32_t MoBoneWeightList::GetSize() { return 4 + 4 * static_cast<std::int32_t>(weights.size()); }

std::int32_t MoBoneWeightList::EncodeData(std::uint8_t* destination) {
    putInt(destination, static_cast<std::uint32_t>(weights.size()));
    for (std::size_t i = 0; i < weights.size(); ++i)
        putInt(destination + 4 + 4 * i, static_cast<std::uint32_t>(weights[i]));
    return GetSize();
}

// Reads into a local list, so a refused stream leaves weights untouched. Dividing the bytes left
// avoids overflow in 4 * count: a count of 3 in 12 bytes leaves 8, room for 2, and returns -1.
// Bytes after the last weight are ignored; the return value tells how many were used.
std::int32_t MoBoneWeightList::DecodeData(const std::uint8_t* source, std::int32_t size) {
    StreamReader in(source, size < 0 ? 0 : static_cast<std::size_t>(size));
    std::int32_t count = 0;
    if (!in.int32(count) || count < 0 || static_cast<std::size_t>(count) > in.left() / 4) return -1;
    std::vector<std::int32_t> read(static_cast<std::size_t>(count));
    for (auto& weight : read) in.int32(weight);
    weights = std::move(read);
    return 4 + 4 * count;
}

// ---- MoClipboard ----

MoClipboard& MoClipboard::instance() {
    if (!gClipboard) gClipboard = new MoClipboard();
    return *gClipboard;
}

void MoClipboard::destroy() {
    delete gClipboard;
    gClipboard = nullptr;
}

MoClipboard::~MoClipboard() { clear(); }

void MoClipboard::clear() {
    for (MoClipboardObject* item : items_) delete item;
    items_.clear();
    contextObject = nullptr;
}

// Each call looks at the shared block; if nothing usable is there, or Decode refuses it, the local
// items stay. isEmpty and type go through here too, so they can also replace the items.
const MoClipboard::Items& MoClipboard::get() {
    std::vector<std::uint8_t> payload;
    if (ReadSharedBuffer(payload)) Decode(payload.data(), payload.size());
    return items_;
}

bool MoClipboard::isEmpty() { return get().empty(); }

int MoClipboard::type() {
    if (isEmpty()) return -1;
    return static_cast<int>(get().front()->classId);
}

void MoClipboard::publish() {
    std::vector<std::uint8_t> stream;
    if (Encode(stream)) WriteSharedBuffer(stream.data(), stream.size());
}

// The stream holds the item count and reference total, then for each item its class id, data size,
// data, reference count and one token per reference. One item with 16 data bytes and 2 references
// takes 8 + 12 + 16 + 8 = 44 bytes.
bool MoClipboard::Encode(std::vector<std::uint8_t>& buffer) {
    std::size_t size = 8;
    std::int32_t itemCount = 0, referenceTotal = 0;
    for (MoClipboardObject* item : items_) {
        std::int32_t dataSize = item->GetSize();
        if (dataSize <= 0) continue;
        size += 12 + static_cast<std::size_t>(dataSize);
        referenceTotal += item->GetReferenceCount();
        ++itemCount;
    }
    if (itemCount == 0) return false;
    size += 4 * static_cast<std::size_t>(referenceTotal);
    buffer.assign(size, 0);
    std::uint8_t* at = buffer.data();
    putInt(at, static_cast<std::uint32_t>(itemCount));
    putInt(at + 4, static_cast<std::uint32_t>(referenceTotal));
    at += 8;
    std::vector<MoClipboardReference> table(static_cast<std::size_t>(referenceTotal));
    std::size_t nextFree = 0;
    for (MoClipboardObject* item : items_) {
        std::int32_t dataSize = item->GetSize();
        // Must skip the same items as the sizing pass above, or the writes run past the buffer.
        if (dataSize <= 0) continue;
        putInt(at, static_cast<std::uint32_t>(item->classId));
        putInt(at + 4, static_cast<std::uint32_t>(dataSize));
        at += 8;
        item->EncodeData(at);
        // Advances by GetSize, not by what EncodeData returns, so the two must agree.
        at += dataSize;
        std::int32_t references = item->GetReferenceCount();
        putInt(at, static_cast<std::uint32_t>(references));
        at += 4;
        MoClipboardReference* records = table.data() + nextFree;
        item->EncodeReference(records);
        for (std::int32_t r = 0; r < references; ++r, at += 4) putInt(at, records[r].sourceToken);
        nextFree += static_cast<std::size_t>(references);
    }
    return true;
}

// All or nothing: the items are built in made and replace the current ones only after the whole
// stream has passed its checks.
bool MoClipboard::Decode(const std::uint8_t* buffer, std::size_t size) {
    if (!buffer) return false;
    StreamReader in(buffer, size);
    std::int32_t itemCount = 0, referenceTotal = 0;
    if (!in.int32(itemCount) || itemCount <= 0 || !in.int32(referenceTotal) || referenceTotal < 0) return false;
    // Each item takes 12 bytes at least and each reference 4: counts that
    // cannot fit are refused before anything is allocated for them.
    if (static_cast<std::size_t>(itemCount) > in.left() / 12 ||
        static_cast<std::size_t>(referenceTotal) > in.left() / 4)
        return false;

    std::vector<MoClipboardReference> table(static_cast<std::size_t>(referenceTotal));
    std::size_t nextFree = 0;
    std::vector<std::unique_ptr<MoClipboardObject>> made;
    void* context = nullptr;
    bool contextFound = false;
    for (std::int32_t i = 0; i < itemCount; ++i) {
        std::int32_t kind = 0, dataSize = 0, references = 0;
        if (!in.int32(kind) || !in.int32(dataSize) || dataSize < 0 ||
            static_cast<std::size_t>(dataSize) > in.left())
            return false;
        std::unique_ptr<MoClipboardObject> item;
        const KindEntry* entry = nullptr;
        // An unknown kind is stepped over, yet its references still take their records, so later
        // items keep their places in the table.
        if (auto it = kinds().find(static_cast<MoClassId>(kind)); it != kinds().end()) {
            entry = &it->second;
            item.reset(entry->maker());
            std::int32_t read = item->DecodeData(in.here(), dataSize);
            if (read < 0 || read > dataSize) return false;
        }
        in.skip(static_cast<std::size_t>(dataSize));
        if (!in.int32(references) || references < 0 ||
            static_cast<std::size_t>(references) > table.size() - nextFree ||
            static_cast<std::size_t>(references) > in.left() / 4)
            return false;
        MoClipboardReference* records = table.data() + nextFree;
        if (item) {
            // The item fills one record per reference it has: it must have
            // exactly the ones the stream gives it.
            if (item->GetReferenceCount() != references) return false;
            item->DecodeReference(records);
        }
        // Runs after DecodeReference, so the token from the stream is the one that stays.
        for (std::int32_t r = 0; r < references; ++r) {
            std::int32_t token = 0;
            in.int32(token);
            records[r].sourceToken = static_cast<std::uint32_t>(token);
        }
        nextFree += static_cast<std::size_t>(references);
        if (item) {
            // The context comes from the first item of this kind alone, even if that yields null.
            if (kind == static_cast<int>(MoClassId::partAndAnime) && !contextFound) {
                context = entry->contextOf ? entry->contextOf(item.get()) : nullptr;
                contextFound = true;
            }
            made.push_back(std::move(item));
        }
    }
    // The reference total must be used up and no byte left over.
    if (nextFree != table.size() || in.left() != 0) return false;

    clear();
    for (auto& item : made) {
        // Only now do all items exist and all tokens stand in the table; each item gets the whole
        // table, not just its slice.
        item->ResetReference(table.data(), static_cast<std::int32_t>(nextFree));
        items_.push_back(item.release());
    }
    contextObject = context;
    return true;
}

// The writer's earlier block is closed first, even when the new data turns out too large. writer_
// is a member, so the new block stays open after the return.
bool MoClipboard::WriteSharedBuffer(const std::uint8_t* data, std::size_t size) {
    writer_.Close();
    if (size > kMaxPayload) return false;
    const std::uint32_t payloadSize = static_cast<std::uint32_t>(size);
    if (!writer_.Create(sharedBlockName, kSharedBlockIndex, kHeaderSize + payloadSize, true)) return false;
    BlockHeader header{{'C', 'L', 'B', 'D'}, kHeaderSize, 1, MoModule::GetPid(), payloadSize};
    std::uint8_t bytes[kHeaderSize];
    header.store(bytes);
    return writer_.Write(bytes, kHeaderSize, 0) && writer_.Write(data, payloadSize, kHeaderSize);
}

// Opens the block twice: once for the header alone, then, with the payload size known and bounded,
// for the whole. False also means that the copy is this process's own, in which case get answers
// from the local items.
bool MoClipboard::ReadSharedBuffer(std::vector<std::uint8_t>& payload) {
    payload.clear();
    MoSharedBuffer block;
    std::uint8_t bytes[kHeaderSize];
    if (!block.Open(sharedBlockName, kSharedBlockIndex, kHeaderSize) || !block.Read(bytes, kHeaderSize, 0))
        return false;
    BlockHeader header;
    header.load(bytes);
    if (std::memcmp(header.magic, "CLBD", 4) != 0) return false;
    if (header.valid != 0) {
        // A copy of an editor that has gone (or whose process id another
        // program now has) is stale.
        std::wstring writer = processName(header.writerPid);
        if (writer.empty() || writer != processName(MoModule::GetPid())) {
            // Clearing valid in the block itself lets later readers refuse it without asking for
            // process names.
            header.valid = 0;
            header.store(bytes);
            if (!block.Write(bytes, kHeaderSize, 0)) return false;
        }
    }
    if (header.valid == 0 || header.writerPid == MoModule::GetPid()) return false;
    if (header.payloadSize > kMaxPayload) return false;
    block.Close();
    // Open refuses a block shorter than its header says, so the payload is
    // allocated only once it is known to be there.
    if (!block.Open(sharedBlockName, kSharedBlockIndex, kHeaderSize + header.payloadSize)) return false;
    payload.resize(header.payloadSize);
    if (!block.Read(payload.data(), header.payloadSize, kHeaderSize)) {
        payload.clear();
        return false;
    }
    return true;
}
