// Toolbar1 and the panel's texts, on an open panel whose roster has no rows.

#include "multi_fixture.h"

#include "shell/def_module.h"
#include "shell/m_str.h"
#include "shell/panel_recaption.h"
#include "shell/plain_text.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>

#include <utility>
#include <vector>

namespace {

// Opens the panel on an empty roster, drives it through its toolbar actions, and reads the outcome
// back from button states, widget visibility and the panel's own state. SetUp runs before each
// test, so a click sequence starts from a newly opened panel. The tests look at the display-mode
// and view buttons, the set-up panels that cover the matrix, the way back from a file view, the
// button faces, and a change of language. The language test writes to the global MStr and has to
// put it back.
class ToolbarTest : public MultiPanelTest {
protected:
    void SetUp() override {
        start({{"00:20V/10A"}});
        // The roster is cut to no rows before the panel opens, so that the panel never sees the
        // rows at opening.
        keepRosterRows(0);
        openMulti();
    }
    // The pressed two-state buttons, and the display mode.
    QString buttonStates() const {
        // Numbers are collected in ascending order, so a state has one spelling, such as "3,7 mode
        // 1", and can be compared as text.
        QStringList pressed;
        for (int b = 1; b <= 17; ++b)
            if (window().pressed(b))
                pressed << QString::number(b);
        return pressed.join(',') + " mode " + QString::number(multi->state.DisplayMode);
    }
};

TEST_F(ToolbarTest, ClicksSetTheTwoStateButtonsAsTheTableSays) {
    struct Click {
        int button;
        const char* after; // pressed buttons and display mode after the click
    };
    // The panel opens with button 3 (mode 1, from the seeded "ShowTandL") and 7 pressed.
    const Click clicks[] = {
        {2, "2,7 mode 0"}, {4, "4,7 mode 2"},     {4, "4,7 mode 2"},  {3, "3,7 mode 1"},
        {6, "3,6 mode 1"}, {6, "3,6 mode 1"},     {7, "3,7 mode 1"},  {9, "3,7,9 mode 1"},
        {9, "3,7 mode 1"}, {10, "3,7,10 mode 1"}, {10, "3,7 mode 1"},
    };
    ASSERT_EQ(buttonStates(), "3,7 mode 1");
    // The rows build on each other: a row's expectation holds after the clicks above it. Buttons
    // 2, 3 and 4 release one another and set modes 0, 1 and 2, as do 6 and 7 for the view, so
    // clicking a pressed one changes nothing. Buttons 9 and 10 toggle, which is why they appear
    // twice.
    for (const Click& click : clicks) {
        SCOPED_TRACE(click.button);
        window().button(click.button)->trigger();
        EXPECT_EQ(buttonStates(), click.after);
    }
}

TEST_F(ToolbarTest, SeparatorsAndIndexesOutsideTheToolbarDoNothing) {
    const QString before = buttonStates();
    for (int index : {-1, 0, 1, 5, 8, 11, 18, 99}) {
        SCOPED_TRACE(index);
        // The handler is called directly because indexes such as -1, 0 and 99 have no button to
        // trigger.
        multi->Toolbar1_ButtonClick(index);
        EXPECT_EQ(buttonStates(), before);
    }
    EXPECT_TRUE(window().PBM()->isVisibleTo(window().form()));
    EXPECT_FALSE(window().PBC()->isVisibleTo(window().form()));
}

TEST_F(ToolbarTest, SetUpPanelsCoverTheMatrixWhileTheirButtonIsPressed) {
    const MultiWindowControls w = window();
    // isVisibleTo tells whether the widget would show if the form did, so the checks don't depend
    // on the form being on screen.
    const auto shown = [&](QWidget* widget) { return widget->isVisibleTo(w.form()); };
    w.button(9)->trigger();
    EXPECT_TRUE(shown(w.PBC()));
    EXPECT_FALSE(shown(w.PBM()));
    EXPECT_FALSE(shown(w.VS1()));
    w.button(9)->trigger();
    EXPECT_FALSE(shown(w.PBC()));
    EXPECT_TRUE(shown(w.PBM()));
    EXPECT_TRUE(shown(w.VS1()));

    // The thumbnail-size panel ticks "Scale 4:3" from SYS and hides the axis-range bar.
    for (const char* scale : {"Y", "N"}) {
        SCOPED_TRACE(scale);
        // The property is written before the click because the tick is taken from it as the panel
        // appears. Going from Y to N on one open panel shows that the value is read again at the
        // second opening.
        execute("UPDATE SYS SET Property = ? WHERE Object = 'Scale43'", {QString(scale)});
        w.button(10)->trigger();
        EXPECT_TRUE(shown(w.PBT()));
        EXPECT_FALSE(shown(w.PBM()));
        EXPECT_FALSE(shown(w.Toolbar2()));
        EXPECT_EQ(w.Check1()->isChecked(), QString(scale) == "Y");
        w.button(10)->trigger();
        EXPECT_FALSE(shown(w.PBT()));
        EXPECT_TRUE(shown(w.PBM()));
    }
    // Button 16 leaves a file view: disabled at opening, it is the way back to live polling.
    EXPECT_FALSE(w.button(16)->isEnabled());
    // The state of a file view is set up by hand: button 9 disabled, 16 enabled, a leftover
    // reading in slot 4 and the poll timer stopped. One click on 16 has to undo the four together.
    w.button(9)->setEnabled(false);
    w.button(16)->setEnabled(true);
    multi->state.Supply[4].Samples[0][0] = 3.0f;
    multi->TimerGETD.stop();
    w.button(16)->trigger();
    EXPECT_TRUE(w.button(9)->isEnabled());
    EXPECT_FALSE(w.button(16)->isEnabled());
    // The end mark in column 0 means an empty history, so the file's readings can't mix with live
    // ones.
    EXPECT_EQ(multi->state.Supply[4].Samples[0][0], multi_panel::kEndOfHistory);
    EXPECT_TRUE(multi->TimerGETD.isActive());
}

TEST_F(ToolbarTest, EveryButtonShowsItsOwnPictureAndItsTooltip) {
    const MultiWindowControls w = window();
    const std::pair<int, const char*> buttons[] = {
        {2, "Show Digital"},
        {3, "Show Log"},
        {4, "Show Digital and Log"},
        {6, "Single Alleyway Display"},
        {7, "Multi Alleyway Display"},
        {9, "Multi Power Suppply Connect Setup"},
        {10, "Log Thumbnails Setup"},
        {12, "Save Log"},
        {13, "Delete Log"},
        {14, "Export to .xls file"},
        {15, "Open .xls file"},
        {16, "Colse file Log of xls type"},
        {17, "Print Log"},
    };
    std::vector<std::pair<int, QImage>> pictures;
    for (const auto& [button, tip] : buttons) {
        SCOPED_TRACE(button);
        QAction* action = w.button(button);
        EXPECT_EQ(action->toolTip(), tip);
        ASSERT_FALSE(action->icon().isNull());
        // The button shows its picture, not a text, and names itself by its tooltip.
        const auto* face = qobject_cast<QToolButton*>(w.Toolbar1()->widgetForAction(action));
        // A null face has to stop the test here, since the next lines dereference it.
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->toolButtonStyle(), Qt::ToolButtonIconOnly);
        EXPECT_EQ(face->accessibleName().isEmpty() ? face->text() : face->accessibleName(), tip);
        // QIcon has no comparison, so the icons are rendered at one size and compared later as
        // images, pixel by pixel.
        pictures.emplace_back(button, action->icon().pixmap(32, 32).toImage());
    }
    // No two buttons look alike.
    for (std::size_t i = 0; i < pictures.size(); ++i)
        for (std::size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_NE(pictures[i].second, pictures[j].second)
                << "buttons " << pictures[i].first << " and " << pictures[j].first;
    // The separators show nothing.
    for (int separator : {1, 5, 8, 11})
        EXPECT_TRUE(w.button(separator)->isSeparator()) << separator;
}

TEST_F(ToolbarTest, TextsComeFromMStrAsPlainTextAndStatusPanelsKeepTheirValues) {
    const MultiWindowControls w = window();
    EXPECT_EQ(w.button(2)->toolTip(), "Show Digital");
    EXPECT_EQ(w.button(9)->toolTip(), "Multi Power Suppply Connect Setup");
    EXPECT_EQ(w.button(16)->toolTip(), "Colse file Log of xls type");
    EXPECT_EQ(w.CmdAutoScan()->text(), "AutoScan Connect");
    EXPECT_EQ(w.Label1(4)->text(), "SetV:");
    EXPECT_EQ(w.Label1(1)->text(), "Height:");
    EXPECT_EQ(w.connectGrid().text(0, 4), "Description");

    // MStr is global. The copy is put back right after the texts are applied and before the
    // checks, so later tests meet the usual language.
    const MStrRecord saved = MStr;
    MStr.Show_Log = "<b>Kurve</b>";
    MStr.Connect = "Verbunden";
    MStr.View = "Ansicht";
    MStr.Address = "Adresse";
    MStr.SetC = "StromS";
    MStr.Close = "Schliessen";
    // The panel is given a value of its own, to show that a new caption replaces "Address" and
    // keeps the 7, which comes back in two digits as 07.
    w.StatusPanels(1)->setText("Address : 7");
    DefModule::ApplyLanguageMultiFrm();
    MStr = saved;

    // Qt would render a tooltip with tags as rich text, so the expected tooltip is the one
    // plainToolTip makes of the raw text.
    EXPECT_EQ(w.button(3)->toolTip(), shell::plainToolTip("<b>Kurve</b>"));
    EXPECT_EQ(w.Label1(5)->text(), "StromS:");
    EXPECT_EQ(w.CmdOKConnect()->text(), "Schliessen");
    EXPECT_EQ(w.connectGrid().text(0, 0), "Adresse");
    EXPECT_EQ(w.connectGrid().text(0, 2), "Verbunden");
    EXPECT_EQ(statusPanel(1), "Adresse : 07");
    EXPECT_EQ(statusPanel(8), "Verbunden:0");
    EXPECT_EQ(statusPanel(9), "Visible:0");
    EXPECT_EQ(statusPanel(10), "Ansicht:Now");
}

} // namespace
