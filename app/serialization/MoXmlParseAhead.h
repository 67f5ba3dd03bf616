#pragma once
// Parses a known list of files, in their order, on a worker thread a little
// ahead of a reader that takes them one by one: while the reader builds its
// objects from one document, the next is being parsed. The reader's calls
// are unchanged: while an instance is installed on a thread, the parse that
// MoParseXmlForReading makes there for the file at the head of the list is
// the one made ahead (the logging and progress of a parse stay with that
// function, on the reader's thread). Any other parse goes as before.

#include "app/serialization/MoXmlDom.h"
#include "platform/rtl/UnicodeString.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class MoXmlParseAhead {
public:
    // Starts parsing at once. Files named by a relative path are not parsed
    // ahead (they resolve against the current folder when they are read);
    // nothing is, on one core outside the progress dialog.
    explicit MoXmlParseAhead(std::vector<UnicodeString> paths);
    // Stops the worker and drops what was not taken.
    ~MoXmlParseAhead();
    MoXmlParseAhead(const MoXmlParseAhead&) = delete;
    MoXmlParseAhead& operator=(const MoXmlParseAhead&) = delete;

    // The reader is at the file of this position: files before it that were
    // not read are dropped.
    void skipTo(std::size_t index);

    // One parse, as loadXmlDocument made it.
    struct Parse {
        std::atomic<bool> finished{false};
        MoXmlRef<MoXmlDocumentIntf> document;
        MoXmlDocumentParseResult result;
        // What the parse threw, thrown again on the reader's thread.
        std::exception_ptr failure;

        bool isFinished() const { return finished.load(std::memory_order_acquire); }
    };

    // The instance installed on the calling thread, or null.
    static MoXmlParseAhead* current();
    // The parse of the head file when it is this path (finished or not);
    // null otherwise. The head moves on past it.
    std::unique_ptr<Parse> take(const UnicodeString& path);
    // Blocks until a parse taken from this instance has finished.
    void wait(const Parse& parse);

    // Installs an instance on the calling thread for the guard's lifetime.
    class Installed {
    public:
        explicit Installed(MoXmlParseAhead& ahead);
        ~Installed();
        Installed(const Installed&) = delete;
        Installed& operator=(const Installed&) = delete;

    private:
        MoXmlParseAhead* previous_;
    };

private:
    // Parses held at once, taken or not: each tree is about the size of its
    // file again, and the reader takes them in turn.
    static constexpr std::size_t kAhead = 4;

    void run();

    std::vector<UnicodeString> paths_;
    // Owned here until the reader takes them; the worker fills them through
    // work_ (null for one skipped before it started).
    std::vector<std::unique_ptr<Parse>> parses_;
    std::vector<Parse*> work_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::size_t head_ = 0;      // the next position the reader takes
    std::size_t started_ = 0;   // the next position the worker parses
    bool stopping_ = false;
    std::thread worker_;
};
