#pragma once
// Text of the current call stack, one line per frame with the image and
// symbol names the dynamic linker knows:
//   0x<address> @ <image> @ <symbol> @ <symbol>+0x<offset>
// with "???" for what is unknown; each line ends with CR LF.

class BackTrace {
public:
    virtual ~BackTrace() = default;
    // Writes the lines of the addresses into the buffer, cut at its end and
    // always zero-terminated. Stops at the first null address.
    void addressToFullSymbolString(void* const* addresses, int count, char* buffer, int size) const;

    static const BackTrace s;
};

// Records the stack of the function that owns it, at most once.
class BackTraceAuto {
public:
    static constexpr int kMaxFrames = 50;

    BackTraceAuto() = default;
    virtual ~BackTraceAuto();
    BackTraceAuto(const BackTraceAuto&) = delete;
    BackTraceAuto& operator=(const BackTraceAuto&) = delete;

    void recordTrace();
    // The text of the recorded trace, or "(null)" when none was recorded.
    void get(char* buffer, int size) const;

    int count() const { return count_; }

private:
    void** frames_ = nullptr;
    int count_ = 0;
};
