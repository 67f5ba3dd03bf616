/* Usage-log client library. Hands usage records to the separate sender
 * program, which stores and uploads them; starts the sender when it is not
 * running. No function waits for the sender, reports a failure or throws.
 * Texts are NUL-terminated UTF-8 owned by the caller for the call only. */
#ifndef QDLOG_H
#define QDLOG_H

#include <stdbool.h>
#include <stdint.h>

#define QDLOG_EXPORT __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

/* Stores the settings, starts the sender (senderPath; empty: never) when
 * none runs for appId and registers this client under appId + "_client".
 * An empty prefix becomes "qdlog"; interval 0 leaves the sender's default.
 * Null texts count as empty. */
QDLOG_EXPORT void qdlogInit2(const char* senderPath, const char* appId, const char* host, uint32_t port,
                             const char* prefix, const char* build, uint32_t intervalMs);
/* qdlogInit2 with an empty prefix and build text and interval 0. */
QDLOG_EXPORT void qdlogInit(const char* senderPath, const char* appId, const char* host, uint32_t port);

/* Queues the record line { "ver":100, "build":"<build>", "<key>":<value> }
 * and hands every queued line to a running sender. Nothing happens for a
 * null or empty key or value, or while sending is disabled. The value is
 * one JSON value without line feeds; the key needs no escaping. */
QDLOG_EXPORT void qdlogLogAdd(const char* key, const char* value);
/* A "boot" record of the local time now, remembered for the exit record. */
QDLOG_EXPORT void qdlogLogBootTime(void);
/* An "exit" record of the local time now and the seconds since the boot record. */
QDLOG_EXPORT void qdlogLogExitTime(void);

/* True discards new records and tells a running sender at once, which then
 * uploads nothing and deletes the logs it has not sent; false accepts
 * records again and tells the sender so. */
QDLOG_EXPORT void qdlogDisable(bool disable);

/* Writes <home>/Documents/Quendrith/qdlog/<appId>, cut to size - 1 bytes and
 * NUL-terminated (nothing for size 0). 1 when written, 0 without a home
 * folder (the buffer is then untouched). */
QDLOG_EXPORT int32_t qdlogGetDataPath(char* buffer, uint32_t size);

/* Hands the queued lines to a running sender once more (only while sending
 * is enabled) and gives up the client's name; the sender then ends. */
QDLOG_EXPORT void qdlogRelease(void);

#ifdef __cplusplus
}
#endif

#endif
