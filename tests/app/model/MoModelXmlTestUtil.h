#pragma once
// Writing an object into a small document and reading one back, for the
// part, model and binding tests.

#include "app/serialization/MoEditorVersion.h"
#include "app/serialization/MoXmlInputArchive.h"
#include "app/serialization/MoXmlOutputArchive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

class MoXmlScratch {
public:
    MoXmlScratch()
        : path_((std::filesystem::temp_directory_path() /
                 ("mo-modelxml-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".xml"))
                    .string()) {}
    ~MoXmlScratch() {
        std::filesystem::remove(path_);
        MoSetEditorVersionToSave(MoEditorVersionId::v6_5);
    }

    // The document text of the object written into the element "Item" for
    // the editor version.
    template <typename T>
    std::string write(const T& object, MoEditorVersionId version = MoEditorVersionId::v6_5) {
        MoSetEditorVersionToSave(version);
        {
            MoXmlOutputArchive archive{UnicodeString(path_)};
            archive.createRootElement(u"MoTest", u"", u"1.00.00", u"");
            const auto previous = archive.enterElement(u"Item");
            const_cast<T&>(object).save(archive, 0);
            archive.popNode(previous);
            EXPECT_TRUE(archive.saveDocument());
        }
        MoSetEditorVersionToSave(MoEditorVersionId::v6_5);
        std::ifstream in(path_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Reads the element "Item" of a whole document text into the object.
    template <typename T>
    bool read(const std::string& document, T& object) {
        std::ofstream(path_, std::ios::binary) << document;
        MoXmlInputArchive archive;
        if (!archive.loadDocument(UnicodeString(path_)) || !archive.readRootElement(nullptr, nullptr, nullptr, nullptr))
            return false;
        const auto previous = archive.enterElement(u"Item");
        if (!previous) return false;
        const bool ok = object.load(archive, 0);
        archive.popNode(previous);
        return ok;
    }

    // A document whose "Item" holds the body.
    static std::string document(const std::string& body) {
        return "<?xml version=\"1.0\"?>\n<MoTest>\n<Item>" + body + "</Item>\n</MoTest>\n";
    }

private:
    std::string path_;
};

inline bool moContains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
