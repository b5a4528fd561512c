#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>

#include "Platform/Data/Dataset/FieldType.h"
#include "Platform/Ui/Pivot/PivotGroup.h"
#include "Platform/Ui/Pivot/PivotSummary.h"

namespace Ui {

class PivotField;

enum class PivotArea { Row, Column, Data, Filter };

// What a custom summary handler is given for one cell of its data field: where the cell stands
// and the summary of the field's values there. The handler sets `value` (it starts as the sum);
// a text is shown as it stands, a null value as an empty cell.
struct PivotCustomSummary {
    const PivotField *field;
    const PivotGroup *row;
    const PivotGroup *column;
    const PivotSummary &summary;
    QVariant value;
};

// One field of a pivot: a field of the bound dataset placed in an area (rows, columns, data or
// filter) at a position there, with how its values show and, in the data area, how they are
// summarised. Every change rebuilds the pivot, once at the end of an update.
class PivotField : public QObject {
    Q_OBJECT
public:
    explicit PivotField(QObject *parent = nullptr);

    QString fieldName() const { return m_fieldName; }
    void setFieldName(const QString &name);
    // The caption shown; the field name when none is set.
    QString caption() const { return m_caption.isEmpty() ? m_fieldName : m_caption; }
    void setCaption(const QString &caption);
    PivotArea area() const { return m_area; }
    void setArea(PivotArea area);
    // The order within the area; fields with the same index keep the order they were made in.
    int areaIndex() const { return m_areaIndex; }
    void setAreaIndex(int index);
    // A field takes part once it is visible.
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    // The order of a row or column field's groups, by value.
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    void setSortOrder(Qt::SortOrder order);
    // The type the values take before they are grouped or summed; Unknown keeps the dataset's.
    Data::FieldType valueType() const { return m_valueType; }
    void setValueType(Data::FieldType type);
    // A number format ("#,##0.00;(-#,##0.00)") for data and numeric group values.
    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &format);

    PivotSummaryType summaryType() const { return m_summaryType; }
    void setSummaryType(PivotSummaryType type);
    // The kinds of cells a data field shows in; the others stay empty.
    PivotCellKinds dataVisibility() const { return m_dataVisibility; }
    void setDataVisibility(PivotCellKinds kinds);
    using CustomSummaryHandler = std::function<void(PivotCustomSummary &)>;
    // Runs for every cell of the field when the summary type is Custom.
    const CustomSummaryHandler &customSummary() const { return m_customSummary; }
    void setCustomSummary(CustomSummaryHandler handler);

signals:
    void changed();

private:
    QString m_fieldName;
    QString m_caption;
    PivotArea m_area = PivotArea::Filter;
    int m_areaIndex = 0;
    bool m_visible = false;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    Data::FieldType m_valueType = Data::FieldType::Unknown;
    QString m_displayFormat;
    PivotSummaryType m_summaryType = PivotSummaryType::Sum;
    PivotCellKinds m_dataVisibility = PivotCellKind::Cross | PivotCellKind::Total | PivotCellKind::GrandTotal;
    CustomSummaryHandler m_customSummary;
};

} // namespace Ui
