#pragma once

#include "support/Display/FitReport.h"

#include <QSize>

#include "support/Display/PlaceFit.h"

class QAbstractButton;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QHeaderView;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class QToolBar;
class QToolButton;
class QWidget;

namespace Fit {

// The captions and values of the controls, each within its room: labels, buttons, check boxes,
// line edits (and so spin boxes and date fields), combo boxes, group-box titles, tabs, header
// sections and a tool bar's buttons; and no plain button that shows nothing.
class ControlTextFit {
public:
    explicit ControlTextFit(FitReport &report) : m_report(report) {}

    // A plain button that shows neither a caption nor a picture says nothing of what it does (a
    // picture missing from its list): the user sees an empty square. A colour's swatch, a button
    // its style sheet fills with the colour it stands for beside the colour's caption, shows it.
    void checkSaysSomething(const QWidget *widget);
    // A tool bar too short for its buttons shows the rest only behind its extension arrow.
    void checkToolBar(const QToolBar *bar);
    void checkLabel(const QLabel *label);
    void checkPushButton(const QPushButton *button);
    void checkToolButton(const QToolButton *button);
    void checkIndicatorButton(const QAbstractButton *button);
    void checkLineEdit(const QLineEdit *edit);
    void checkComboBox(const QComboBox *combo);
    void checkGroupBox(const QGroupBox *group);
    void checkTabBar(const QTabBar *tabs);
    void checkHeader(const QHeaderView *header);

private:
    // A label tall enough for its lines is still cut when a panel around it (a tab page, a
    // frame, a row) ends before its text does; a page that scrolls up and down reaches the rest.
    void checkLabelInView(const QLabel *label, QSize needed);
    // The text of the day of this year (at 23:58:58) that takes the most room in the field's format.
    static QString widestDayText(const QDateTimeEdit *field);
    // A bar too short for its tabs shows its scroll arrows over its far end: a tab that reaches
    // under them is shown only in part. The room they take, along the bar's length.
    static QSize arrowsRoom(const QTabBar *tabs);

    FitReport &m_report;
    PlaceFit m_place{m_report};
};

} // namespace Fit
