/*
 * Builds a small pivot grid on known invoice lines and gives tests ways to read back what it
 * shows. SetUp creates and binds the window, frame and table but adds no fields; a test does that
 * through addField or one of the two ready layouts. The lookups then go from a label or header
 * path to a row or column number, and from there to the drawn text. The raw pointers lean on the
 * host window, which TearDown frees.
 */
#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <functional>
#include <QLocale>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

#include "Accounting/Screens/FramePivotGrid.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Pivot/PivotGrid.h"
#include "Platform/Ui/Pivot/PivotModel.h"
#include "support/Data/MemTableRows.h"

// Eight invoice lines of three customers over two months, in a pivot frame shown in a host
// window, bound as a summary screen binds it. Worked out by hand:
//            2024-01   2024-02   total
//   Acme      150.50    200.00   350.50   (lines 2 + 1)
//   Birch      75.25    -12.00    63.25   (1 + 1)
//   Cedar      30.00   1244.50  1274.50   (1 + 2)
//   total     255.75   1432.50  1688.25   (4 + 4)
class PivotFixture : public testing::Test {
protected:
    void SetUp() override
    {
        // Expected texts such as 1,244.50 need the comma and point of this locale, whatever the
        // machine is set to.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        host = std::make_unique<QWidget>();
        host->resize(1000, 600);
        auto *layout = new QVBoxLayout(host.get());
        frame = Ui::Create<TFramePivotGrid>(host.get());
        layout->addWidget(frame);
        lines = MakeMemTable(host.get(), "InvoiceLines",
                             {{"Invoice", Data::FieldType::Integer}, {"Customer Name", Data::FieldType::String},
                              {"Month", Data::FieldType::String}, {"Other2", Data::FieldType::String},
                              {"Item Total", Data::FieldType::Float}, {"Net 3", Data::FieldType::Float}},
                             {{101, "Acme", "2024-01", "1", 100.00, 10.0},
                              {101, "Acme", "2024-01", "2", 50.50, 5.0},
                              {102, "Acme", "2024-02", "1", 200.00, 20.0},
                              {103, "Birch", "2024-01", "1", 75.25, 7.5},
                              {104, "Birch", "2024-02", "5", -12.00, -1.0},
                              {105, "Cedar", "2024-01", "2", 30.00, 3.0},
                              {106, "Cedar", "2024-02", "1", 1234.50, 12.5},
                              {106, "Cedar", "2024-02", "5", 10.00, 1.0}});
        frame->DataSourcePivotGrid->setDataSet(lines);
        frame->DBPivotGrid->setDataSource(frame->DataSourcePivotGrid);
        // Shown before the test body runs, because a child's isVisible is true only while its
        // ancestors are visible.
        host->show();
    }

    void TearDown() override
    {
        host.reset();
        QLocale::setDefault(QLocale::c());
    }

    // The caption is what headers and column paths read, so without one the field name stands
    // there: "Item Total" added with no caption is found under that text. The index orders the
    // fields within one area.
    Ui::PivotField *addField(const QString &name, Ui::PivotArea area, int index, const QString &caption = {})
    {
        Ui::PivotField *field = grid()->createField();
        field->setArea(area);
        field->setAreaIndex(index);
        field->setCaption(caption.isEmpty() ? name : caption);
        field->setFieldName(name);
        field->setVisible(true);
        return field;
    }

    // Rows are customers, columns months, data the sum of the amounts.
    Ui::PivotField *customersByMonth(const QString &format = QStringLiteral("#,##0.00;(-#,##0.00)"))
    {
        grid()->beginUpdate();
        // Creation order matters to tests that call field(n): 0 is the customer, 1 the month and 2
        // the amount.
        addField("Customer Name", Ui::PivotArea::Row, 0, "Customer");
        addField("Month", Ui::PivotArea::Column, 0);
        Ui::PivotField *amount = addField("Item Total", Ui::PivotArea::Data, 0, "Amount");
        amount->setDisplayFormat(format);
        grid()->endUpdate();
        grid()->bestFit();
        return amount;
    }

    // Rows are customers and their invoices below them, columns months.
    void customersAndInvoicesByMonth()
    {
        grid()->beginUpdate();
        addField("Customer Name", Ui::PivotArea::Row, 0, "Customer");
        addField("Invoice", Ui::PivotArea::Row, 1);
        addField("Month", Ui::PivotArea::Column, 0);
        addField("Item Total", Ui::PivotArea::Data, 0, "Amount")->setDisplayFormat("#,##0.00");
        grid()->endUpdate();
        grid()->bestFit();
    }

    // Must not be called once a test has deleted the frame, nor may the helpers built on it.
    Ui::PivotGrid *grid() const { return frame->DBPivotGrid; }
    Ui::PivotModel *model() const { return grid()->model(); }
    QAbstractItemModel *shown() const { return grid()->table()->model(); }

    // The row whose leading cells read the label, on the screen.
    int rowOf(const QString &label) const
    {
        // The first match from the top wins. With invoices shown, "Acme" finds the row of invoice
        // 101, where the customer's label stands, and the customer's sums are under "Acme Total";
        // once collapsed, "Acme" is the total itself.
        for (int r = 0; r < shown()->rowCount(); ++r)
            for (int c = 0; c < model()->layout().leadingColumns; ++c)
                if (shown()->index(r, c).data().toString() == label)
                    return r;
        return -1;
    }
    // The column whose header reads these texts top down (the column group, then the data field
    // when there are several).
    int columnOf(const QStringList &path) const
    {
        const Ui::PivotLayout &layout = model()->layout();
        // The path must match whole. The list leaves out the leading columns, so their number is
        // added: with one leading column, "2024-02" at position 1 is grid column 2.
        for (int c = 0; c < layout.columns.size(); ++c)
            if (layout.columns.at(c).path == path)
                return layout.leadingColumns + c;
        return -1;
    }
    QString cell(const QString &row, const QStringList &column) const
    {
        const int r = rowOf(row);
        const int c = columnOf(column);
        // Gives a readable text for a missing row or column, so a failed comparison names it and
        // -1 is not passed on.
        if (r < 0 || c < 0)
            return QStringLiteral("<no cell %1 / %2>").arg(row, column.join('/'));
        return grid()->drawnText(model()->layout(), r, c);
    }
    QStringList rowLabels() const
    {
        QStringList labels;
        // Blank leading cells are skipped: a customer's first row gives "Acme/101" and the next,
        // whose customer cell is empty, just "102".
        for (int r = 0; r < shown()->rowCount(); ++r) {
            QStringList parts;
            for (int c = 0; c < model()->layout().leadingColumns; ++c)
                if (!shown()->index(r, c).data().toString().isEmpty())
                    parts << shown()->index(r, c).data().toString();
            labels << parts.join('/');
        }
        return labels;
    }

    // Every place of the header, field captions included, is covered by exactly one cell.
    void expectHeaderCoveredOnce() const
    {
        const Ui::PivotLayout &layout = model()->layout();
        // One counter for each place, row after row: with 4 columns, row 1 column 2 is counter 6.
        // A counter left at 0 is a gap, one at 2 an overlap.
        QList<int> covered(layout.headerRows * layout.columnCount(), 0);
        for (const Ui::PivotHeaderCell &cell : layout.header)
            for (int r = cell.row; r < cell.row + cell.rowSpan; ++r)
                for (int c = cell.column; c < cell.column + cell.columnSpan; ++c)
                    if (r < layout.headerRows && c < layout.columnCount())
                        ++covered[r * layout.columnCount() + c];
        for (int r = 0; r < layout.headerRows; ++r)
            for (int c = 0; c < layout.columnCount(); ++c)
                EXPECT_EQ(covered[r * layout.columnCount() + c], 1) << "header row " << r << " column " << c;
    }

    // Acts on the next file dialog that opens, as the user would, once.
    void onFileDialog(std::function<void(QFileDialog *)> act)
    {
        // A modal dialog holds its caller in an event loop of its own, so the action has to come
        // from a timer started before the dialog opens.
        auto *timer = new QTimer(host.get());
        QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible()) {
                    // Stopped before acting, since act may run events and the timer would fire
                    // again on the same dialog.
                    timer->stop();
                    timer->deleteLater();
                    act(dialog);
                    return;
                }
        });
        timer->start(20);
    }

    std::unique_ptr<QWidget> host;
    TFramePivotGrid *frame = nullptr;
    Data::MemTable *lines = nullptr;
};
