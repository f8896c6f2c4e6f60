/*
 * Gives tests typed access to the controls of an open multi-supply window. Each accessor passes a
 * fixed name, and an index for control arrays, to named() or element(), which look the control up
 * below the form. Nothing is cached, so each call searches again and the object holds no state but
 * the form pointer. Tests normally get one from MultiPanelTest::window(), which makes a new one on
 * each call.
 */
#pragma once

// The controls of the open multi-supply window as a test reaches them: by their design names
// (objectName), as the accessibility tree and the operator's tools see them. A control that is
// not there fails the test with its name.

#include "multi_panel/connect_grid_view.h"
#include "multi_panel/plot_box.h"
#include "stroke_glyphs/stroke_display.h"
#include "tests/support/named_controls.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QToolBar>
#include <QWidget>

#include <stdexcept>
#include <vector>

class MultiWindowControls {
public:
    explicit MultiWindowControls(QWidget* form) : form_(form) {
        // Stopping here with a clear message keeps the lookups below from dereferencing a null
        // form.
        if (!form_)
            throw std::runtime_error("the multi-supply window is not open");
    }

    // The window itself (the MDI child's widget).
    QWidget* form() const { return form_; }

    // The caller picks the type it expects. The default suits widgets only; an action is not a
    // QWidget, so button() has to name QAction itself.
    template <class W = QWidget> W* named(const QString& name) const {
        return test_support::namedControl<W>(*form_, name);
    }
    // Builds the element's name from the array name and index, then takes the same path as
    // named(). The array name may itself contain a dot, as in "Toolbar1.Buttons" and
    // "StatusBar1.Panels".
    template <class W = QWidget> W* element(const char* array, int index) const {
        return named<W>(test_support::elementName(array, index));
    }

    // Toolbar1's buttons 1 to 17; a two-state button's pressed state.
    QAction* button(int index) const { return element<QAction>("Toolbar1.Buttons", index); }
    // A QAction that is not checkable is never checked, so this gives false for a plain push
    // button, whatever was last clicked.
    bool pressed(int index) const { return button(index)->isChecked(); }

    QToolBar* Toolbar1() const { return named<QToolBar>("Toolbar1"); }
    QComboBox* CmbSample() const { return named<QComboBox>("CmbSample"); }
    QComboBox* CmbTable() const { return named<QComboBox>("CmbTable"); }
    QLineEdit* TextSetVC(int i) const { return element<QLineEdit>("TextSetVC", i); }
    QLabel* Label1(int i) const { return element<QLabel>("Label1", i); }

    QFrame* Picture1() const { return named<QFrame>("Picture1"); }
    QFrame* PBM() const { return named<QFrame>("PBM"); }
    QScrollBar* VS1() const { return named<QScrollBar>("VS1"); }
    QFrame* PBS() const { return named<QFrame>("PBS"); }
    QFrame* PBC() const { return named<QFrame>("PBC"); }
    QFrame* PBT() const { return named<QFrame>("PBT"); }

    QFrame* TS(int i) const { return element<QFrame>("TS", i); }
    // The plots and digit displays are the program's own widget classes, so a test can use their
    // interface and not only that of a QFrame.
    multi_panel::PlotBox* TP(int i) const { return element<multi_panel::PlotBox>("TP", i); }
    stroke_glyphs::StrokeDisplay* TD(int i) const {
        return element<stroke_glyphs::StrokeDisplay>("TD", i);
    }
    QLabel* LabV(int i) const { return element<QLabel>("LabV", i); }
    QLabel* LabC(int i) const { return element<QLabel>("LabC", i); }
    QLabel* LabW(int i) const { return element<QLabel>("LabW", i); }
    QLabel* LabT(int i) const { return element<QLabel>("LabT", i); }
    // Every thumbnail frame, TS(0) to TS(31).
    std::vector<QFrame*> thumbnails() const {
        // The position in the list equals the supply's index, since the frames are added in order
        // from 0. One missing frame fails the whole call.
        std::vector<QFrame*> frames;
        for (int i = 0; i < 32; ++i)
            frames.push_back(TS(i));
        return frames;
    }

    // This plot has no index: it is a single control, unlike the TP array with one element per
    // thumbnail.
    multi_panel::PlotBox* TPS() const { return named<multi_panel::PlotBox>("TPS"); }
    QLabel* LabSV(int k) const { return element<QLabel>("LabSV", k); }
    QLabel* LabSC(int k) const { return element<QLabel>("LabSC", k); }
    QLabel* LabSW(int k) const { return element<QLabel>("LabSW", k); }
    QLabel* LabST(int j) const { return element<QLabel>("LabST", j); }

    multi_panel::ConnectGridView* FGridMulti() const {
        return named<multi_panel::ConnectGridView>("FGridMulti");
    }
    // The connect grid's contents, as FGridMulti shows them.
    multi_panel::ConnectGrid& connectGrid() const { return FGridMulti()->grid(); }
    QLineEdit* TextP() const { return named<QLineEdit>("TextP"); }
    QPushButton* CmdAutoScan() const { return named<QPushButton>("CmdAutoScan"); }
    QPushButton* CmdOKConnect() const { return named<QPushButton>("CmdOKConnect"); }

    QFrame* PTool() const { return named<QFrame>("PTool"); }
    QCheckBox* Check1() const { return named<QCheckBox>("Check1"); }
    QPushButton* CmdOK() const { return named<QPushButton>("CmdOK"); }
    QPushButton* CmdCancel() const { return named<QPushButton>("CmdCancel"); }
    QFrame* PBTB() const { return named<QFrame>("PBTB"); }
    QFrame* PT() const { return named<QFrame>("PT"); }
    // SliderH and SliderV are found by name like the rest. Moving one from a test emits the usual
    // Qt signals, so the window reacts as it would to the operator.
    QSlider* SliderH() const { return named<QSlider>("SliderH"); }
    QSlider* SliderV() const { return named<QSlider>("SliderV"); }
    QLabel* LabWidth() const { return named<QLabel>("LabWidth"); }
    QLabel* LabHeight() const { return named<QLabel>("LabHeight"); }

    QToolBar* Toolbar2() const { return named<QToolBar>("Toolbar2"); }
    QCheckBox* CheckAll() const { return named<QCheckBox>("CheckAll"); }
    QComboBox* CmbVMin() const { return named<QComboBox>("CmbVMin"); }
    QComboBox* CmbVMax() const { return named<QComboBox>("CmbVMax"); }
    QComboBox* CmbCMin() const { return named<QComboBox>("CmbCMin"); }
    QComboBox* CmbCMax() const { return named<QComboBox>("CmbCMax"); }
    QComboBox* CmbWMin() const { return named<QComboBox>("CmbWMin"); }
    QComboBox* CmbWMax() const { return named<QComboBox>("CmbWMax"); }
    QComboBox* CmbTMin() const { return named<QComboBox>("CmbTMin"); }
    QComboBox* CmbTLen() const { return named<QComboBox>("CmbTLen"); }

    QStatusBar* StatusBar1() const { return named<QStatusBar>("StatusBar1"); }
    // The panels are labels, so their text can be read directly; MultiPanelTest::statusPanel()
    // does just that.
    QLabel* StatusPanels(int i) const { return element<QLabel>("StatusBar1.Panels", i); }

private:
    // Not owned. The form belongs to the panel, so this object must not be used after the window
    // is gone.
    QWidget* form_;
};
