#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>

namespace Ui {

class GridColumn;

// One stop of an icon set: cells whose value reaches the stop show its icon.
struct GridIconSetStop {
    QVariant value;
    QString valueType = QStringLiteral("value"); // the stop is a plain value, not a percent
};

// An icon-set rule of one column: a preset of icons ("3TrafficLights1": green, amber, red) and a
// stop per icon. A cell shows the icon of the stop with the greatest value that the cell's value
// reaches; a value below every stop, or none, shows no icon.
class GridIconSetRule : public QObject {
    Q_OBJECT
public:
    explicit GridIconSetRule(GridColumn *column, QObject *parent);

    QPointer<GridColumn> column;
    QString preset = QStringLiteral("3TrafficLights1");
    QList<GridIconSetStop> stops;

    int iconIndexFor(const QVariant &value) const; // -1 for no icon
    QIcon iconFor(const QVariant &value) const;
    QString description() const; // as the rules manager lists it
};

// The conditional formatting of a table view: its icon-set rules, in the order they were added.
class GridConditionalFormatting : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    GridIconSetRule *addIconSet(GridColumn *column);
    const QList<GridIconSetRule *> &rules() const { return m_rules; }
    void remove(GridIconSetRule *rule);
    void clear();
    // The icon of the first rule of the column that gives the value one; a null icon otherwise.
    QIcon iconFor(const GridColumn *column, const QVariant &value) const;

    // Tells the view that rules were set up or changed.
    void rulesChanged() { emit changed(); }

signals:
    void changed();

private:
    QList<GridIconSetRule *> m_rules;
};

} // namespace Ui
