#include "Unattended/Common/Screens/StationProcessLog.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QObject>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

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
    // The columns fit the lines in sight; while the log shows, the lines in sight change (each
    // page the driver turns to logs its own and the log follows its last line), and they are
    // fitted again, once each burst of lines is in: a longer message is not cut.
    auto *refit = new QTimer(parts.lines);
    refit->setSingleShot(true);
    refit->setInterval(0);
    QObject::connect(refit, &QTimer::timeout, parts.lines, [lines = parts.lines] {
        if (lines->isVisible())
            lines->applyBestFit();
    });
    QObject::connect(parts.lines->table()->model(), &QAbstractItemModel::rowsInserted, refit, qOverload<>(&QTimer::start));
    QObject::connect(parts.lines->table()->verticalScrollBar(), &QScrollBar::valueChanged, refit, qOverload<>(&QTimer::start));
    parts.processState = new QLabel(owner);
    parts.processState->setObjectName(QStringLiteral("cxLabelProcessState"));
    parts.processState->hide();
    return parts;
}
