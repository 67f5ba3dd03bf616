#include "app/foundation/MoMessage.h"

#include "app/foundation/MoRecordingMessagePresenter.h"
#include "MoTestTexts.h"

#include <gtest/gtest.h>

TEST(MoMessage, CatalogueEntryThroughThePresenter) {
    MoTestTexts texts;
    ASSERT_TRUE(initMessageTable());
    MoRecordingMessagePresenter presenter;
    presenter.queuePress(MoMsgDlgBtn::OK);
    UnicodeString path(u"/home/u/walk.mopj");
    EXPECT_EQ(showMessage(MoMessageId::ErrorFileNotFound, {path}), MoQueryResult::OK);
    ASSERT_EQ(presenter.requests().size(), 1u);
    const MoMessageRequest& r = presenter.requests()[0];
    EXPECT_EQ(r.type, MoMsgDlgType::Error);
    EXPECT_EQ(r.buttons, MoMsgDlgBtn::OK);
    EXPECT_EQ(r.text, u"File could not be found.\n\n/home/u/walk.mopj");
    EXPECT_EQ(r.textId, u"Message_ErrorFileNotFound");
    EXPECT_EQ(r.arguments, std::vector<UnicodeString>{path});
    EXPECT_EQ(r.route, MoMessageRoute::SystemDialog);
}

TEST(MoMessage, EveryCatalogueTextIsInTheTable) {
    MoTestTexts texts;
    ASSERT_TRUE(initMessageTable());
    for (int id : {1, 501, 516, 666, 1001, 2001, 2015, 3001, 4001, 4002, 5001, 6001, 6005, 10001, 10017, 10024}) {
        UnicodeString text = lookupMessageText(static_cast<MoMessageId>(id));
        EXPECT_FALSE(text.IsEmpty()) << id;
        EXPECT_EQ(text.Pos(u"No text resource found"), 0) << id << " " << text;
    }
}

TEST(MoMessage, ButtonsOfEntries) {
    EXPECT_TRUE(MoMessageHasButton(MoMessageId::QuerySaveAllFiles, MoMsgDlgBtn::Cancel));
    EXPECT_FALSE(MoMessageHasButton(MoMessageId::QuerySaveAllFilesNoCancel, MoMsgDlgBtn::Cancel));
    EXPECT_TRUE(MoMessageHasButton(MoMessageId::QueryOpenGLExInitFailed, MoMsgDlgBtn::Custom1));
}

TEST(MoMessage, WithoutTextTableMessagesShowTheirIds) {
    EXPECT_FALSE(initMessageTable());
    EXPECT_EQ(getMessageText(MoMessageId::ErrorFileNotFound, nullptr, -1), u"MessageId: ErrorFileNotFound");
    EXPECT_EQ(MoGetMessageDirect_(u"Message_ErrorFileNotFound", nullptr, -1), u"MessageId:Message_ErrorFileNotFound");
    EXPECT_FALSE(isMessageTableReady());
}

TEST(MoMessage, SystemDialogGetsStandardButtonsAndYesAsDefault) {
    MoTestTexts texts;
    MoRecordingMessagePresenter presenter;
    const UnicodeString a(u"a"), none;
    showMessage(MoMessageId::QueryLinkMissingCellRefToOtherCellMap, {a, a, a, a, a, none});
    showMessage(MoMessageId::QueryOpenGLExInitFailed, {gMoNoArgsId});
    showMessage(MoMessageId::QueryDeleteLabel, {gMoNoArgsId});
    showMessage(MoMessageId::ErrorFileNotFound, {gMoNoArgsId});
    const auto& r = presenter.requests();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].buttons, MoMsgDlgBtn::Yes | MoMsgDlgBtn::No | MoMsgDlgBtn::YesToAll | MoMsgDlgBtn::NoToAll);
    EXPECT_EQ(r[1].buttons, MoMsgDlgBtn::OK);
    EXPECT_EQ(r[2].defaultButton, MoMsgDlgBtn::No);
    EXPECT_EQ(r[3].defaultButton, MoMsgDlgBtn::Yes);
    EXPECT_NE(r[3].text.Pos(u"%s"), 0) << "the no-arguments marker leaves placeholders";
    EXPECT_TRUE(r[3].arguments.empty());
}

TEST(MoMessage, MismatchedArgumentsAreFormattedSafely) {
    MoTestTexts texts;
    EXPECT_EQ(getMessageText(MoMessageId::ErrorFileSaveFailed, {UnicodeString(u"p")}),
              u"### Format Error: " + lookupMessageText(MoMessageId::ErrorFileSaveFailed));
    EXPECT_EQ(MoGetMessageDirect_(u"Message_QueryOverwriteFile", {UnicodeString(u"a.png")}),
              u"a.png already exists.\nOverwrite?");
}

TEST(MoMessage, UnknownIdIsReportedNotShown) {
    MoTestTexts texts;
    MoRecordingMessagePresenter presenter;
    EXPECT_EQ(showMessage(static_cast<MoMessageId>(42), {gMoNoArgsId}), MoQueryResult::None);
    EXPECT_TRUE(lookupMessageText(static_cast<MoMessageId>(42)).IsEmpty());
    EXPECT_TRUE(presenter.requests().empty());
}
