#pragma once

#include <QDialog>
#include <memory>

class QComboBox;
class QRadioButton;
class QWizard;
class QWizardPage;
class TAppSettings;

// The "Getting Started" dialog the main window shows once, at its first show on a computer that
// has no window state yet: it asks for the company's measurement system and the default ticket
// printer and shows the first steps. The choices are applied when the dialog is freed, however
// it was closed: the measurement system to the units and settings, the printer to every ticket
// printer row that has none yet (on a network server only this computer's rows).
class TVdWizardGettingStarted : public QDialog {
    Q_OBJECT
public:
    explicit TVdWizardGettingStarted(QWidget *owner = nullptr);
    // Applies the choices when ApplyChoices did not.
    ~TVdWizardGettingStarted() override;

    // Applies the measurement system and fills the empty printer names, once; the settings are
    // saved even when a step fails, and the error then goes to the caller.
    void ApplyChoices();

    QWizard *dxWizardControl1;
    QWizardPage *dxWizardControlPage1;
    QWizardPage *dxWizardControlPage3;
    QWizardPage *dxWizardControlPage5;
    QWizardPage *dxWizardControlPage2;
    QWizardPage *dxWizardControlPage4;
    QWizardPage *dxWizardControlPage6;
    QRadioButton *RadioButton1;
    QRadioButton *RadioButton2;
    QComboBox *cxLookupComboBoxPrinterName;
    // Shown instead of an empty list when the computer has no printer.
    QWidget *LabelNoPrinter;

public slots:
    void dxWizardControl1Finished();
    void RadioButton1Click();
    void RadioButton2Click();

private:
    void createPages();
    void fillPrinterList();
    void fillEmptyPrinterNames();

    std::unique_ptr<TAppSettings> FAppSettings;
    QString FDefaultTicketUnit;
    QString FDefaultInvoiceUnit;
    bool FUnitsChosen = false;
    bool FApplied = false;
};
