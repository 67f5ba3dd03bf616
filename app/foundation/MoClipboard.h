#pragma once
// The editor's own clipboard: the items copied last, as a list of typed
// objects. Every copy is also written, encoded, into one shared-memory block
// so that a paste in another running editor finds it; the last copy made in
// any running editor wins everywhere.

#include "app/foundation/MoSemaphore.h"
#include "app/foundation/MoDataObject.h"

#include <cstdint>
#include <vector>

// One record of the reference table used while encoding and decoding.
struct MoClipboardReference {
    std::uint32_t sourceToken = 0;    // the object's identity in the writing process
    void* decodedObject = nullptr;    // what decoding made for it here
};

// Base of every clipboard item; the class id is the item's kind.
class MoClipboardObject : public MoDataObject {
public:
    ~MoClipboardObject() override = default;
    // Bytes EncodeData writes; 0 leaves the item out of the stream.
    virtual std::int32_t GetSize() = 0;
    virtual std::int32_t EncodeData(std::uint8_t* destination) = 0;
    // Rebuilds the content from the size bytes at source, which come from
    // another process: it must read nothing beyond them. Returns the bytes
    // read, or -1 when they do not make a valid item.
    virtual std::int32_t DecodeData(const std::uint8_t* source, std::int32_t size) = 0;
    virtual std::int32_t GetReferenceCount() = 0;
    virtual std::int32_t EncodeReference(MoClipboardReference* records) = 0;
    virtual std::int32_t DecodeReference(MoClipboardReference* records) = 0;
    virtual void ResetReference(MoClipboardReference* table, std::int32_t count) = 0;
};

// An item that refers to no document: it has no references to record.
class MoUnreferencingClipboardObject : public MoClipboardObject {
public:
    std::int32_t GetReferenceCount() override { return 0; }
    std::int32_t EncodeReference(MoClipboardReference*) override { return 0; }
    std::int32_t DecodeReference(MoClipboardReference*) override { return 0; }
    void ResetReference(MoClipboardReference*, std::int32_t) override {}
};

// The kinds the clipboard rebuilds from a block: each item class registers
// how to make an empty item of its kind, and for items that carry the
// context of a paste (a part), how to get it.
using MoClipboardObjectMaker = MoClipboardObject* (*)();
using MoClipboardContextOf = void* (*)(MoClipboardObject* item);
void MoRegisterClipboardKind(MoClassId kind, MoClipboardObjectMaker maker, MoClipboardContextOf contextOf = nullptr);

// Weights of bone rows copied by the manual weight editor.
class MoBoneWeightList final : public MoUnreferencingClipboardObject {
public:
    MoBoneWeightList();
    explicit MoBoneWeightList(std::vector<std::int32_t> weights);
    ~MoBoneWeightList() override;

    std::int32_t GetSize() override;
    std::int32_t EncodeData(std::uint8_t* destination) override;
    std::int32_t DecodeData(const std::uint8_t* source, std::int32_t size) override;

    std::vector<std::int32_t> weights;
};

// The name of the shared clipboard block of a user.
UnicodeString MoClipboardBlockNameFor(unsigned int userId);

class MoClipboard {
public:
    using Items = std::vector<MoClipboardObject*>;

    static MoClipboard& instance();
    static void destroy();

    // Items of another live editor's later copy replace the local ones first.
    const Items& get();
    bool isEmpty();
    // -1 when empty, else the class id of the first item.
    int type();
    void clear();

    // Replaces the items (the clipboard takes them over) and publishes them.
    template <class T, class Context = void>
    void copy(const std::vector<T*>& list, Context* context = nullptr) {
        clear();
        add(list);
        contextObject = context;
        publish();
    }
    template <class T>
    void add(const std::vector<T*>& list) {
        for (T* item : list) items_.push_back(item);
    }

    // The item stream: item count, reference total, then per item its kind,
    // data size, data, reference count and reference tokens (little-endian).
    // Encode fails when no item has data.
    bool Encode(std::vector<std::uint8_t>& buffer);
    // Rejects the whole stream, leaving the items as they are, when any
    // count or size leaves the stream or does not add up.
    bool Decode(const std::uint8_t* buffer, std::size_t size);
    bool ReadSharedBuffer(std::vector<std::uint8_t>& payload);
    bool WriteSharedBuffer(const std::uint8_t* data, std::size_t size);

    void* contextObject = nullptr;

    // The shared block: "ZuvOD5_SharedMem_" and the user id, index 100.
    // Tests use names of their own.
    static UnicodeString sharedBlockName;
    static constexpr int kSharedBlockIndex = 100;
    static constexpr std::uint32_t kHeaderSize = 20;
    // Payloads above this size are not read from a block.
    static constexpr std::uint32_t kMaxPayload = 256u << 20;

    ~MoClipboard();

private:
    MoClipboard() = default;
    void publish();

    Items items_;
    MoSharedBuffer writer_;
};
