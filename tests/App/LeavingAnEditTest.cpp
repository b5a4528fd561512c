// An edit left on a record editor is asked about while the editor still shows, before the start
// screen's navigation bar and title come back: No leaves without it, Yes stores it, and a store
// that fails keeps the editor open with the edit, its error told (on closing the program too).
#include <QSqlQuery>

#include "Database/DMDatabase.h"
#include "MasterData/Editors/Base/FrameEditor.h"
#include "MasterData/Editors/FrameEditorOrder.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Ui/Navigation/TileControl.h"
#include "ProgramOnANewSite.h"
#include "support/Operator/Alerts.h"

namespace {

class LeavingAnEdit : public testing::Test, public ProgramOnANewSite {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startProgram());
        settle();
        // At each question: whether the editor was still the page shown, under its own title.
        answers->setBeforeAnswer([this] {
            const Ui::TileItem *open = form->dxTileControl1->activeDetailItem();
            asked << QStringLiteral("%1 | %2").arg(open ? open->text() : QStringLiteral("home"), form->windowTitle());
        });
    }
    void TearDown() override { stopProgram(); }

    Data::Dataset *openWithAnEdit(Ui::TileItem *tile)
    {
        tile->click();
        settle();
        Data::Dataset *edited = nullptr;
        if (auto *editor = qobject_cast<TFrameEditor *>(tile->detail()))
            edited = editor->GetDataSource() ? editor->GetDataSource()->dataSet() : nullptr;
        else if (auto *orders = qobject_cast<TFrameEditorOrder *>(tile->detail()))
            edited = orders->DataSource1->dataSet();
        EXPECT_NE(edited, nullptr) << tile->text().toStdString();
        if (edited)
            edited->append();
        return edited;
    }
    int customers(const QString &id) const
    {
        return DMDatabase->GetConnection()->execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM vndrel30_customer WHERE customer_id = :id"), {id}).toInt();
    }

    QStringList asked;
};

TEST_F(LeavingAnEdit, TheQuestionComesWhileTheEditorShowsAndNoLeavesWithoutTheEdit)
{
    for (Ui::TileItem *tile : {form->dxTileControl1ItemEditorCustomer, form->dxTileControl1ItemEditorOrder}) {
        SCOPED_TRACE(tile->text().toStdString());
        asked.clear();
        Data::Dataset *edited = openWithAnEdit(tile);
        ASSERT_NE(edited, nullptr);
        const QString title = form->windowTitle();
        answers->setButton(Ui::mbNo);
        const qsizetype before = answers->texts().size();
        form->ActionHome->trigger();
        settle();
        EXPECT_EQ(answers->texts().mid(before), QStringList{QStringLiteral("Save changes?")});
        EXPECT_EQ(asked, QStringList{tile->text() + QStringLiteral(" | ") + title}) << "asked after the start screen came back";
        EXPECT_EQ(form->dxTileControl1->activeDetailItem(), nullptr) << "No leaves";
        EXPECT_EQ(tile->detail(), nullptr);
    }
}

TEST_F(LeavingAnEdit, YesStoresTheEditAndAStoreThatFailsKeepsTheEditorOpen)
{
    Ui::TileItem *tile = form->dxTileControl1ItemEditorCustomer;
    Data::Dataset *edited = openWithAnEdit(tile);
    ASSERT_NE(edited, nullptr);
    edited->fieldByName(QStringLiteral("customer_id"))->setAsString(QStringLiteral("C100"));
    edited->fieldByName(QStringLiteral("name"))->setAsString(QStringLiteral("Gravel Works"));
    answers->setButton(Ui::mbYes);
    form->ActionHome->trigger();
    settle();
    EXPECT_EQ(customers(QStringLiteral("C100")), 1) << "Yes stores";
    EXPECT_EQ(form->dxTileControl1->activeDetailItem(), nullptr);

    // The same ID again: the store is refused, the editor stays with what was typed.
    edited = openWithAnEdit(tile);
    ASSERT_NE(edited, nullptr);
    edited->fieldByName(QStringLiteral("customer_id"))->setAsString(QStringLiteral("C100"));
    const qsizetype before = answers->texts().size();
    form->ActionHome->trigger();
    settle();
    const QStringList told = answers->texts().mid(before);
    ASSERT_EQ(told.size(), 2) << told.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(told.first(), QStringLiteral("Save changes?"));
    EXPECT_EQ(told.last(), QStringLiteral("The record was not saved: another record already has Customer ID \"C100\"."));
    EXPECT_EQ(form->dxTileControl1->activeDetailItem(), tile) << "the editor stays open: " << told.last().toStdString();
    EXPECT_EQ(edited->state(), Data::DatasetState::Insert);
    EXPECT_EQ(edited->fieldByName(QStringLiteral("customer_id"))->asString(), QStringLiteral("C100"));
    EXPECT_EQ(customers(QStringLiteral("C100")), 1);
    // Told once, in the box: the connection's corner note does not tell the refusal again, and
    // the engine's own words ("UNIQUE constraint failed: ...") go to the log only.
    const QStringList alerts = ShownAlertTexts();
    EXPECT_FALSE(alerts.contains(QStringLiteral("Error: ") + told.last())) << alerts.join(QStringLiteral(" | ")).toStdString();
    for (const QString &alert : alerts)
        EXPECT_FALSE(alert.contains(QLatin1String("constraint"), Qt::CaseInsensitive) || alert.contains(QLatin1String("vndrel30_")))
            << alert.toStdString();

    // Closing the program the same way: the edit is asked about after "exit?", and the refused
    // store keeps the program open on the editor.
    answers->setBeforeAnswer({});
    const qsizetype beforeClose = answers->texts().size();
    form->close();
    settle();
    const QStringList toldAtClose = answers->texts().mid(beforeClose);
    ASSERT_EQ(toldAtClose.size(), 3) << toldAtClose.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(toldAtClose.mid(0, 2), (QStringList{QStringLiteral("Are you sure you want to exit?"), QStringLiteral("Save changes?")}));
    EXPECT_TRUE(form->isVisible()) << "the program closed with the edit unsaved";
    EXPECT_EQ(form->dxTileControl1->activeDetailItem(), tile);
    EXPECT_EQ(edited->state(), Data::DatasetState::Insert);
    edited->cancel();
    form->ActionHome->trigger();
    settle();
    EXPECT_EQ(form->dxTileControl1->activeDetailItem(), nullptr);
}

} // namespace
