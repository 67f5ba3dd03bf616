#pragma once
// Quick reading of the plain decimal texts the output archive writes.

// A plain decimal shorter than 40 characters with at most 19 significant
// digits, a mantissa below 2^53 and a power of ten within 10^±22: both are
// exact doubles, so one multiplication or division gives the nearest double
// (Clinger's fast path), as a full conversion would. False for any other
// text, with out unchanged.
bool MoReadShortDecimal(const char* text, double& out);

// [-]digits, at most nine, up to the first byte that is not a digit, which is
// returned (null, with out unchanged, for a text that does not start so).
// The runtime's integer conversions read such a text as this value: plain
// decimal, never beyond the int range.
const char* MoReadShortInteger(const char* text, int& out);
