#pragma once

#include <QDialog>
#include <QString>

#include "Platform/Print/PrintServer.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace Ui {

// The program's print dialog: the printer (one of the print server's queues as it listed them
// beside the window, or a PDF file), the file a PDF goes to, and the number of copies. It asks
// the print server nothing itself: a dialog that listed the queues on its own would wait for the
// server in the window's thread.
class PrinterChoiceDialog : public QDialog {
public:
    // Starts from the queue when the answer lists it, else the server's default queue, else its
    // first, else a PDF file at pdfFile.
    PrinterChoiceDialog(const Print::PrintServer::Queues &queues, const QString &queue, const QString &pdfFile, QWidget *owner);

    // The queue chosen; empty for a PDF file.
    QString queue() const;
    QString fileName() const;
    int copies() const;
    void setCopies(int copies);

    void accept() override;

private:
    void showChoice();
    void browse();

    QComboBox *m_printer;
    QLabel *m_fileCaption;
    QLineEdit *m_file;
    QPushButton *m_browse;
    QSpinBox *m_copies;
};

} // namespace Ui
