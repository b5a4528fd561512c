#include "MasterData/Editors/FrameEditorVehicleType.h"

#include <QComboBox>
#include <QLineEdit>

#include "Database/Helpers/Dbhelpers.h"
#include "MasterData/Editors/Base/DBCheckComboBox.h"
#include "MasterData/Editors/Base/FrameEditorControls.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Layout/LayoutControl.h"

using namespace EditorControls;

void WriteThrough(TFrameEditor *editor, QLineEdit *edit, const QString &fieldName)
{
    QObject::connect(edit, &QLineEdit::textEdited, editor, [editor, edit, fieldName] {
        Data::Dataset *dataset = editor->DataSourceFrameEditor->dataSet();
        if (!dataset || !dataset->isActive() || !dataset->findField(fieldName))
            return;
        try {
            if (dataset->state() == Data::DatasetState::Browse) {
                if (dataset->isEmpty())
                    return;
                dataset->edit();
            }
            const QString text = edit->text();
            const int cursor = edit->cursorPosition();
            Data::Field *field = dataset->fieldByName(fieldName);
            if (text.isEmpty())
                field->clear();
            else
                field->setAsString(text);
            // The field shows its value in the edit again; what the user is typing ("12." on
            // the way to "12.5") stays as typed.
            if (edit->text() != text) {
                edit->setText(text);
                edit->setCursorPosition(cursor);
            }
        } catch (const VdError &) {
            // Part of a number ("-") is no value yet; the edit keeps what was typed.
        }
    });
}

TPricingEdits AddPricingTab(TFrameEditor *editor, Ui::LayoutGroup *tabs, bool withTaxes)
{
    TPricingEdits edits;
    Ui::LayoutGroup *pricing = AddTab(tabs, QStringLiteral("dxLayoutGroupPricing"), QStringLiteral("Pricing"));
    pricing->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    Ui::LayoutGroup *sales = pricing->addGroup(QStringLiteral("dxLayoutGroupSales"), QStringLiteral("Sales"));
    edits.ChargeUnit = AddLookupCombo(editor, sales, QStringLiteral("cxDBLookupComboBox2"), QStringLiteral("Unit:"),
                                      QStringLiteral("charge_unit"), false);
    edits.ChargeRate = AddTextEdit(editor, sales, QStringLiteral("cxDBTextEdit3"), QStringLiteral("Unit price ($):"),
                                   QStringLiteral("charge_rate"));
    edits.ChargeFee = AddTextEdit(editor, sales, QStringLiteral("cxDBTextEditChargeFee"), QStringLiteral("Additional fee ($):"),
                                  QStringLiteral("charge_fee"));
    edits.MinimumCharge = AddTextEdit(editor, sales, QStringLiteral("cxDBTextEditMinimumCharge"), QStringLiteral("Minimum ($):"),
                                      QStringLiteral("minimum_charge"));
    edits.MinimumQuantity = AddTextEdit(editor, sales, QStringLiteral("cxDBTextEditMinimumQuantity"),
                                        QStringLiteral("Minimum (Quantity):"), QStringLiteral("minimum_quantity"));
    if (withTaxes) {
        auto *taxes = new TDBCheckComboBox(editor->DataSourceFrameEditor, QStringLiteral("taxes_payable"), editor);
        taxes->setObjectName(QStringLiteral("cxDBCheckComboBoxTaxesPayable"));
        sales->addItem(ItemNameOf(taxes->objectName()), QStringLiteral("Taxes payable:"), taxes);
        edits.TaxesPayable = taxes;
    }
    edits.ChargeCode = AddTextEdit(editor, sales, QStringLiteral("cxDBTextEditChargeCode"), QStringLiteral("AR Account:"),
                                   QStringLiteral("charge_code"));
    Ui::LayoutGroup *cost = pricing->addGroup(QStringLiteral("dxLayoutGroupCost"), QStringLiteral("Cost"));
    edits.PayUnit = AddLookupCombo(editor, cost, QStringLiteral("cxDBLookupComboBox3"), QStringLiteral("Unit:"),
                                   QStringLiteral("pay_unit"), false);
    edits.PayRate = AddTextEdit(editor, cost, QStringLiteral("cxDBTextEditPayRate"), QStringLiteral("Unit price ($):"),
                                QStringLiteral("pay_rate"));
    edits.PayFee = AddTextEdit(editor, cost, QStringLiteral("cxDBTextEditPayFee"), QStringLiteral("Additional fee ($):"),
                               QStringLiteral("pay_fee"));
    edits.PayCode = AddTextEdit(editor, cost, QStringLiteral("cxDBTextEditPayCode"), QStringLiteral("AP Account:"),
                                QStringLiteral("pay_code"));
    WriteThrough(editor, edits.ChargeRate, QStringLiteral("charge_rate"));
    WriteThrough(editor, edits.MinimumQuantity, QStringLiteral("minimum_quantity"));
    return edits;
}

TFrameEditorVehicleType::TFrameEditorVehicleType(QWidget *owner) : TFrameEditor(owner, QStringLiteral("FrameEditorVehicleType"))
{
    Ui::LayoutGroup *tabs = dxLayoutControl1GroupEditControls;
    tabs->setTabbed(true);
    Ui::LayoutGroup *general = AddTab(tabs, QStringLiteral("dxLayoutGroupGeneral"), QStringLiteral("General"));
    Ui::LayoutGroup *idRow = AddRow(general, QStringLiteral("dxLayoutGroupVehicleType"), QStringLiteral("Vehicle Type"));
    cxDBTextEdit1 = AddTextEdit(this, idRow, QStringLiteral("cxDBTextEdit1"), QStringLiteral("Vehicle Type:"), QStringLiteral("type"));
    AddNote(idRow, QStringLiteral("dxLayoutLabeledItemAutoGen"),
            QStringLiteral("If Vehicle Type ID is empty, an ID will be generated automatically"));
    dxLayoutLabeledItemAutoGen = qobject_cast<Ui::LayoutItem *>(dxLayoutControl1->findItem(QStringLiteral("dxLayoutLabeledItemAutoGen")));
    dxLayoutLabeledItemAutoGen->setVisible(false);
    cxDBLookupComboBoxDescription = AddLookupCombo(this, general, QStringLiteral("cxDBLookupComboBoxDescription"),
                                                   QStringLiteral("Description:"), QStringLiteral("description"));
    Pricing = AddPricingTab(this, tabs, false);
}

void TFrameEditorVehicleType::cxDBTextEditMinimumQuantityPropertiesChange(QLineEdit *edit)
{
    emit edit->textEdited(edit->text());
}

void TFrameEditorVehicleType::DataSourceFrameEditorStateChange()
{
    TFrameEditor::DataSourceFrameEditorStateChange();
    Data::Dataset *dataset = DataSourceFrameEditor->dataSet();
    if (!dataset)
        return;
    ShowAutoIdNote(this, dxLayoutLabeledItemAutoGen);
    const Data::Field *type = dataset->findField(QStringLiteral("type"));
    FitControlToFieldWidth(cxDBTextEdit1, type, 0, 2);
    FitControlToFieldWidth(cxDBLookupComboBoxDescription, dataset->findField(QStringLiteral("description")),
                           type ? type->displayWidth() * 2 : 0, 2);
}
