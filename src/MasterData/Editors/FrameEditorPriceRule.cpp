/*
 * Builds the price rule form as two tabs, General and Date Range, on the base editor's layout, and
 * gives each control the name of the field it edits. The constructor makes the controls and an
 * edit repository that belongs to this editor. AfterConstruction then joins the two, so the
 * adjustment type combo gets its choices only after the base class has finished its own step.
 */
#include "MasterData/Editors/FrameEditorPriceRule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "Helper/Ui/DMEditRepository.h"
#include "MasterData/Editors/Base/FrameEditorControls.h"
#include "Platform/Ui/Layout/LayoutControl.h"

using namespace EditorControls;

TFrameEditorPriceRule::TFrameEditorPriceRule(QWidget *owner) : TFrameEditor(owner, QStringLiteral("FrameEditorPriceRule"))
{
    // Made without a parent, so nothing else frees it: the destructor has to. It must exist before
    // AfterConstruction, which takes the combo's lookup item from it.
    FEditRepository = new TDMEditRepository(nullptr);
    Ui::LayoutGroup *tabs = dxLayoutControl1GroupEditControls;
    tabs->setTabbed(true);
    Ui::LayoutGroup *general = AddTab(tabs, QStringLiteral("dxLayoutGroupGeneral"), QStringLiteral("General"));
    AddNote(general, QStringLiteral("dxLayoutLabeledItemGeneral"),
            QStringLiteral("Price Rules can be applied to Customers, Orders, Order Items and Cash Sales."));
    cxDBTextEditRuleName = AddTextEdit(this, general, QStringLiteral("cxDBTextEditRuleName"), QStringLiteral("Name:"), QStringLiteral("rule_name"));
    cxDBTextEditDescription =
        AddTextEdit(this, general, QStringLiteral("cxDBTextEditDescription"), QStringLiteral("Description:"), QStringLiteral("description"));
    cxDBCheckBoxIsActive = AddCheckBox(this, general, QStringLiteral("cxDBCheckBoxIsActive"), QStringLiteral("Enabled"), QStringLiteral("is_active"));
    // The layout item is hidden, not just the box, so that its place in the column goes too. The
    // control itself still exists.
    ItemOf(this, cxDBCheckBoxIsActive)->setVisible(false);
    Ui::LayoutGroup *adjustment = AddColumn(general, QStringLiteral("dxLayoutGroupAdjustment"), QStringLiteral("Adjustment"));
    cxDBComboBoxAdjustmentType = AddLookupCombo(this, adjustment, QStringLiteral("cxDBComboBoxAdjustmentType"),
                                                QStringLiteral("Adjustment type:"), QStringLiteral("adjustment_type"), false);
    cxDBCalcEditAdjustmentValue = AddTextEdit(this, adjustment, QStringLiteral("cxDBCalcEditAdjustmentValue"), QStringLiteral("Value:"),
                                              QStringLiteral("adjustment_value"));
    Ui::LayoutGroup *dates = AddTab(tabs, QStringLiteral("dxLayoutGroupDateRange"), QStringLiteral("Date Range"));
    AddNote(dates, QStringLiteral("dxLayoutLabeledItemDateRange"), QStringLiteral("A Price Rule can be effective for a specific range of dates."));
    cxDBDateEditStartDate = AddTextEdit(this, dates, QStringLiteral("cxDBDateEditStartDate"), QStringLiteral("Start:"), QStringLiteral("start_date"));
    cxDBDateEditEndDate = AddTextEdit(this, dates, QStringLiteral("cxDBDateEditEndDate"), QStringLiteral("End:"), QStringLiteral("end_date"));
    // A placeholder shows only while the edit is empty; it tells the expected form but does not
    // check what is typed.
    for (QLineEdit *date : {cxDBDateEditStartDate, cxDBDateEditEndDate})
        date->setPlaceholderText(QStringLiteral("yyyy-mm-dd"));
}

TFrameEditorPriceRule::~TFrameEditorPriceRule()
{
    delete FEditRepository;
}

void TFrameEditorPriceRule::AfterConstruction()
{
    TFrameEditor::AfterConstruction();
    // Needs both the combo and the repository from the constructor.
    BindLookupItem(cxDBComboBoxAdjustmentType, FEditRepository->cxEditRepositoryPriceRuleComboBoxAdjustmentType);
}
