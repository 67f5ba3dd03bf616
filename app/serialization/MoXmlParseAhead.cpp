/*
 * Runs one worker that parses the listed files in order while the reader follows behind, with
 * head_ marking the reader's position and started_ the worker's. One mutex guards both positions
 * and the lists, and one condition variable carries the wake-ups in both directions, which is why
 * notify_all is used. A parse itself runs without the lock.
 */
#include "app/serialization/MoXmlParseAhead.h"

#include "app/foundation/MoPath.h"
#include "app/progress/TLoadProgressDlg.h"
#include "platform/rtl/Thread.h"

#include <utility>

namespace {

thread_local MoXmlParseAhead* tInstalled = nullptr;

} // namespace

MoXmlParseAhead::MoXmlParseAhead(std::vector<UnicodeString> paths) : paths_(std::move(paths)) {
    // The other parser's warning belongs on the reader's thread, in its place.
    // On one core the parses cannot overlap the reading, and only take turns
    // with it; under the progress dialog they still fill the reader's waits.
    if (!xmlParserIsPugixml() || (TThread::UsableCores() < 2 && !TLoadProgressDlg::IsActive())) paths_.clear();
    parses_.resize(paths_.size());
    for (auto& parse : parses_) {
        parse = std::make_unique<Parse>();
        work_.push_back(parse.get());
    }
    // Started last, once the lists the worker reads are complete.
    if (!paths_.empty()) worker_ = std::thread([this] { run(); });
}

MoXmlParseAhead::~MoXmlParseAhead() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void MoXmlParseAhead::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // With kAhead at 4 and head_ at 0, files 0 to 3 are parsed and the worker sleeps until
        // head_ reaches 1.
        wake_.wait(lock, [this] { return stopping_ || (started_ < paths_.size() && started_ < head_ + kAhead); });
        if (stopping_ || started_ >= paths_.size()) return;
        Parse* parse = work_[started_];
        // Advanced before the lock is released, so skipTo sees this parse as started and does not
        // free it.
        const std::size_t index = started_++;
        if (!parse) continue;   // skipped before it started
        const UnicodeString path = paths_[index];
        lock.unlock();
        if (MoPath::isAbsolute(path)) {
            try {
                parse->document = loadXmlDocument(path, &parse->result);
            } catch (...) {
                parse->failure = std::current_exception();
            }
        }
        lock.lock();
        // The worker's last touch of the parse; after this the reader may destroy it.
        parse->finished.store(true, std::memory_order_release);
        wake_.notify_all();
    }
}

// Moves forward only. With head_ 1, started_ 3 and index 5, files 1 and 2 are freed if finished,
// and 3 and 4 are never parsed.
void MoXmlParseAhead::skipTo(std::size_t index) {
    std::lock_guard lock(mutex_);
    for (; head_ < index && head_ < parses_.size(); ++head_) {
        // One being parsed stays until the end; the worker still writes to it.
        if (head_ >= started_) {
            work_[head_] = nullptr;
            parses_[head_].reset();
        } else if (parses_[head_]->isFinished()) {
            parses_[head_].reset();
        }
    }
    wake_.notify_all();
}

// The caller must keep an unfinished parse alive until wait returns, since the worker still writes
// to it.
std::unique_ptr<MoXmlParseAhead::Parse> MoXmlParseAhead::take(const UnicodeString& path) {
    std::unique_lock lock(mutex_);
    if (head_ >= paths_.size() || paths_[head_] != path || !MoPath::isAbsolute(path)) return nullptr;
    std::unique_ptr<Parse> parse = std::move(parses_[head_++]);
    wake_.notify_all();
    return parse;
}

void MoXmlParseAhead::wait(const Parse& parse) {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [&parse] { return parse.finished.load(std::memory_order_acquire); });
}

MoXmlParseAhead* MoXmlParseAhead::current() { return tInstalled; }

// Remembers the previous instance, so nested guards unwind in reverse order.
MoXmlParseAhead::Installed::Installed(MoXmlParseAhead& ahead) : previous_(tInstalled) { tInstalled = &ahead; }

MoXmlParseAhead::Installed::~Installed() { tInstalled = previous_; }
