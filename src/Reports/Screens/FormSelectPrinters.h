#pragma once

#include <QDialog>
#include <QStringList>

class TFrameLayoutSelectPrinters;
namespace Data {
class DataSource;
}

// The modal question which ticket printers a reprint or an e-mail uses, when the ticket table
// has more than one. Every call goes to its frame.
class TFormSelectPrinters : public QDialog {
    Q_OBJECT
public:
    explicit TFormSelectPrinters(QWidget *owner = nullptr);
    ~TFormSelectPrinters() override;
    void AfterConstruction();

    void SetDataSource(Data::DataSource *dataSource);
    Data::DataSource *GetDataSource() const;
    void SetMultiSelect(bool multiSelect);
    QStringList &GetSelectedPrinters();

    TFrameLayoutSelectPrinters *FrameLayoutSelectPrinters;
};

// Makes this form the printer selection dialog of the modules that print (ChoosePrinters).
void InstallPrinterChoiceDialog();
