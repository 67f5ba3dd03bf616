#pragma once
// Type of the values an attribute kind's keys hold. The number is stored in
// every key value and written as the type tag of the clipboard encoding.

enum class MoKeyValueType : int {
    invalid = -1,
    boolean, integer, floating, cellRef, partsColor, colorBlend, shader, vertex, userData, signal,
    instance, effect, deform,
    num
};
