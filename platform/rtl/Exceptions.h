#pragma once
// Exception classes of the runtime library. Message() is the UI text;
// what() gives it as UTF-8 for std::exception handlers.

#include "platform/rtl/UnicodeString.h"

#include <exception>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(const UnicodeString& message) : message_(message), utf8_(message.ToUtf8()) {}
    const UnicodeString& Message() const { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    UnicodeString message_;
    std::string utf8_;
};

#define MO_RTL_EXCEPTION(Name, Base) \
    class Name : public Base {       \
    public:                          \
        using Base::Base;            \
    }

MO_RTL_EXCEPTION(EConvertError, Exception);
MO_RTL_EXCEPTION(EArgumentException, Exception);
MO_RTL_EXCEPTION(EArgumentOutOfRangeException, EArgumentException);
// An input/output failure of the operating system; ErrorCode is its errno.
class EInOutError : public Exception {
public:
    explicit EInOutError(const UnicodeString& message, int errorCode = 0)
        : Exception(message), ErrorCode(errorCode) {}
    int ErrorCode;
};

MO_RTL_EXCEPTION(EStreamError, Exception);
MO_RTL_EXCEPTION(EFileStreamError, EStreamError);
MO_RTL_EXCEPTION(EFOpenError, EFileStreamError);
MO_RTL_EXCEPTION(EFCreateError, EFileStreamError);
MO_RTL_EXCEPTION(EReadError, EStreamError);
MO_RTL_EXCEPTION(EWriteError, EStreamError);
MO_RTL_EXCEPTION(EDirectoryNotFoundException, EInOutError);
MO_RTL_EXCEPTION(EFileNotFoundException, EInOutError);
MO_RTL_EXCEPTION(EPathTooLongException, EInOutError);
MO_RTL_EXCEPTION(EOutOfMemory, Exception);
MO_RTL_EXCEPTION(EAccessViolation, Exception);
MO_RTL_EXCEPTION(EThread, Exception);
MO_RTL_EXCEPTION(EVariantError, Exception);
// A resource (an image, a form) that does not exist.
MO_RTL_EXCEPTION(EResNotFound, Exception);

// Silent exception: unwinds without a report.
MO_RTL_EXCEPTION(EAbort, Exception);
MO_RTL_EXCEPTION(EVariantTypeCastError, EVariantError);

#undef MO_RTL_EXCEPTION
