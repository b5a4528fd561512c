/*
 * Shows the container lines in a table with their sum in a label below it. The model keeps no
 * lines of its own: it reads the widget's list through a back pointer, and a quantity typed in a
 * cell goes back through SetQuantity. A change to the list ends in linesChanged, which resets the
 * model, rewrites the footer and then emits the sum, so a listener finds table and footer already
 * up to date.
 */
#include "Tickets/Screen/Shared/ContainerGrid.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The order is also that of the captions in headerData; ColumnCount, standing last, comes to 4.
enum Column { DescriptionColumn, TareColumn, QuantityColumn, TotalColumn, ColumnCount };

// English format whatever the computer's own locale: 1234.5 reads 1,234.50.
QString twoDecimals(double value)
{
    QLocale english(QLocale::English);
    english.setNumberOptions(QLocale::DefaultNumberOptions);
    return english.toString(value, 'f', 2);
}

} // namespace

class ContainerLinesModel : public QAbstractTableModel {
public:
    explicit ContainerLinesModel(TContainerGrid *grid) : QAbstractTableModel(grid), m_grid(grid) {}

    // A flat table: a valid parent is a cell, and cells have no rows or columns below them.
    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : int(m_grid->FLines.size()); }
    int columnCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : ColumnCount; }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        static const QStringList captions{QString(), QStringLiteral("Tare"), QStringLiteral("Quantity"), QStringLiteral("Total")};
        // value() gives an empty caption for a section outside the list, where indexing would not
        // be allowed.
        return captions.value(section);
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        const TContainerGrid::Line &line = m_grid->FLines.at(index.row());
        if (role == Qt::TextAlignmentRole && index.column() != DescriptionColumn)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        // The edit role gets the same plain number as the display role, so the editor opens with
        // the present quantity.
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        switch (index.column()) {
        case DescriptionColumn: return line.description;
        case TareColumn: return line.tare;
        case QuantityColumn: return line.quantity;
        case TotalColumn: return line.total();
        }
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (index.column() == QuantityColumn)
            return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
        // Description, tare and total are shown only.
        return Qt::ItemIsEnabled;
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::EditRole || index.column() != QuantityColumn)
            return false;
        bool ok = false;
        const double quantity = value.toDouble(&ok);
        // Text that is no number is refused and the old quantity stays.
        if (!ok)
            return false;
        // No dataChanged is emitted: SetQuantity resets the whole model, which also brings the
        // line's total up to date. The index is stale after that and must not be read again.
        m_grid->SetQuantity(index.row(), quantity);
        return true;
    }
    void reset()
    {
        // Attached views ask for everything anew; their selection and current cell do not survive
        // it.
        beginResetModel();
        endResetModel();
    }

private:
    TContainerGrid *m_grid;
};

TContainerGrid::TContainerGrid(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("cxGridContainer"));
    FModel = new ContainerLinesModel(this);
    cxGridContainerTableView1 = new QTableView(this);
    cxGridContainerTableView1->setObjectName(QStringLiteral("cxGridContainerTableView1"));
    cxGridContainerTableView1->setModel(FModel);
    cxGridContainerTableView1->verticalHeader()->hide();
    // Widths can be set only after setModel: without a model the header has no sections to size.
    cxGridContainerTableView1->setColumnWidth(DescriptionColumn, 150);
    for (int column : {TareColumn, QuantityColumn, TotalColumn})
        cxGridContainerTableView1->setColumnWidth(column, 100);
    cxGridContainerTableView1->horizontalHeader()->setMinimumSectionSize(80);
    FooterSummary = new QLabel(this);
    FooterSummary->setObjectName(QStringLiteral("FooterSummary"));
    FooterSummary->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(cxGridContainerTableView1);
    layout->addWidget(FooterSummary);
}

void TContainerGrid::AddLine(const QString &description, double tare, double quantity)
{
    FLines.append({description, tare, quantity});
    linesChanged();
}

void TContainerGrid::SetQuantity(int line, double quantity)
{
    // A line outside the list changes nothing and sends no signal.
    if (line < 0 || line >= FLines.size())
        return;
    FLines[line].quantity = quantity;
    linesChanged();
}

void TContainerGrid::Clear()
{
    FLines.clear();
    linesChanged();
}

QVariant TContainerGrid::Summary() const
{
    // Null rather than 0, so that no containers can be told from containers whose totals come to
    // 0.
    if (FLines.isEmpty())
        return {};
    double sum = 0;
    // Tare 50 times 3 and tare 20.5 times 2 give 150 + 41 = 191, shown in the footer as 191.00.
    for (const Line &line : FLines)
        sum += line.total();
    return sum;
}

QString TContainerGrid::FooterText() const
{
    const QVariant sum = Summary();
    return sum.isNull() ? QString() : twoDecimals(sum.toDouble());
}

void TContainerGrid::linesChanged()
{
    // The cast holds because the constructor puts no other kind of model in FModel.
    static_cast<ContainerLinesModel *>(FModel)->reset();
    FooterSummary->setText(FooterText());
    emit FooterSummaryGetText(Summary());
}
