// The frame and its COM-port dialog as a person sees them: every text whole in its control, under
// no other control and over no other label; the pictures are kept in shell_looks/ beside the
// test executable.

#include "tests/shell/shell_fixture.h"

#include "shell/set_comm_frm.h"

#include "tests/support/window_looks.h"

#include <QCoreApplication>
#include <QMdiSubWindow>

namespace shell_test {
namespace {

class ShellLooksTest : public ShellTest {
protected:
    void look(QWidget* shown, const QString& view) {
        SCOPED_TRACE(view.toStdString());
        QCoreApplication::processEvents();
        EXPECT_TRUE(test_support::keepPicture(shown, QStringLiteral("shell_looks"), view));
        test_support::expectLooksRight(shown, view);
    }
};

TEST_F(ShellLooksTest, TheFrameAndTheComPortDialogShowTheirTextsWhole) {
    MDIFrm& frame = startFrame();
    frame.show();
    look(&frame, QStringLiteral("frame"));
    frame.MnuSet_Comm_Click();
    SetCommFrm* dialog = frame.setCommFrm();
    ASSERT_NE(dialog, nullptr);
    look(dialog, QStringLiteral("set_comm_frm"));
    look(&frame, QStringLiteral("frame_with_set_comm_frm"));
}

} // namespace
} // namespace shell_test
