#pragma once

#include <QFrame>
#include <QPointer>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace Ui {
class MarkupLabel;
}

// Shows the properties of any object and lets the user edit them in place, for the advanced
// settings that have no page of their own. The object's name is not offered; a value that has
// no text form of its own is edited as text.
class TFrameLayoutRTTI : public QFrame {
    Q_OBJECT
public:
    explicit TFrameLayoutRTTI(QWidget *owner = nullptr);

    void SetInspectedObject(QObject *object);
    // The row of that property; none when it is not shown.
    QTreeWidgetItem *Row(const QString &property) const;

    Ui::MarkupLabel *dxFormattedLabelHeader;
    // The properties of the chosen component.
    QTreeWidget *cxRTTIInspector1;
    QPushButton *cxButtonOK;

private:
    void rowChanged(QTreeWidgetItem *row, int column);

    QPointer<QObject> FInspected;
    bool FFilling = false;
};
