#pragma once
// How a value set on a key merges with the key's old value: the operation
// a set of a key value takes, and the four the editor uses.

class MoKeyValue;

// Leaves in result (on entry a copy of oldValue) oldValue merged with the
// requested value.
using MoKeyValueOperation = void (*)(MoKeyValue* result, const MoKeyValue* oldValue, const MoKeyValue* requested);

// Value operations: result = requested, old + requested, old * requested,
// old / requested.
void assignKeyValue(MoKeyValue* result, const MoKeyValue* oldValue, const MoKeyValue* requested);
void addKeyValue(MoKeyValue* result, const MoKeyValue* oldValue, const MoKeyValue* requested);
void multiplyKeyValue(MoKeyValue* result, const MoKeyValue* oldValue, const MoKeyValue* requested);
void divideKeyValue(MoKeyValue* result, const MoKeyValue* oldValue, const MoKeyValue* requested);
