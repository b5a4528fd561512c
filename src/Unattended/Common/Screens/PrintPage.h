#pragma once

#include <QString>
#include <initializer_list>

class QGridLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

// A station's Print page: the driver's selections in a group of their own under a bold heading,
// in the middle of the page, and the station's messages of the outcome (printed, weighed in, not
// stored ...) in the same place, each hidden until the station shows it.
class TPrintPage {
public:
    struct Parts {
        QWidget *page = nullptr;
        QVBoxLayout *layout = nullptr;
        QWidget *selections = nullptr;
        QVBoxLayout *selectionsLayout = nullptr;
    };
    // The page with the stretch above the selections, whose group takes the object name, with
    // its heading; withoutMargins: the group sets its rows without margins of its own.
    static Parts Begin(QWidget *owner, const char *selectionsName, bool withoutMargins);
    // One selection in the grid: its caption and beside it its value in bold, which takes the
    // object name.
    struct Row {
        QLabel *caption = nullptr;
        QLabel *value = nullptr;
    };
    static Row AddRow(QGridLayout *grid, int row, int column, const QString &caption, const QString &valueName, QWidget *parent);
    static QLabel *BoldLabel(const QString &text, QWidget *parent);
    // The groups (the selections among them) one below the other, hidden, then the closing
    // stretch.
    static void StackHidden(QVBoxLayout *layout, std::initializer_list<QWidget *> groups);
    // Of the groups, the one shown alone.
    static void ShowOnly(QWidget *shown, std::initializer_list<QWidget *> groups);
};
