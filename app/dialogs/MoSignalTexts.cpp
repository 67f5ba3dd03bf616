/*
 * Turns signal commands into display text by following ids through the settings' maps: a command
 * leads to its value set, that to the parameter's settings, and those to a list and its items. The
 * command text asks for each parameter's settings and hands them to the parameter text. A lookup
 * that breaks off yields null, which the next step accepts, so no caller has to check first.
 */
#include "app/dialogs/MoSignalTexts.h"

#include "app/model/MoSignal.h"
#include "app/model/MoSignalAttr.h"
#include "platform/rtl/SysUtils.h"

namespace {

// The maps must hold pointers, since a missing key gives nullptr. Using find keeps the settings
// unchanged, where operator[] would insert an entry.
template <typename Map, typename Key>
auto found(const Map& map, const Key& key) -> typename Map::mapped_type {
    const auto it = map.find(key);
    return it == map.end() ? nullptr : it->second;
}

// Spelling out the line breaks keeps a note of several lines on a single line.
UnicodeString escapedNote(const UnicodeString& note) {
    UnicodeString text = StringReplace(note, u"\t", u"\\t", TReplaceFlag::ReplaceAll);
    text = StringReplace(text, u"\r", u"\\r", TReplaceFlag::ReplaceAll);
    return StringReplace(text, u"\n", u"\\n", TReplaceFlag::ReplaceAll);
}

}  // namespace

const MoSignalParamSettings* MoFindSignalParamSettings(const MoSignal* settings, const UnicodeString& commandId,
                                                      const UnicodeString& paramId) {
    if (!settings) return nullptr;
    const MoSignalCommandSettings* command = found(settings->commandMap, commandId);
    const MoSignalValueSettings* value = command ? found(settings->valueMap, command->valueId) : nullptr;
    return value ? found(value->paramMap, paramId) : nullptr;
}

UnicodeString SignalParamToString(const MoSignalParam& param, const MoSignalParamSettings* paramSettings,
                                  const MoSignal* settings) {
    switch (param.type) {
    case MoSignalParamType::index: {
        // Both pointers are tested because a caller may have settings but no match for the
        // parameter.
        const MoSignalListSettings* list =
            paramSettings && settings ? found(settings->listMap, paramSettings->listId) : nullptr;
        const MoSignalListItem* item = list ? found(list->itemMap, param.intValue()) : nullptr;
        return item ? item->name : UnicodeString(u"?");
    }
    case MoSignalParamType::integer: return Format(u"%d", {param.intValue()});
    case MoSignalParamType::floating: return Format(u"%.3f", {static_cast<double>(param.floatValue())});
    default: return UnicodeString();
    }
}

UnicodeString SignalCommandToString(const MoSignalCommand& command, const MoSignal* settings) {
    const MoSignalCommandSettings* definition = settings ? found(settings->commandMap, command.commandId) : nullptr;
    UnicodeString text = definition ? definition->name : UnicodeString(u"?");
    // Without parameters the brackets hold just their own padding, two spaces from each side:
    // "name  [    ]".
    text += u"  [  ";
    bool first = true;
    for (const MoSignalParam& param : command.params) {
        text += first ? u"  " : u"  ,";
        first = false;
        text += SignalParamToString(param, MoFindSignalParamSettings(settings, command.commandId, param.paramId),
                                    settings);
    }
    text += u"  ]";
    if (!command.note.IsEmpty()) text += u"  \"" + escapedNote(command.note) + u"\"";
    return text;
}
