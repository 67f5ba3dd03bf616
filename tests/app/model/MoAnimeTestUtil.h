#pragma once
// Helpers of the animation tests: a scratch file per test, writing one
// object into a document and reading one back from text, and switching the
// editor version being saved for.

#include "app/serialization/MoEditorVersion.h"
#include "app/serialization/MoXmlInputArchive.h"
#include "app/serialization/MoXmlOutputArchive.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

inline std::string moReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void moWriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A file name of the running test in the temporary folder.
inline std::string moScratchPath(const std::string& suffix) {
    return (std::filesystem::temp_directory_path() /
            ("mo-anime-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + suffix))
        .string();
}

// Saves for the version while it lives.
class MoSaveVersion {
public:
    explicit MoSaveVersion(MoEditorVersionId id) : previous_(MoGetEditorVersionToSave()) { MoSetEditorVersionToSave(id); }
    ~MoSaveVersion() { MoSetEditorVersionToSave(previous_); }

private:
    MoEditorVersionId previous_;
};

// The document text of what write puts into the root element "T".
inline std::string moWriteElement(const std::function<void(MoXmlOutputArchive&)>& write) {
    const std::string path = moScratchPath(".xml");
    {
        MoXmlOutputArchive archive{UnicodeString(path)};
        archive.createRootElement(u"T", u"", u"1.00.00", u"");
        write(archive);
        EXPECT_TRUE(archive.saveDocument());
    }
    std::string text = moReadText(path);
    std::filesystem::remove(path);
    return text;
}

// Reads from the root element of the document text (or of "<T>body</T>").
inline bool moReadElement(const std::string& text, const std::function<bool(MoXmlInputArchive&)>& read) {
    const std::string path = moScratchPath(".xml");
    moWriteText(path, text.rfind("<?xml", 0) == 0 ? text : "<?xml version=\"1.0\"?>\n<T>" + text + "</T>");
    MoXmlInputArchive archive;
    bool ok = archive.loadDocument(UnicodeString(path)) && archive.readRootElement(nullptr, nullptr, nullptr, nullptr) &&
              read(archive);
    std::filesystem::remove(path);
    return ok;
}
