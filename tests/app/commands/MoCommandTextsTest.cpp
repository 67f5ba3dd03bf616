// Every UI text and message the commands show is in the shipped text table,
// in each of the three languages.

#include "app/foundation/MoStringTable.h"
#include "app/foundation/MoUnicode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Ids are looked up by exact spelling, so an entry has to match the table's id letter for letter.
const char* const kTexts[] = {
    // project and file commands
    "FileDialogTitleNewProject", "FileDialogTitleSaveAs", "Message_QuerySaveAllAndNewProject",
    "Message_QuerySaveAllFiles", "Message_QueryOverwriteFile", "Message_ErrorProjectFileAlreadyRegisterd",
    "Message_ErrorFileLoadFailed", "Message_ErrorFileSaveFailed", "Message_QueryApplyMeshWeightAll",
    // windows, cells, animations
    "Layout", "InputLayoutNameDlg", "InputNewNameDlgDesc", "FileDialogSelectRefImageFile",
    "Message_QueryNeedsToSaveBeforeReload", "Message_InfoDeleteMeshCell", "Message_QueryDeleteUsingCell",
    "Message_InfoCellEnableMesh", "Message_InfoCellDisenabledMesh", "Message_NotifyIgnoredScaleKeyPosAnimes",
    // renames and cell tags
    "InputNameDlg", "InputNameDlgDesc", "CellTagSelector_Caption", "CellTagOrganizer_Caption",
    "Message_InfoNoPartsReferringToActiveCellFound",
    // conversion and optimisation
    "ProgressDialogProcessConverting", "Message_ProjectOptimizeErrorRepath", "Message_InfoConversionResultNothingDone",
    "Message_InfoConversionResult", "Message_ProjectOptimizeNotice",
    // web pages
    "UrlVer6IntroductionPage", "UrlShortcutListPage", "UrlFaqPage", "UrlUserGuidePage", "UrlMoviePage",
    "UrlDownloadPage", "UrlCommunityPage", "UrlHomePage", "UrlSupportPage", "UrlLabsInfoPage",
};

// The resource is read once and parsed anew for each language, so a failure names the language
// index from the trace and the id.
TEST(MoCommandTexts, EveryTextTheCommandsShowIsInEachLanguage) {
    std::string bytes;
    ASSERT_TRUE(MoLoadTextResource(u"locale_texts", bytes));
    // The index is cast straight to MoLanguage, so the loop covers the enumerators with the values
    // 0, 1 and 2.
    for (int language = 0; language < 3; ++language) {
        SCOPED_TRACE(language);
        // A fresh table for each pass, so a text loaded for one language cannot stand in for one
        // missing in the next.
        std::unique_ptr<TextResourceManager> table(TextResourceManager::newInstance());
        ASSERT_TRUE(table->initWithMemory(bytes.data(), static_cast<int>(bytes.size()),
                                          static_cast<MoLanguage>(language), false));
        for (const char* id : kTexts) {
            // A missing id ends the test at once, before its text is asked for. An empty text is
            // only recorded, and the loop goes on to the remaining ids.
            ASSERT_TRUE(table->existsText(std::string(id))) << id;
            EXPECT_FALSE(table->getText(std::string(id)).IsEmpty()) << id;
        }
    }
}

}  // namespace
