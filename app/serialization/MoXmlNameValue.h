#pragma once
// One named value handed to the XML archives. It refers to the caller's
// name and variable and owns nothing: build it inside the call that uses it.

#include "platform/rtl/UnicodeString.h"

#include <concepts>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <set>
#include <type_traits>
#include <vector>

class MoXmlOutputArchive;
class MoXmlInputArchive;

extern const UnicodeString gMoEmptyString;

template <typename T>
struct MoXmlNameValue {
    const UnicodeString& name;   // empty: none
    std::int32_t index;          // child position when reading by position; -1: none
    T& value;
    bool asAttribute;
};

template <typename T>
MoXmlNameValue<T> makeXmlNameValue(const UnicodeString& name, T& value, bool asAttribute = false) {
    return {name, -1, value, asAttribute};
}

template <typename T>
MoXmlNameValue<T> makeXmlNameValue(std::int32_t index, T& value, bool asAttribute = false) {
    return {gMoEmptyString, index, value, asAttribute};
}

// The plain values the archives write as text: int and long in decimal,
// float in its shortest exact form, bool as "1"/"0", texts as they are.
template <typename T>
concept MoXmlPlainValue = std::same_as<std::remove_cv_t<T>, int> || std::same_as<std::remove_cv_t<T>, long> ||
                          std::same_as<std::remove_cv_t<T>, float> || std::same_as<std::remove_cv_t<T>, bool> ||
                          std::same_as<std::remove_cv_t<T>, UnicodeString>;

// Objects that write and read themselves through the archives.
template <typename T>
concept MoXmlSavable = requires(const T& object, MoXmlOutputArchive& archive) {
    { object.save(archive, 0u) } -> std::convertible_to<bool>;
};
template <typename T>
concept MoXmlLoadable = requires(T& object, MoXmlInputArchive& archive) {
    { object.load(archive, 0u) } -> std::convertible_to<bool>;
};

namespace mo_xml_detail {

template <typename C>
struct IsSequence : std::false_type {};
template <typename T, typename A>
struct IsSequence<std::vector<T, A>> : std::true_type {};
template <typename T, typename A>
struct IsSequence<std::list<T, A>> : std::true_type {};
template <typename T, typename A>
struct IsSequence<std::deque<T, A>> : std::true_type {};
template <typename T, typename C, typename A>
struct IsSequence<std::set<T, C, A>> : std::true_type {};

template <typename C>
struct IsTextMap : std::false_type {};
template <typename V, typename C, typename A>
struct IsTextMap<std::map<UnicodeString, V, C, A>> : std::bool_constant<MoXmlPlainValue<V>> {};

} // namespace mo_xml_detail

template <typename C>
concept MoXmlSequence = mo_xml_detail::IsSequence<std::remove_cv_t<C>>::value;
template <typename C>
concept MoXmlTextMap = mo_xml_detail::IsTextMap<std::remove_cv_t<C>>::value;
