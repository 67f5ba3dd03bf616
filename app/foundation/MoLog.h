#pragma once
// The log file and the one writer every part of the program logs through.
// Lines are appended to <product data folder>/Motiloom.log; the file is
// opened and closed for every line.

#include "platform/rtl/UnicodeString.h"
#include "platform/rtl/VarRec.h"

#include <cstdint>
#include <initializer_list>
#include <string>

class MoFile;

enum class MoLogLevel : std::int32_t { debug = 0, info = 1, warning = 2, error = 3, num = 4 };

// Marker argument for "no arguments": a one-element list holding it makes
// the text be written exactly as given, "%" included.
extern const void* const gMoNoArgsId;

// Creates or rotates the log file and writes the run's banner. The result
// text gets "Succeeded.", "Semaphore error" or the open failure.
bool setupLogFile(UnicodeString* resultMessage);

void writeLog(MoLogLevel level, const UnicodeString& format, const TVarRec* args, int high);
inline void writeLog(MoLogLevel level, const UnicodeString& format, std::initializer_list<TVarRec> args = {}) {
    writeLog(level, format, args.begin(), VarRecHigh(args));
}

// Format that never fails: a mismatch gives "### Format Error: " + format.
UnicodeString _MoString_Format_Safely(const UnicodeString& format, const TVarRec* args, int high);
inline UnicodeString _MoString_Format_Safely(const UnicodeString& format, std::initializer_list<TVarRec> args) {
    return _MoString_Format_Safely(format, args.begin(), VarRecHigh(args));
}

// Logs the UI text of "Message_" + id, filled with the arguments.
void MoLogId_(MoLogLevel level, const UnicodeString& id, const TVarRec* args, int high);
inline void MoLogId_(MoLogLevel level, const UnicodeString& id, std::initializer_list<TVarRec> args) {
    MoLogId_(level, id, args.begin(), VarRecHigh(args));
}

// A warning line written exactly as given.
void MoLogWarn(const UnicodeString& text);

// A line of time and text only (no process, thread or level), ended by LF.
void MoLogSimple(const wchar_t* text);
void MoLogSimple(const UnicodeString& text);

UnicodeString MoLogGetFullPath();
void setLogFilePath(const UnicodeString& path);
// Writes the three banner lines that open each run.
void writeLogBanner(MoFile& file);

std::string MoGetBuildEditionName();
bool MoIsBetaBuild();
