/*
 * Asks the user for a weight and whether to record it as manual, and writes both back on OK.
 * Callers go through ExecuteManualWeightDialog, which prefers a replacement function when one is
 * set and else shows the built-in dialog.
 */
#include "Devices/ManualWeight.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QVBoxLayout>
#include <cmath>

#include "Platform/Ui/MessageDialog.h"

namespace {

// Created at first use, so it can be set during the start of the program whatever the order of
// initialisation.
ManualWeightDialogFunction &dialogFunction()
{
    static ManualWeightDialogFunction function;
    return function;
}

} // namespace

int ShowManualWeightDialog(TManualWeight &manualWeight)
{
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("TFrameLayoutManualWeight"));
    dialog.setWindowTitle(QStringLiteral("Manual Weight"));
    dialog.setFixedWidth(640);
    auto *weight = new QDoubleSpinBox(&dialog);
    weight->setObjectName(QStringLiteral("Weight"));
    // Range and decimals come before the value: the spin box's default range ends at 99.99 and
    // would cut a larger weight down.
    weight->setRange(-99999999, 99999999);
    weight->setDecimals(0);
    weight->setValue(manualWeight.Weight.toDouble());
    auto *recordAsManual = new QCheckBox(QStringLiteral("Record as manual weight"), &dialog);
    recordAsManual->setObjectName(QStringLiteral("RecordAsManual"));
    recordAsManual->setChecked(manualWeight.RecordAsManual);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Weight"), weight);
    form->addRow(QString(), recordAsManual);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // Cancelling leaves the caller's record as it was.
    if (dialog.exec() != QDialog::Accepted)
        return Ui::mrCancel;
    // Converted to an integer because the default text of a double has six digits: 12345678 would
    // become 1.23457e+07.
    manualWeight.Weight = QString::number(qint64(std::round(weight->value())));
    manualWeight.RecordAsManual = recordAsManual->isChecked();
    return Ui::mrOk;
}

// An empty function brings the built-in dialog back.
void SetManualWeightDialogFunction(ManualWeightDialogFunction function)
{
    dialogFunction() = std::move(function);
}

int ExecuteManualWeightDialog(TManualWeight &manualWeight)
{
    if (dialogFunction())
        return dialogFunction()(manualWeight);
    return ShowManualWeightDialog(manualWeight);
}
