/*
 * Each merge but plain assignment copies the old value into result before applying the requested
 * one, so result must not be the requested object: old 6, requested 2 add up to 8.
 */
#include "app/editing/MoKeyValueOperation.h"

#include "app/model/MoKeyValue.h"

void assignKeyValue(MoKeyValue* result, const MoKeyValue*, const MoKeyValue* requested) { *result = *requested; }

void addKeyValue(MoKeyValue* result, const MoKeyValue* oldValue, const MoKeyValue* requested) {
    *result = *oldValue;
    *result += *requested;
}

void multiplyKeyValue(MoKeyValue* result, const MoKeyValue* oldValue, const MoKeyValue* requested) {
    *result = *oldValue;
    *result *= *requested;
}

void divideKeyValue(MoKeyValue* result, const MoKeyValue* oldValue, const MoKeyValue* requested) {
    *result = *oldValue;
    *result /= *requested;
}
