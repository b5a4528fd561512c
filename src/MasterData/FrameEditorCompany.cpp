#include "MasterData/FrameEditorCompany.h"

#include <QComboBox>
#include <QLineEdit>

#include "Database/Dbhelpers.h"
#include "Helper/DMSystem.h"
#include "Platform/Data/DataSource.h"
#include "Platform/Data/Dataset.h"
#include "Platform/Ui/LayoutControl.h"

using namespace EditorControls;

TFrameEditorCompany::TFrameEditorCompany(QWidget *owner) : TFrameEditor(owner, QStringLiteral("FrameEditorCompany"))
{
    Ui::LayoutGroup *tabs = dxLayoutControl1GroupEditControls;
    tabs->setTabbed(true);
    Ui::LayoutGroup *general = AddTab(tabs, QStringLiteral("dxLayoutGroupGeneral"), QStringLiteral("General"));
    Address = AddAddress(this, general);
    Ui::LayoutGroup *contact = AddTab(tabs, QStringLiteral("dxLayoutGroupContact"), QStringLiteral("Contact"));
    Ui::LayoutGroup *phone1 = AddRow(contact, QStringLiteral("dxLayoutGroupPhone1"));
    cxDBComboBoxPhone1Description = AddLookupCombo(this, phone1, QStringLiteral("cxDBComboBoxPhone1Description"), QStringLiteral("Phone 1:"),
                                                   QStringLiteral("phone1_description"));
    cxDBTextEditPhone1 = AddTextEdit(this, phone1, QStringLiteral("cxDBTextEditPhone1"), QStringLiteral("Number:"), QStringLiteral("phone1"));
    Ui::LayoutGroup *phone2 = AddRow(contact, QStringLiteral("dxLayoutGroupPhone2"));
    cxDBComboBoxPhone2Description = AddLookupCombo(this, phone2, QStringLiteral("cxDBComboBoxPhone2Description"), QStringLiteral("Phone 2:"),
                                                   QStringLiteral("phone2_description"));
    cxDBTextEditPhone2 = AddTextEdit(this, phone2, QStringLiteral("cxDBTextEditPhone2"), QStringLiteral("Number:"), QStringLiteral("phone2"));
    cxDBTextEditEmail = AddTextEdit(this, contact, QStringLiteral("cxDBTextEditEmail"), QStringLiteral("email:"), QStringLiteral("email"));
    cxDBTextEditWebsite = AddTextEdit(this, contact, QStringLiteral("cxDBTextEditWebsite"), QStringLiteral("Website:"), QStringLiteral("website"));

    Ui::LayoutGroup *accounting = AddTab(tabs, QStringLiteral("dxLayoutGroupAccounting"), QStringLiteral("Accounting"));
    AddNote(accounting, QStringLiteral("dxLayoutLabeledItemCompanyID"),
            QStringLiteral("Does this Company or location have a unique identifier used by your accounting system?\n\n"
                           "If it does not, leave the value of Company ID as 1."));
    cxDBTextEditCompanyID = AddTextEdit(this, accounting, QStringLiteral("cxDBTextEditCompanyID"), QStringLiteral("Company ID:"),
                                        QStringLiteral("company_id"));
    AddNote(accounting, QStringLiteral("dxLayoutLabeledItemGST"), QStringLiteral("For Canadian businesses that require a GST/HST account, please record it below."));
    cxDBTextEditGSTRegistration = AddTextEdit(this, accounting, QStringLiteral("cxDBTextEditGSTRegistration"), QStringLiteral("GST/HST #"),
                                              QStringLiteral("gst_registration"));

    Ui::LayoutGroup *printing = AddTab(tabs, QStringLiteral("dxLayoutGroupTicketPrinting"), QStringLiteral("Ticket Printing"));
    AddCheckBox(this, printing, QStringLiteral("cxDBCheckBoxPrintTicketHeading"),
                QStringLiteral("Print Name, Address, Contact Information and/or Logo Image in Ticket heading"), QStringLiteral("print_ticket_heading"),
                1, 0);
    AddNote(printing, QStringLiteral("dxLayoutLabeledItemEmailTickets"),
            QStringLiteral("[B]Emailing Tickets[/B]\n\nYou can automatically send a PDF copy of every Ticket printed for this Company via "
                           "Email. To send Email to multiple recipients, separate the addresses using a comma.\n\nFor example:\n"
                           "office@example.com, dispatch@example.org"));
    cxDBTextEditContactEmail = AddTextEdit(this, printing, QStringLiteral("cxDBTextEditContactEmail"), QStringLiteral("Email:"),
                                           QStringLiteral("contact_email"));

    // The logo picture needs an image control over the picture field; its tab waits for it.
    dxLayoutGroupLogoImage = AddTab(tabs, QStringLiteral("dxLayoutGroupLogoImage"), QStringLiteral("Logo Image"));
    dxLayoutGroupLogoImage->setVisible(false);
    AddMapLocationTab(this, tabs, &cxDBTextEditLatitude, &cxDBTextEditLongitude);
    dxLayoutGroupFrameMap = AddMapGroup(this);
}

void TFrameEditorCompany::AfterConstruction()
{
    TFrameEditor::AfterConstruction();
    BindLookupItem(Address.Province, GetDMSystem()->cxEditRepositorySystemComboBoxProvince);
}

void TFrameEditorCompany::DataSourceChanged(Data::DataSource *dataSource)
{
    TFrameEditor::DataSourceChanged(dataSource);
    if (!dataSource)
        return;
    CaptionFromFieldLabel(this, Address.Province, QStringLiteral("province"));
    CaptionFromFieldLabel(this, Address.PostalCode, QStringLiteral("postal_code"));
}

void TFrameEditorCompany::DataSourceFrameEditorStateChange()
{
    TFrameEditor::DataSourceFrameEditorStateChange();
    if (Data::Dataset *dataset = DataSourceFrameEditor->dataSet())
        FitControlToFieldWidth(cxDBTextEditCompanyID, dataset->findField(QStringLiteral("company_id")), 0, 2);
}
