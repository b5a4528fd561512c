#pragma once

#include <QList>
#include <QObject>
#include <QString>

QT_BEGIN_NAMESPACE
class QCategoryAxis;
class QChart;
QT_END_NAMESPACE

namespace Ui {

// Keeps the figures along a value axis written by steps ("17,000.00", "18,000.00") apart: on a
// short chart (a notebook's screen) the chart writes every step whatever its room, one figure
// over the next. Every second (fifth, tenth...) step is written where the axis is too short for
// all, from the first, so that the figures still count up evenly; fitted again whenever the
// chart is laid out anew.
class ChartAxisSteps : public QObject {
    Q_OBJECT
public:
    // Made a child of the axis and gone with it; the axis holds its steps already.
    static void keepApart(QChart *chart, QCategoryAxis *axis);

private:
    ChartAxisSteps(QChart *chart, QCategoryAxis *axis);
    void fit();
    int stepsToWrite() const;

    struct Step {
        QString text;
        qreal value;
    };
    QChart *m_chart;
    QCategoryAxis *m_axis;
    QList<Step> m_steps;
    int m_every = 1;
};

} // namespace Ui
