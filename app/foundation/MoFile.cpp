/*
 * Opens, writes, reads and closes one file through a stream and a text writer laid over it, and
 * offers static file operations that test their paths before calling the runtime library. Library
 * exceptions caught on the way become a false result, a 0 size or a message box, many of them
 * leaving details in the static errorCode and errorMessage. Opening an object again closes its
 * earlier file first. The rest finds or makes the product data folder and screens addresses before
 * the desktop opens them.
 */
#include "app/foundation/MoFile.h"

#include "app/foundation/MoLog.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoPath.h"
#include "app/foundation/MoUnicode.h"
#include "app/foundation/MoShellUtil.h"
#include "platform/os/MoCoreLib.h"
#include "platform/os/MoLaunch.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/IOUtils.h"
#include "platform/rtl/MoAtomicFile.h"
#include "platform/rtl/SysUtils.h"

#include <cerrno>
#include <cstdio>

std::int32_t MoFile::errorCode = 0;
UnicodeString MoFile::errorMessage;

namespace {

void noteFailure(std::int32_t code, const UnicodeString& message) {
    MoFile::errorCode = code;
    MoFile::errorMessage = message.IsEmpty() ? SysErrorMessage(code) : message;
}

// Rethrowing inside the try lets the catch clauses sort the failure by type; EInOutError must
// stand before Exception, or its own number would be lost to 1000.
void noteFailure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const EInOutError& e) {
        noteFailure(e.ErrorCode, e.Message());
    } catch (const Exception& e) {
        noteFailure(1000, e.Message());
    } catch (...) {
        MoFile::errorCode = -1;
        MoFile::errorMessage = u"Unknown";
    }
}

bool copyOrMove(const UnicodeString& source, const UnicodeString& destination, bool ask, bool move) {
    // The question comes before the remaining checks, so a Yes can still end in false, for example
    // when the source is missing.
    if (ask && MoFile::exists(destination, true)) {
        const UnicodeString shown = MoPath::toMessagePath(destination);
        // Only a Yes overwrites: a box closed without an answer keeps the file.
        if (showMessage(MoMessageId::QueryOverwriteFile, {shown}) != MoQueryResult::Yes) return false;
    }
    if (!MoFile::exists(source, true)) return false;
    if (source == destination) return false;
    if (destination.Pos(u"*") != 0) return false;
    if (!MoFile::isPathWritable(destination)) return false;
    try {
        if (move) TFile::Move(source, destination);
        else TFile::Copy(source, destination, true);
        return true;
    } catch (const EInOutError& e) {
        MoFile::errorCode = e.ErrorCode;
    } catch (const Exception&) {
    }
    return false;
}

}  // namespace

MoFile::~MoFile() { close(); }

bool MoFile::open(const UnicodeString& path, Mode mode, Access access) {
    close();
    // Settled before the probe below, which makes a missing file and would let exists answer true.
    const bool create = mode == CreateOrTruncate || (mode == Append && !exists(path, true));
    const std::uint16_t accessMode = access == Read ? fmOpenRead : access == Write ? fmOpenWrite : fmOpenReadWrite;
    if (access != Read) {
        // The program's own text files (its log) are added to in place: a
        // device or a pipe found there is left as found, never written.
        if (const char* kind = MoNoRegularFileAt(toUtf8String(path))) {
            noteFailure(EEXIST, MoPath::toMessagePath(path) + u" is " + UnicodeString(kind) +
                                    u", not a file: it was left as it is.");
            return false;
        }
        // Makes a missing file (and proves the path can be written) before
        // the stream opens it.
        std::FILE* probe = std::fopen(toUtf8String(path).c_str(), "a+");
        if (!probe) return false;
        std::fclose(probe);
    }
    try {
        stream_ = create ? new TFileStream(path, fmCreate) : new TFileStream(path, accessMode | fmShareDenyNone);
        if (mode == Append) stream_->Seek(0, TSeekOrigin::soEnd);
    } catch (...) {
        // stream_ is still null when the constructor threw, and holds an open stream when the Seek
        // did; both cases end with a closed object.
        delete stream_;
        stream_ = nullptr;
        noteFailure(std::current_exception());
        return false;
    }
    writer_ = new TStreamWriter(stream_);
    return true;
}

void MoFile::close() {
    // The writer was built on the stream, so it goes first.
    delete writer_;
    writer_ = nullptr;
    delete stream_;
    stream_ = nullptr;
}

bool MoFile::write(const UnicodeString& text) {
    try {
        // Throwing here sends a closed file down the same path as a failed write, so the caller
        // gets false and no exception.
        if (!writer_) throw EStreamError(u"File is not open");
        writer_->Write(text);
        return true;
    } catch (const EInOutError& e) {
        noteFailure(e.ErrorCode, e.Message());
    } catch (...) {
        errorCode = -1;
        errorMessage = u"Unknown";
    }
    return false;
}

bool MoFile::read(void* buffer, std::int32_t count, std::int32_t* countRead) {
    if (!stream_) return false;
    try {
        // Reaching the end of the file is no failure: the result is true and countRead tells how
        // many bytes arrived, possibly 0.
        const int n = stream_->Read(buffer, count);
        if (countRead) *countRead = n;
        return true;
    } catch (const EInOutError& e) {
        errorCode = e.ErrorCode;
    } catch (...) {
    }
    return false;
}

// 0 also stands for a closed file or a failed query, so it does not prove the file empty.
std::int64_t MoFile::size() const {
    if (!stream_) return 0;
    try {
        return stream_->Size();
    } catch (const Exception&) {
        return 0;
    }
}

bool MoFile::exists(const UnicodeString& path, bool followLink) { return TFile::Exists(path, followLink); }

bool MoFile::copy(const UnicodeString& source, const UnicodeString& destination, bool askBeforeOverwrite) {
    return copyOrMove(source, destination, askBeforeOverwrite, false);
}

bool MoFile::move(const UnicodeString& source, const UnicodeString& destination, bool askBeforeOverwrite) {
    return copyOrMove(source, destination, askBeforeOverwrite, true);
}

bool MoFile::del(const UnicodeString& path) {
    if (!exists(path, true) || !isPathWritable(path)) return false;
    try {
        TFile::Delete(path);
        return true;
    } catch (const EInOutError& e) {
        errorCode = e.ErrorCode;
    } catch (const Exception&) {
    }
    return false;
}

bool MoFile::trash(const UnicodeString& path) {
    if (!exists(path, true) || !isPathWritable(path)) return false;
    return MoCoreLib_recycleFile(toUtf8String(path).c_str());
}

// Tests the folder that holds the path, not the file itself, so the file need not exist yet; an
// empty path passes.
bool MoFile::isPathWritable(const UnicodeString& path) {
    return path.IsEmpty() || MoPath::isWritable(MoPath::getDirectory(path));
}

bool MoFile::rename(const UnicodeString& from, const UnicodeString& to) {
    if (!exists(from, true)) return false;
    // The hop through a temporary name lets a name change only in case of
    // its letters on file systems that ignore case. The temporary name lies
    // beside the file, so both moves are renames within one folder.
    const UnicodeString temp =
        MoPath::combine(MoPath::getDirectory(from), u"." + MoPath::getFilename(from) + u"." + TPath::GetGUIDFileName());
    // The fresh GUID in the name keeps the overwrite question from coming up here.
    if (!move(from, temp, true)) return false;
    // If the new name belongs to another file the user is asked, and a No leads to the move back
    // below. For a.txt to A.txt the old name is already gone, so no question comes even where case
    // is ignored.
    if (move(temp, to, true)) return true;
    try {
        // Calls the library directly, without the question and checks of move, and so has the
        // error text for the log.
        TFile::Move(temp, from);
    } catch (const Exception& e) {
        writeLog(MoLogLevel::error, u"Failed to rename %s. The file is kept as %s. %s",
                 {MoPath::toMessagePath(from), MoPath::toMessagePath(temp), e.Message()});
    }
    return false;
}

// Both paths are worked out on the first call, whichever is asked for, and the references stay
// valid afterwards.
const UnicodeString& getProductDataFolder(bool shared) {
    static const UnicodeString user = MoPath::combine(MoPath::documentsDirectory(false), MoGetMoDirectoryName());
    static const UnicodeString all = MoPath::combine(MoPath::documentsDirectory(true), MoGetMoDirectoryName());
    return shared ? all : user;
}

bool ensureProductDataFolder(bool shared) {
    const UnicodeString& folder = getProductDataFolder(shared);
    if (MoPath::exists(folder, true)) return true;
    // Shown in the box when the failure brought no system number, including a creation that
    // returned but left no folder.
    int code = -1;
    try {
        TDirectory::CreateDirectory(folder);
        if (MoPath::exists(folder, true)) return true;
    } catch (const EInOutError& e) {
        code = e.ErrorCode;
    } catch (const Exception&) {
    }
    MoMessageDlg(u"Failed to create Motiloom folder under Documents.\n\nerrorCode:" + IntToStr(code) + u"\n\n" + folder,
                 MoMsgDlgType::Error, MoMsgDlgBtn::OK, 0, MoMsgDlgBtn::OK);
    return false;
}

bool openUrl(const char* address) {
    if (!address || !*address) return false;
    // An address is ASCII without blanks or control bytes and begins with a
    // scheme ("https:", "file:"), so it can never read as an option.
    const std::string url(address);
    // The first colon ends the scheme: /tmp/a:b fails at its slash, -x:y at its leading hyphen,
    // and :x has no scheme at all.
    std::size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    for (std::size_t i = 0; i < url.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        if (c <= 0x20 || c >= 0x7F) return false;
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool schemeChar = letter || (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
        if (i < colon && !schemeChar) return false;
    }
    return moOpenWithDefaultHandler(url);
}
