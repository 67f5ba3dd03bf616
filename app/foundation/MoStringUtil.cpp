/*
 * Copies texts into zero-terminated UTF-8 buffers, percent-encodes bytes, and tests or tidies
 * names. Both copy functions shorten through cutAtCharacter, so a text that does not fit is cut
 * between characters. The two allocating functions size a buffer from the text's length and let a
 * copy function fill it.
 */
#include "app/foundation/MoStringUtil.h"

#include "app/foundation/MoModule.h"
#include "app/foundation/MoPath.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// The longest prefix of at most limit bytes that ends between characters.
std::size_t cutAtCharacter(const std::string& utf8, std::size_t limit) {
    // Continuation bytes look like 10xxxxxx; while the first byte left out is one, the cut moves
    // back. "aé" has 3 bytes, so a limit of 2 gives 1.
    std::size_t n = std::min(utf8.size(), limit);
    while (n > 0 && n < utf8.size() && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;
    return n;
}

}  // namespace

char* copyToAnsiBuffer(char* destination, std::uint32_t size, const UnicodeString& text) {
    if (!destination || size == 0) return destination;
    const std::string utf8 = text.ToUtf8();
    const std::size_t n = cutAtCharacter(utf8, size - 1);
    std::memcpy(destination, utf8.data(), n);
    // Zeroes the whole rest of the buffer, at least one byte because n is at most size - 1.
    std::memset(destination + n, 0, size - n);
    return destination;
}

char* MoMakeAscString(const UnicodeString& text) {
    // At least one byte, so an empty text still has room for its terminator. The caller releases
    // the buffer with delete[].
    const std::uint32_t size = std::max<std::uint32_t>(2u * static_cast<std::uint32_t>(text.Length()), 1u);
    char* buffer = new (std::nothrow) char[size];
    return buffer ? copyToAnsiBuffer(buffer, size, text) : nullptr;
}

std::uint32_t copyToUtf8Buffer(char* destination, std::uint32_t size, const UnicodeString& text) {
    if (!destination || size == 0) return 0;
    const std::string utf8 = text.ToUtf8();
    const std::size_t n = cutAtCharacter(utf8, size - 1);
    std::memcpy(destination, utf8.data(), n);
    destination[n] = '\0';
    // The count includes the terminator: "abc" gives 4, and 0 means there was no buffer.
    return static_cast<std::uint32_t>(n + 1);
}

char* newUtf8Buffer(const UnicodeString& text) {
    // A UTF-16 unit takes at most 3 bytes in UTF-8, so this size never shortens the text.
    const std::uint32_t size = std::max<std::uint32_t>(6u * static_cast<std::uint32_t>(text.Length()), 1u);
    char* buffer = new (std::nothrow) char[size];
    if (buffer) copyToUtf8Buffer(buffer, size, text);
    return buffer;
}

std::string percentEnc(const std::string& bytes) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // The bytes must be unsigned: a negative value shifted below would index outside hex. "é"
    // gives "%C3%A9".
    for (unsigned char c : bytes) {
        if (c == 0) break;
        const bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' ||
                           c == '_' || c == '-' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

bool ObjectNameChack(const UnicodeString& name) {
    if (name.IsEmpty()) return false;
    // Each part between dots is tested, so a reserved word is refused as an extension too.
    for (const UnicodeString& part : SplitString(name, u"."))
        if (MoEqualsOSReservedWord(part)) return false;
    if (MoPath::containsInvalidFileNameChars(name)) return false;
    if (name.At(1) == u' ') return false;
    return name.Pos(u"'") == 0;
}

UnicodeString MoRemoveWasteMinusChar(const UnicodeString& text) {
    if (text.IsEmpty()) return text;
    const std::u16string& s = text.str();
    // The first character is kept whatever it is, so a leading minus survives: "-1-2" gives "-12".
    std::u16string out(1, s[0]);
    for (std::size_t i = 1; i < s.size() && s[i] != u'\0'; ++i)
        if (s[i] != u'-') out += s[i];
    return out;
}
