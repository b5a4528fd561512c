#pragma once

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "Database/Lookups/DMLookupTables.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"
#include "Platform/Ui/VerticalGrid/VerticalGridDelegate.h"

// What an editor's inspector shows for the row bound to a field (a row of several cells, such as
// "Gross / Ticket Gross", the texts of its cells as they stand side by side): its caption and its
// text as the operator reads them; empty where no row shows the field.
struct InspectorRowText {
    QString caption, text;
};
// The value index of the inspector's row bound to the field, and which of its cells that is.
inline std::pair<QModelIndex, int> InspectorCellOf(Ui::VerticalGrid *inspector, const QString &fieldName)
{
    QAbstractItemModel *model = inspector->model();
    const std::function<std::pair<QModelIndex, int>(const QModelIndex &)> find = [&](const QModelIndex &parent) -> std::pair<QModelIndex, int> {
        for (int i = 0; i < model->rowCount(parent); ++i) {
            const QModelIndex caption = model->index(i, 0, parent);
            const auto *row = static_cast<const Ui::VerticalGridRow *>(caption.internalPointer());
            if (row && row->fieldName == fieldName)
                return {model->index(i, 1, parent), -1};
            for (int cell = 0; row && cell < row->cells.size(); ++cell)
                if (row->cells[cell].fieldName == fieldName)
                    return {model->index(i, 1, parent), cell};
            if (const auto below = find(caption); below.first.isValid())
                return below;
        }
        return {QModelIndex(), -1};
    };
    return find({});
}

inline InspectorRowText InspectorRowOf(Ui::VerticalGrid *inspector, const QString &fieldName)
{
    const QModelIndex value = InspectorCellOf(inspector, fieldName).first;
    if (!value.isValid())
        return {};
    return {value.siblingAtColumn(0).data().toString(), value.data().toString()};
}

// Types the text key by key into the inspector's cell of the field and presses Enter, as the
// operator corrects a weight in the inspector. False where the cell takes no typing.
inline bool TypeIntoInspector(Ui::VerticalGrid *inspector, const QString &fieldName, const QString &text)
{
    const auto [value, cell] = InspectorCellOf(inspector, fieldName);
    if (!value.isValid())
        return false;
    inspector->scrollTo(value);
    inspector->setCurrentIndex(value);
    inspector->edit(value);
    QApplication::processEvents();
    QWidget *editor = inspector->indexWidget(value);
    if (editor && cell >= 0)
        editor = Ui::VerticalGridDelegate::cellEditorOf(editor, cell);
    auto *line = qobject_cast<QLineEdit *>(editor);
    // A cell of a list of choices the operator may also type into (a description) takes the keys in its box.
    if (auto *choices = qobject_cast<QComboBox *>(editor); choices && choices->isEditable())
        line = choices->lineEdit();
    if (!line)
        return false;
    line->setFocus();
    line->selectAll();
    QTest::keyClicks(line, text);
    QTest::keyClick(line, Qt::Key_Return);
    QApplication::processEvents();
    return true;
}

// Keeps a picture of the screen where the run asks for screenshots.
inline void GrabScreen(QWidget *screen, const QString &name)
{
    const QString folder = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QApplication::processEvents();
    screen->window()->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// A weighing corrected in a ticket editor under a ticket unit whose factors are not 1: the gross
// and the tare typed, each followed by Enter, and the figures the editor must show before Post
// and the row must hold after it, worked out by hand.
struct TicketUnitCorrection {
    const char *unit, *description, *label1, *label2;
    double factor1, factor2;
    int gross, tare;
    int ticketGross, ticketTare, net, ticketNet;
    double net3;
    const char *net3Text;

    // The inspector's rows by the first field each shows: a weight beside its ticket-unit weight,
    // the quantity beside the unit's second label.
    QList<std::pair<QString, QString>> inspectorTexts() const
    {
        const auto pair = [](int first, int second) { return QStringLiteral("%1  %2").arg(first).arg(second); };
        return {{QStringLiteral("gross"), pair(gross, ticketGross)},
                {QStringLiteral("tare"), pair(tare, ticketTare)},
                {QStringLiteral("net"), pair(net, ticketNet)},
                {QStringLiteral("net_3"), QLatin1String(net3Text) + QStringLiteral("  ") + QLatin1String(label2)}};
    }
};

inline const QList<TicketUnitCorrection> &TicketUnitCorrections()
{
    // Short tons of a pound scale: the ticket weights are the pounds, net_3 the net / 2000.
    // Kilograms: 40000 lb x 0.45359237 = 18143.7 -> 18140, 14000 lb x 0.45359237 = 6350.3 -> 6350,
    // their difference 11790; net_3 the tonnes, 26000 x 0.00045359237 = 11.793 -> 11.79.
    static const QList<TicketUnitCorrection> cases = {
        {"STN", "Short Tons", "lb", "ton", 1.0, 0.0005, 40000, 14000, 40000, 14000, 26000, 26000, 13.0, "13"},
        {"kg", "Kilograms", "kg", "t", 0.45359237, 0.00045359237, 40000, 14000, 18140, 6350, 26000, 11790, 11.79, "11.79"},
    };
    return cases;
}

// The corrections' ticket units stored as measurement units (again, where the site has one of
// the same name) and read into the lookups.
inline void StoreTicketUnitCorrectionUnits(Data::Connection *db)
{
    for (const TicketUnitCorrection &c : TicketUnitCorrections()) {
        db->execSQL("DELETE FROM vndrel30_measurement_unit WHERE unit_id = :u", {c.unit});
        db->execSQL("INSERT INTO vndrel30_measurement_unit (unit_id, description, unit_type, unit_label_1, unit_label_2, conversion_factor_1, "
                    "conversion_factor_2) VALUES (:u, :d, 1, :l1, :l2, :f1, :f2)",
                    {c.unit, c.description, c.label1, c.label2, c.factor1, c.factor2});
    }
    DMLookupTables->LoadMeasurementUnits();
    DMLookupTables->CopyUnitLookups();
}

// The ticket of shipment_ticket weighed under the correction's ticket unit, as a ticket weighed
// there holds its unit and the unit's factors.
inline void WeighUnderTheCorrectionsUnit(Data::Connection *db, int serial, const TicketUnitCorrection &c)
{
    db->execSQL("UPDATE shipment_ticket SET ticket_unit = :u, conversion_factor_1 = :f1, conversion_factor_2 = :f2 WHERE serial_number = :s",
                {c.unit, c.factor1, c.factor2, serial});
}

// The stored column of the ticket of shipment_ticket, read by its name.
inline std::function<QVariant(const char *)> StoredColumnOf(Data::Connection *db, int serial)
{
    return [db, serial](const char *column) {
        return db->execSQLScalar(QStringLiteral("SELECT %1 FROM shipment_ticket WHERE serial_number = :s").arg(QLatin1String(column)), {serial});
    };
}

// Types the correction's gross and tare into the inspector, reads its rows before Post, presses
// Post on the navigator and compares them with the stored row (read by column) and with the
// inspector after Post.
inline void ExpectTheInspectorShowsWhatPostStores(const TicketUnitCorrection &c, Ui::VerticalGrid *inspector, QWidget *screen,
                                                  Data::Dataset *rows, Ui::DBNavigator *navigator, const QString &shotName,
                                                  const std::function<QVariant(const char *)> &stored)
{
    screen->show();
    ASSERT_TRUE(TypeIntoInspector(inspector, QStringLiteral("gross"), QString::number(c.gross)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows->fieldByName(QStringLiteral("gross"))->asInteger() == c.gross; }, 5000))
        << "the row took " << rows->fieldByName(QStringLiteral("gross"))->asString().toStdString();
    ASSERT_TRUE(TypeIntoInspector(inspector, QStringLiteral("tare"), QString::number(c.tare)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows->fieldByName(QStringLiteral("tare"))->asInteger() == c.tare; }, 5000));
    ASSERT_NE(rows->state(), Data::DatasetState::Browse) << "the correction waits for Post";
    const QList<std::pair<QString, QString>> expected = c.inspectorTexts();
    for (const auto &[field, text] : expected)
        EXPECT_EQ(InspectorRowOf(inspector, field).text.toStdString(), text.toStdString()) << field.toStdString() << " before Post";
    GrabScreen(screen, shotName + QStringLiteral("-") + QLatin1String(c.unit) + QStringLiteral("-before-post"));
    navigator->clickButton(Ui::DBNavigator::Button::Post);
    ASSERT_EQ(rows->state(), Data::DatasetState::Browse) << "Post stored the row";
    const std::pair<const char *, qint64> weights[] = {{"gross", c.gross}, {"ticket_gross", c.ticketGross}, {"tare", c.tare},
                                                       {"ticket_tare", c.ticketTare}, {"net", c.net}, {"ticket_net", c.ticketNet}};
    for (const auto &[column, value] : weights)
        EXPECT_EQ(stored(column).toLongLong(), value) << column << " stored";
    EXPECT_DOUBLE_EQ(stored("net_3").toDouble(), c.net3) << "net_3 stored";
    for (const auto &[field, text] : expected)
        EXPECT_EQ(InspectorRowOf(inspector, field).text.toStdString(), text.toStdString()) << field.toStdString() << " after Post";
    GrabScreen(screen, shotName + QStringLiteral("-") + QLatin1String(c.unit) + QStringLiteral("-after-post"));
}
