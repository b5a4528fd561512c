#pragma once

#include <QDialog>
#include <memory>

class QComboBox;
class QRadioButton;
class QWizard;
class QWizardPage;
class TAppSettings;
namespace Ui {
class MarkupLabel;
}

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

    // The getting-started pages, one shown at a time.
    QWizard *dxWizardControl1;
    // "Welcome".
    QWizardPage *dxWizardControlPage1;
    // "Measurement system": metric or imperial.
    QWizardPage *dxWizardControlPage3;
    // "Ticket printer": the default ticket printer.
    QWizardPage *dxWizardControlPage5;
    // Things to do to get started.
    QWizardPage *dxWizardControlPage2;
    // More things to do to get started.
    QWizardPage *dxWizardControlPage4;
    // The skins that change the look.
    QWizardPage *dxWizardControlPage6;
    // Metric units (kg, tonnes).
    QRadioButton *RadioButton1;
    // Imperial units (lb, tons).
    QRadioButton *RadioButton2;
    QComboBox *cxLookupComboBoxPrinterName;
    // Shown instead of an empty list when the computer has no printer.
    QWidget *LabelNoPrinter;
    // On a database that has its system already: which it is, in place of the choice.
    Ui::MarkupLabel *LabelDatabaseSystem;

public slots:
    void dxWizardControl1Finished();
    void RadioButton1Click();
    void RadioButton2Click();

private:
    void createPages();
    void fillPrinterList();
    void lockToTheDatabaseSystem();
    void fillEmptyPrinterNames();

    std::unique_ptr<TAppSettings> FAppSettings;
    QString FDefaultTicketUnit;
    QString FDefaultInvoiceUnit;
    bool FUnitsChosen = false;
    bool FApplied = false;
};
