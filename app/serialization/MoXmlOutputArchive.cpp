/*
 * Builds an editor document as a tree in memory and writes it to its file in one step at the end.
 * createRootElement comes first: it sets the current element, and without one a write asserts and
 * returns false. The save templates in the header then move the current element down with
 * enterElement and back up with popNode, while writeText puts each value into whichever element is
 * current. The document's file is not touched until saveDocument, which also takes over the
 * document's error state.
 */
#include "app/serialization/MoXmlOutputArchive.h"

#include "app/foundation/MoAppVersion.h"
#include "app/foundation/MoAssert.h"
#include "app/foundation/MoFile.h"
#include "app/foundation/MoLog.h"
#include "app/progress/TLoadProgressDlg.h"
#include "app/serialization/MoEditorVersion.h"
#include "app/serialization/MoXmlPugiDom.h"
#include "app/serialization/MoXmlThreads.h"
#include "platform/rtl/MoDecimalText.h"

#include <charconv>
#include <cstring>
#include <memory>

// Static objects, because a name-value only refers to its name and the name has to outlive the
// call that writes it.
const UnicodeString MoXmlOutputArchive::kKey(u"key");
const UnicodeString MoXmlOutputArchive::kValue(u"value");

MoXmlOutputArchive::MoXmlOutputArchive(const UnicodeString& path, MoWriteTarget target)
    : path_(path), target_(target) {
    document_ = newXmlDocument(u"1.0");
    document_->SetEncoding(u"utf-8");
    document_->SetStandAlone(u"yes");
    document_->SetNodeIndentStr(u"\t");
}

bool MoXmlOutputArchive::currentExists() {
    if (currentNode_) return true;
    assertFailed(u"must exist->%s", {u"impl", UnicodeString()});
    return false;
}

bool MoXmlOutputArchive::createRootElement(const UnicodeString& rootName, const UnicodeString&,
                                           const UnicodeString& version, const UnicodeString& edition) {
    MoXmlRef<MoXmlNodeIntf> root = document_->AddChild(rootName, UnicodeString());
    if (!root) {
        writeLog(MoLogLevel::error, u"Failed to create root tag. file:%s", {path_});
        return false;
    }
    currentNode_ = root;
    root->SetAttribute(u"version", OleVariant(version));
    // When the version to save is below v6_2, the root carries only version and editorVersion.
    if (MoGetEditorVersionToSave() >= MoEditorVersionId::v6_2) root->SetAttribute(u"edition", OleVariant(edition));
    root->SetAttribute(u"editorVersion", OleVariant(getAppVersionText(false)));
    rootNode_ = root;
    return true;
}

// The result must go back to popNode even after a failure. If the child cannot be added, the
// current element becomes null and the writes below it fail as well, until popNode restores the
// parent. With an empty name the current element stays, and popNode puts the same one back.
MoXmlRef<MoXmlNodeIntf> MoXmlOutputArchive::enterElement(const UnicodeString& name) {
    MoXmlRef<MoXmlNodeIntf> previous = currentNode_;
    if (!name.IsEmpty()) currentNode_ = addChildElement(name);
    return previous;
}

void MoXmlOutputArchive::popNode(const MoXmlRef<MoXmlNodeIntf>& node) { currentNode_ = node; }

MoXmlRef<MoXmlNodeIntf> MoXmlOutputArchive::addChildElement(const UnicodeString& name) {
    if (!currentExists()) return {};
    // The cast relies on the current handle being a MoXmlNode, as the handles made by this
    // document are; popNode must not be given another kind.
    const pugi::xml_node child =
        static_cast<MoXmlNode*>(currentNode_.get())->pugiNode().append_child(MoXmlTreeName(name).c_str());
    return child ? MoXmlNode::make(child) : MoXmlRef<MoXmlNodeIntf>();
}

const char* MoXmlOutputArchive::textOf(int value, char* buffer) { return textOf(long(value), buffer); }

// The buffer passed by save has 48 bytes: 47 for the digits and one for the closing zero. A 64-bit
// long takes at most 20 characters, sign included, so the conversion has room.
const char* MoXmlOutputArchive::textOf(long value, char* buffer) {
    *std::to_chars(buffer, buffer + 47, value).ptr = 0;
    return buffer;
}

const char* MoXmlOutputArchive::textOf(float value, char* buffer) {
    const std::string text = MoDecimalText(value);
    return static_cast<const char*>(std::memcpy(buffer, text.c_str(), text.size() + 1));
}

const char* MoXmlOutputArchive::textOf(bool value, char*) { return value ? "1" : "0"; }

bool MoXmlOutputArchive::writeValue(const UnicodeString& name, const OleVariant& value, bool asAttribute) {
    return writeText(name, VarToStr(value), asAttribute);
}

bool MoXmlOutputArchive::writeText(const UnicodeString& name, const UnicodeString& text, bool asAttribute) {
    return writeText(name, __pgstr(text).c_str(), asAttribute);
}

bool MoXmlOutputArchive::writeText(const UnicodeString& name, const char* utf8, bool asAttribute) {
    bool ok = currentExists();
    if (ok) {
        // Straight into the tree behind the handle, as its own operations
        // would write the value's text.
        pugi::xml_node current = static_cast<MoXmlNode*>(currentNode_.get())->pugiNode();
        const MoXmlTreeName key(name);
        if (asAttribute) {
            // An attribute of that name is reused, so a second save replaces its value, while the
            // element branch below adds another element each time.
            pugi::xml_attribute attribute = current.attribute(key.c_str());
            if (!attribute) attribute = current.append_attribute(key.c_str());
            attribute.set_value(utf8);
        } else if (name.IsEmpty()) {
            current.append_child(pugi::node_pcdata).set_value(utf8);
        } else if (pugi::xml_node element = current.append_child(key.c_str())) {
            element.append_child(pugi::node_pcdata).set_value(utf8);
        } else {
            ok = false;
        }
    }
    if (!ok)
        writeLog(MoLogLevel::error, u"Failed to write xml node. file:%s name:%s asAttr:%d",
                 {path_, name, asAttribute ? 1 : 0});
    return ok;
}

bool MoXmlOutputArchive::saveDocument() {
    bool result = false;
    try {
        if (!MoFile::isPathWritable(path_)) {
            errorCode_ = -1;
            errorMessage_ = u"Unwritable path.";
        } else {
            if (!TLoadProgressDlg::IsActive()) {
                result = document_->SaveToFile(path_, target_);
            } else {
                MoSetXmlProgressPrefix(u"ProgressDialogProcessSaving");
                // The worker saves while this thread stays in MoWaitForXmlWorker; its result is
                // read only after that wait.
                auto worker = std::make_unique<MoXmlSaveThread>(document_, path_, target_);
                MoWaitForXmlWorker(*worker);
                result = worker->result;
                MoSetXmlProgressPrefix(UnicodeString());
            }
            // Both routes save through the same document, so its error fields describe this save
            // whichever one ran.
            errorCode_ = document_->errorCode();
            errorMessage_ = document_->errorMessage();
            leftAsFound_ = document_->leftAsFound();
        }
    } catch (...) {
        // An exception counts as a failed save and does not leave this method.
        result = false;
    }
    if (!result && !leftAsFound_)
        writeLog(MoLogLevel::error, u"Failed to save xml document. file:%s errorCode:%d reason:%s",
                 {path_, errorCode_, errorMessage_});
    return result;
}
