#include "Unattended/Common/Screens/StationProcessLog.h"

#include <QLabel>
#include <QObject>

#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"

TStationProcessLog::Parts TStationProcessLog::Build(QWidget *owner, Ui::LayoutGroup *root, bool takesLeftoverHeight)
{
    Parts parts;
    parts.group = root->addGroup(QStringLiteral("dxLayoutGroupLog"), QObject::tr("Process Log"));
    // The table's columns say what it is; on a low screen the caption's row goes to its lines
    // and to the page above.
    parts.group->setCaptionVisible(false);
    parts.lines = new Ui::GridTableView(owner);
    parts.lines->setObjectName(QStringLiteral("cxGridLogDBTableView1"));
    parts.lines->options.editing = false;
    parts.lines->options.deleting = false;
    if (takesLeftoverHeight) {
        parts.lines->setSizePolicy(parts.lines->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
        parts.lines->setMinimumHeight(120);
    }
    parts.group->addItem(QStringLiteral("dxLayoutItemLog"), QString(), parts.lines)->setCaptionVisible(false);
    parts.group->setVisible(false);
    parts.processState = new QLabel(owner);
    parts.processState->setObjectName(QStringLiteral("cxLabelProcessState"));
    parts.processState->hide();
    return parts;
}
