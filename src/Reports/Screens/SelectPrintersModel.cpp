/*
 * Shows dataset rows as a read-only table without keeping a copy: each request reads the dataset,
 * and the check marks are read from the view's selection. Because nothing is stored, every change
 * has to be announced. Row changes arrive as dataset signals and reset the table, while selection
 * changes are passed in through selectionChanged. The dataset and the selection model belong to
 * others and are held by guarded pointers, which turn null when the object is destroyed.
 */
#include "Reports/Screens/SelectPrintersModel.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Tickets/Settings/DMTicketSettings.h"

namespace {

// The order is the column order on screen, and ColumnCount must stay last because columnCount
// returns it. The frame addresses the first two columns by the plain numbers 0 and 1, so moving
// them means changing it too.
enum Column { PrinterName, Description, ReportFileName, Operation, ColumnCount };

// The picture of a check box in the state, for the header.
QIcon checkBoxIcon(bool checked)
{
    QStyleOptionButton option;
    const int size = QApplication::style()->pixelMetric(QStyle::PM_IndicatorWidth);
    option.rect = QRect(0, 0, size, size);
    option.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
    QPixmap pixmap(size, size);
    // A new pixmap has undefined content, so it is made transparent before the style draws on it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter);
    return QIcon(pixmap);
}

} // namespace

TSelectPrintersModel::TSelectPrintersModel(TDMTicketSettings *ticketSettings, QObject *parent)
    : QAbstractTableModel(parent), m_ticketSettings(ticketSettings)
{
}

void TSelectPrintersModel::setDataSet(Data::Dataset *dataset)
{
    // The reset spans the whole exchange, so views drop what they know of the old rows before the
    // new ones are read.
    beginResetModel();
    // Without this the former dataset would go on resetting the table, and setting the same
    // dataset twice would connect it twice.
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    if (dataset) {
        // One changed row resets the whole table. A reset also makes the view's selection model
        // forget its selection.
        auto reset = [this] {
            beginResetModel();
            endResetModel();
        };
        connect(dataset, &Data::Dataset::rowsReset, this, reset);
        connect(dataset, &Data::Dataset::rowInserted, this, reset);
        connect(dataset, &Data::Dataset::rowRemoved, this, reset);
        connect(dataset, &Data::Dataset::rowChanged, this, reset);
    }
    endResetModel();
}

void TSelectPrintersModel::setCheckBoxes(bool on, QItemSelectionModel *selection)
{
    beginResetModel();
    m_checkBoxes = on;
    m_selection = selection;
    endResetModel();
}

int TSelectPrintersModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent means a question about child rows, which a flat table does not have. A closed
    // dataset counts as empty.
    return parent.isValid() || !m_dataset || !m_dataset->isActive() ? 0 : m_dataset->recordCount();
}

int TSelectPrintersModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString TSelectPrintersModel::textAt(int row, const char *fieldName) const
{
    // The caller must have checked that there is a dataset, as data() does. A field the dataset
    // lacks gives an empty text.
    Data::Field *field = m_dataset->findField(QLatin1String(fieldName));
    return field ? m_dataset->displayTextAt(row, field) : QString();
}

int TSelectPrintersModel::keyAt(int row) const
{
    // Unlike textAt this checks the dataset itself, since the frame calls it directly.
    Data::Field *key = m_dataset ? m_dataset->findField(QStringLiteral("row_id")) : nullptr;
    return key ? m_dataset->valueAt(row, key).toInt() : 0;
}

QVariant TSelectPrintersModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_dataset)
        return QVariant();
    // Only the first column answers this role, so the other columns get no check box.
    if (role == Qt::CheckStateRole && index.column() == PrinterName && m_checkBoxes && m_selection)
        return m_selection->isRowSelected(index.row(), QModelIndex()) ? Qt::Checked : Qt::Unchecked;
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (index.column()) {
    case PrinterName: return textAt(index.row(), "printer_name");
    case Description: return textAt(index.row(), "description");
    case ReportFileName: return textAt(index.row(), "report_file_name");
    case Operation: {
        // The row holds the operation's ID; the text shown is the Description of the entry with
        // that ID in the settings module's list.
        Data::Field *operation = m_dataset->findField(QStringLiteral("ticket_operation"));
        if (!operation || !m_ticketSettings)
            return QVariant();
        return m_ticketSettings->FDMemTableTicketOperation->lookup(QStringLiteral("ID"), m_dataset->valueAt(index.row(), operation),
                                                                    QStringLiteral("Description"));
    }
    default: return QVariant();
    }
}

QVariant TSelectPrintersModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    if (role == Qt::DecorationRole && section == PrinterName && m_checkBoxes)
        return checkBoxIcon(allSelected());
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case PrinterName: return QStringLiteral("Printer Name");
    case Description: return QStringLiteral("Description");
    case ReportFileName: {
        // A printer list read without its labels file still heads the column in the site's words.
        const QString column = QStringLiteral("report_file_name");
        Data::Field *field = m_dataset ? m_dataset->findField(column) : nullptr;
        // A label equal to the field name counts as not set, so "report_file_name" is shown as
        // "Ticket Format" and any other label is shown as it is.
        return field && field->displayLabel() != column ? field->displayLabel() : QStringLiteral("Ticket Format");
    }
    case Operation: return QStringLiteral("Operation");
    default: return QVariant();
    }
}

bool TSelectPrintersModel::allSelected() const
{
    const int rows = rowCount();
    // Without the test for rows, an empty table would count as fully selected, since 0 equals 0.
    return m_selection && rows > 0 && m_selection->selectedRows().size() == rows;
}

void TSelectPrintersModel::selectionChanged()
{
    // An empty table has no last row to name, so only the header is announced then. Otherwise the
    // whole first column is, whichever rows changed.
    if (rowCount() > 0)
        emit dataChanged(index(0, PrinterName), index(rowCount() - 1, PrinterName), {Qt::CheckStateRole});
    emit headerDataChanged(Qt::Horizontal, PrinterName, PrinterName);
}
