/*
 * Checks that text put into the gross or tare weight editor lands in the grid's model while the
 * editor is still open. ItemDelegate lets a plain QTableView take its editor from a repository
 * item, view.edit() opens it on the single cell, and the model is read back straight after the
 * text is set.
 */
#include <QLineEdit>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>

#include "PrintFixture.h"
#include "Platform/Ui/DataControls/EditRepository.h"

namespace {

// A grid column whose editor comes from a repository item, as the ticket grids' column set-up
// makes them.
class ItemDelegate : public QStyledItemDelegate {
public:
    explicit ItemDelegate(Ui::EditRepositoryItem *item) : m_item(item) {}
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return m_item->createEditor(parent);
    }

private:
    Ui::EditRepositoryItem *m_item;
};

class CalcEditorsTest : public PrintFixture {};

TEST_F(CalcEditorsTest, AWeightReachesTheGridRowWhileItIsStillBeingTyped)
{
    for (Ui::EditRepositoryItem *item : {print->cxEditRepositoryTicketCalcGross, print->cxEditRepositoryTicketCalcTare}) {
        SCOPED_TRACE(item->objectName().toStdString());
        QStandardItemModel model(1, 1);
        QTableView view;
        ItemDelegate delegate(item);
        view.setModel(&model);
        view.setItemDelegate(&delegate);
        view.show();
        view.edit(model.index(0, 0));
        auto *editor = view.findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        // Nothing moves the focus or commits the editor after this, so the value can only reach
        // the model through the text change itself.
        editor->setText(QStringLiteral("41250"));
        EXPECT_EQ(model.index(0, 0).data().toString(), "41250") << "no need to leave the editor";
    }
}

} // namespace
