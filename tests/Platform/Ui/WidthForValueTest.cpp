#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "Platform/Ui/Controls/WidthForValue.h"
#include "support/Display/WindowFit.h"

namespace {

// A row as a form has it: a caption, the field kept wide enough for its value, and a field
// beside it that gives up its room first.
struct Row {
    QWidget window;
    QLineEdit *edit = nullptr;
    QComboBox *combo = nullptr;
    QWidget *field = nullptr;

    Row(bool comboBox, int width)
    {
        window.setObjectName(QStringLiteral("Row"));
        auto *layout = new QHBoxLayout(&window);
        layout->addWidget(new QLabel(QStringLiteral("Driver:"), &window));
        if (comboBox) {
            combo = new QComboBox(&window);
            combo->setObjectName(QStringLiteral("combo"));
            combo->setEditable(true);
            combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            combo->setMinimumContentsLength(8);
            combo->setMinimumWidth(90);
            Ui::WidthForValue::keep(combo);
            edit = combo->lineEdit();
            field = combo;
        } else {
            edit = new QLineEdit(&window);
            edit->setObjectName(QStringLiteral("edit"));
            edit->setMinimumWidth(70);
            Ui::WidthForValue::keep(edit);
            field = edit;
        }
        auto *beside = new QLineEdit(&window);
        beside->setMinimumWidth(40);
        layout->addWidget(field);
        layout->addWidget(beside, 1);
        window.resize(width, 40);
        window.show();
    }
    void type(const QString &value)
    {
        edit->setText(value);
        QApplication::processEvents();
        SettlePendingLayouts();
    }
    QStringList cut() const { return WindowFitFaults(&window, QRect(0, 0, 4000, 1000)).filter(QStringLiteral("cut:")); }
};

// A value set or typed takes the field's room from the field beside it, up to a name as long as
// a ticket's columns hold; an empty one leaves the field at its own minimum; one longer than the
// bound scrolls in its field.
TEST(WidthForValue, TheFieldIsAsWideAsItsValueNeedsBetweenItsMinimumAndItsBound)
{
    const QString driver = QStringLiteral("Maximilian Bartholomew-Fitzgerald");
    for (const bool comboBox : {false, true}) {
        SCOPED_TRACE(comboBox ? "combo box" : "line edit");
        Row row(comboBox, 600);
        const int least = row.field->minimumWidth();
        row.type(driver);
        EXPECT_TRUE(row.cut().isEmpty()) << row.cut().join('\n').toStdString();
        EXPECT_GT(row.field->width(), row.edit->fontMetrics().horizontalAdvance(driver));
        const QString shipTo = QStringLiteral("Saint-Jean-sur-Richelieu Landscaping and Garden Supply Co-op");
        ASSERT_EQ(shipTo.size(), Ui::WidthForValue::LongestName);
        row.type(shipTo);
        EXPECT_TRUE(row.cut().isEmpty()) << row.cut().join('\n').toStdString();
        row.type(QString());
        EXPECT_EQ(row.field->minimumWidth(), least) << "an empty field back at its own minimum";
        const QString tooLong = driver + driver + driver;
        row.type(tooLong);
        EXPECT_LE(row.field->minimumWidth(), row.edit->fontMetrics().horizontalAdvance(tooLong.left(Ui::WidthForValue::LongestName)) + 60)
            << "bound by its first 60 characters";
        EXPECT_FALSE(row.cut().isEmpty()) << "a value past the bound scrolls in its field";
    }
}

} // namespace
