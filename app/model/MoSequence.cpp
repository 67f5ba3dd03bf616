#include "app/model/MoSequence.h"

#include "app/model/MoSequencePack.h"
#include "app/serialization/MoValueTextForms.h"

bool MoSequenceItem::save(MoXmlOutputArchive& archive, unsigned int) const {
    archive & makeXmlNameValue(u"refAnimePack", refAnimePack);
    archive & makeXmlNameValue(u"refAnime", refAnime);
    archive & makeXmlNameValue(u"repeatCount", repeatCount);
    return true;
}

bool MoSequenceItem::load(MoXmlInputArchive& archive, unsigned int) {
    archive & makeXmlNameValue(u"refAnimePack", refAnimePack);
    archive & makeXmlNameValue(u"refAnime", refAnime);
    archive & makeXmlNameValue(u"repeatCount", repeatCount);
    return true;
}

MoSequence::MoSequence() { classId = MoClassId::sequence; }

MoSequence::MoSequence(const MoSequence& other)
    : MoProjectItem(other), index(other.index), type(other.type), list(other.list), pack_(other.pack_) {
    classId = MoClassId::sequence;
}

MoSequence::~MoSequence() = default;

bool MoSequence::setName(const UnicodeString& newName, UnicodeString* suggestion) {
    if (pack_) return pack_->changeSequenceName(this, newName, suggestion);
    name = newName;
    return true;
}

void MoSequence::onDirtyChanged(bool newModified) {
    if (newModified && pack_) pack_->setDirty(true);
}

void MoSequence::copy(const MoSequence& other) {
    name = other.name;
    pack_ = other.pack_;
    index = other.index;
    type = other.type;
    list = other.list;
}

template <typename Archive>
bool MoSequence::serialize(Archive& archive, unsigned int version, bool) {
    archive & makeXmlNameValue(UnicodeString(), static_cast<MoProjectItem&>(*this), false);
    archive & makeXmlNameValue(u"index", index);
    serializeEnumByName(archive, u"type", &type, false);
    archive & makeXmlNameValue(u"list", list);
    return true;
}

bool MoSequence::save(MoXmlOutputArchive& archive, unsigned int version) const {
    return const_cast<MoSequence*>(this)->serialize(archive, version, true);
}

bool MoSequence::load(MoXmlInputArchive& archive, unsigned int version) {
    serialize(archive, version, false);
    return true;
}
