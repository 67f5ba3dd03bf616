// The program's own message dialog, once made, takes the message boxes.

#include "app/dialogs/MoMessageDialog.h"
#include "app/foundation/MoMessage.h"
#include "app/foundation/MoRecordingMessagePresenter.h"
#include "tests/app/foundation/MoTestTexts.h"

#include <gtest/gtest.h>

TEST(MoMessage, OwnDialogKeepsCustomButtonsAndItsDefault) {
    MoTestTexts texts;
    TMoMessageDialog dialog;
    MoRecordingMessagePresenter presenter;  // answers as closed without a button
    EXPECT_EQ(showMessage(MoMessageId::QueryOpenGLExInitFailed, {gMoNoArgsId}), MoQueryResult::Cancel);
    EXPECT_EQ(showMessage(MoMessageId::WarningCellmapIsPacked, {gMoNoArgsId}), MoQueryResult::Cancel);
    const auto& r = presenter.requests();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].route, MoMessageRoute::OwnDialog);
    EXPECT_EQ(r[0].buttons, MoMsgDlgBtn::OK | MoMsgDlgBtn::Custom1);
    EXPECT_EQ(r[1].defaultButton, MoMsgDlgBtn::No);
    EXPECT_TRUE(r[1].title.IsEmpty());
}
