#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QComboBox;
class QMenu;
class QToolButton;

QT_BEGIN_NAMESPACE
class QBarCategoryAxis;
class QChart;
class QChartView;
QT_END_NAMESPACE

namespace Data {
class DataSource;
}

namespace Ui {

// A chart view of a grid level: one category per row of a data source's dataset (the data
// group field) and one series per value field, drawn as the active diagram. The toolbox above
// it offers the diagram kinds when its selector is on, and with its customize button the series
// the chart shows.
class GridChartView : public QWidget {
    Q_OBJECT
public:
    enum class Diagram { Area, Bar, Column, Line, Pie, StackedArea, StackedBar, StackedColumn };
    enum class DataLevelsInfo { Never, Always };
    struct Series {
        QString caption;
        QString fieldName;
        QString valueCaptionFormat; // "0", "#,##0.00"
        bool visible = true;
        QColor textColor;           // invalid: the chart's own
    };

    explicit GridChartView(QWidget *parent = nullptr);

    Data::DataSource *dataSource() const { return m_source; }
    void setDataSource(Data::DataSource *source);

    QString categoryField;
    // The field naming the unit of a row's figures: where the rows are in more than one unit,
    // each category names its own ("SAND (ton)"). Empty: none.
    QString categoryUnitField;
    // A series without a caption of its own is named by its field's label, as the list names it.
    QList<Series> series;
    QString title;

    Diagram activeDiagram() const { return m_diagram; }
    void setActiveDiagram(Diagram diagram);
    static QString DiagramName(Diagram diagram);

    // The toolbox.
    bool customizeButton() const { return m_customizeButton; }
    bool diagramSelector() const { return m_diagramSelector; }
    DataLevelsInfo dataLevelsInfo() const { return m_dataLevelsInfo; }
    void setToolbox(bool customizeButton, bool diagramSelector, DataLevelsInfo dataLevelsInfo);

    bool isSeriesVisible(int index) const { return index >= 0 && index < series.size() && series.at(index).visible; }
    void setSeriesVisible(int index, bool visible);

    // Asked before the value captions are drawn: may change the colour (the caption's own when
    // it leaves the colour invalid).
    std::function<void(Diagram diagram, QColor &captionColour)> onCustomDrawValueCaption;

    // The values of a series' field in row order, as the chart draws them.
    QList<double> values(int seriesIndex) const;
    QStringList categories() const;
    QString seriesCaption(int seriesIndex) const;
    // The captions the chart draws on its values, in series then row order.
    QStringList valueCaptions() const;
    QColor valueCaptionColour() const { return m_captionColour; }

    void refresh();

signals:
    // The user changed the diagram or the series shown through the toolbox.
    void customized();

private:
    void fillCustomizeMenu();

    void scheduleRefresh();
    QString formatValue(double value, int seriesIndex) const;
    QStringList captionsOf(int seriesIndex) const;
    void drawPie(QChart *chart);
    void drawLines(QChart *chart);
    void drawBars(QChart *chart);
    QBarCategoryAxis *addCategoryAxis(QChart *chart, Qt::Alignment alignment);

    QPointer<Data::DataSource> m_source;
    QList<QMetaObject::Connection> m_sourceConnections;
    Diagram m_diagram = Diagram::Column;
    bool m_customizeButton = false;
    bool m_diagramSelector = false;
    DataLevelsInfo m_dataLevelsInfo = DataLevelsInfo::Never;
    QColor m_captionColour;
    bool m_refreshPending = false;
    QChartView *m_chart;
    QWidget *m_toolbox;
    QComboBox *m_diagramBox;
    QToolButton *m_customizeBox;
    QMenu *m_customizeMenu;
};

} // namespace Ui
