#pragma once
// The texts of signal commands as the signal list shows them, built from
// the names the signal settings give: the command's name, its parameters
// between brackets and its note. Unknown ids never fail: a missing command
// or list item reads "?", a number shows as it is. Nothing here changes the
// settings.

#include "platform/rtl/UnicodeString.h"

class MoSignal;
class MoSignalCommand;
class MoSignalParam;
class MoSignalParamSettings;

// "name  [    5  ,1.500  ]  \"note\"": the parameters each after "  " (the
// first) or "  ," (the others), tabs, carriage returns and line feeds of
// the note written as \t, \r and \n. Null settings: every name is "?".
UnicodeString SignalCommandToString(const MoSignalCommand& command, const MoSignal* settings);

// The value of one parameter by its own type: the list item's name for an
// index (through the parameter settings' list), the number for an integer,
// three decimals for a floating one, nothing for none.
UnicodeString SignalParamToString(const MoSignalParam& param, const MoSignalParamSettings* paramSettings,
                                  const MoSignal* settings);

// The parameter settings of a command's parameter: through the command's
// value set; null when the command, its value set or the parameter is
// missing.
const MoSignalParamSettings* MoFindSignalParamSettings(const MoSignal* settings, const UnicodeString& commandId,
                                                      const UnicodeString& paramId);
