#pragma once
// The key bindings table of "MoKeyBindings.xml": command names tied to
// accelerator texts, read and written faithfully (comments, unknown
// attributes and order survive), and the merge of a user's table into a
// newer default table.

#include "platform/rtl/UnicodeString.h"

#include <cstdint>
#include <map>
#include <vector>

using MoKeyBindingsAttributes = std::map<UnicodeString, UnicodeString>;

class MoKeyBindingsItem {
public:
    bool isComment = false;
    // A non-empty separator opens a group; commands match within their group.
    UnicodeString Separator;
    UnicodeString Command;
    UnicodeString Accel;
    bool WinHide = false;
    bool MacHide = false;
    bool Visible = true;
    UnicodeString Target;
    std::uint32_t Group = 0;
    std::uint32_t Conflict = 0;
    UnicodeString Require;
    // The comment's text for a comment entry.
    UnicodeString Comment;
    MoKeyBindingsAttributes extraAttributes;
};

class MoKeyBindings {
public:
    // False, with the table unchanged, for an unreadable or malformed file
    // or one without the root element; false with the items unchanged for
    // a root without a version.
    bool loadXML(const UnicodeString& path);
    // Replaces the file as a whole; a failed write leaves the old file.
    bool saveXML(const UnicodeString& path) const;
    // Merges the user's table into this (newer default) one: matched
    // commands take the user's accelerator, the user's extra commands and
    // groups are kept. Always true.
    bool Merge(const MoKeyBindings& other);

    UnicodeString version;
    MoKeyBindingsAttributes attributes;
    std::vector<MoKeyBindingsItem> items;
};

// Text of the XML library (UTF-8); an empty or null text gives empty.
UnicodeString toMOKEString(const char* text);
