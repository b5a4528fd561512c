#pragma once

#include <QDialog>

#include "Tickets/Data/Dialogs/SerialNumberDialog.h"

class QLineEdit;
class QPushButton;
namespace Ui {
class LayoutControl;
class MarkupLabel;
}

// The question which ticket to print, by its serial number. It only collects a whole number of
// 1 or more; whether such a ticket exists is the caller's to find out. OK stays disabled until
// the text is such a number, so Enter on anything else cancels.
class TSerialNumber : public QDialog {
    Q_OBJECT
public:
    explicit TSerialNumber(QWidget *owner = nullptr);

    // -1 until the text changes; then the text as a whole number, or 0 when it is none.
    int SerialNumber = -1;

    // The frame's root layout; every group and item below sits in it.
    Ui::LayoutControl *dxLayoutControl1;
    Ui::MarkupLabel *dxFormattedLabel1;
    QLineEdit *TextEditSerialNumber;
    Ui::MarkupLabel *dxFormattedLabel2;
    QPushButton *cxButtonOk;
    QPushButton *cxButtonCancel;

public slots:
    void TextEditSerialNumberPropertiesChange();
    void cxButtonOkClick();

private:
    void makeDefault(QPushButton *button, bool enable);
};

// Makes this window the question that TSerialNumberDialog asks.
void InstallSerialNumberQuestion();
