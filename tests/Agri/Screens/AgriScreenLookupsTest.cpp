// The lookup fields of the agricultural ticket: the record inspector beside the ticket while a
// field has the focus, "Weigh In" with the truck, the trailer tares and the carry-over flags.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <gtest/gtest.h>

#include "AgriComposeFixture.h"
#include "support/WaitFor.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"
#include "Tickets/Screen/Shared/RecordViews.h"
#include "support/Display/WindowFit.h"

namespace {

class AgriScreenLookups : public AgriComposeFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        AgriComposeFixture::SetUp();
        if (IsSkipped())
            return;
        ASSERT_NO_FATAL_FAILURE(openComposing(GetParam()));
    }

    QWidget *inspectorShown() const { return screen->dxLayoutItemVerticalGrid->control(); }
    void focus(QWidget *field) { ASSERT_NO_FATAL_FAILURE(Typing::FocusOn(screen.get(), field)); }
};

TEST_P(AgriScreenLookups, EachKindKeepsItsOneInspector)
{
    focus(screen->cxDBLookupComboBoxCustomerID);
    auto *customer = qobject_cast<Ui::VerticalGrid *>(inspectorShown());
    ASSERT_NE(customer, nullptr);
    focus(screen->cxDBLookupComboBoxContractID);
    ASSERT_NE(inspectorShown(), customer);
    ASSERT_NE(qobject_cast<Ui::VerticalGrid *>(inspectorShown()), nullptr);
    focus(screen->cxDBLookupComboBoxCustomerID);
    EXPECT_EQ(inspectorShown(), customer);
    EXPECT_EQ(screen->RecordInspectors.size(), 2);
    EXPECT_FALSE(screen->FillingInspector);
}

TEST_P(AgriScreenLookups, TheZoneEmptiesTheInspectorAreaAndTheNoteLeavesItSo)
{
    focus(screen->cxDBLookupComboBoxMaterialCode);
    ASSERT_NE(inspectorShown(), nullptr);
    focus(screen->cxDBLookupComboBoxZoneID);
    EXPECT_EQ(inspectorShown(), nullptr);
    focus(screen->cxDBMemoNote);
    EXPECT_EQ(inspectorShown(), nullptr);
}

TEST_P(AgriScreenLookups, TheTruckTareOpensWeighInATrailerDoesNot)
{
    screen->ActionEnableTareEditing->trigger();
    ASSERT_FALSE(screen->ActionWeighIn->isEnabled());
    focus(screen->cxDBTextEditTrailer1Tare);
    EXPECT_FALSE(screen->ActionWeighIn->isEnabled());
    focus(screen->cxDBLookupComboBoxTrailer2);
    EXPECT_FALSE(screen->ActionWeighIn->isEnabled());
    focus(screen->cxDBTextEditTare);
    EXPECT_TRUE(screen->ActionWeighIn->isEnabled());
    EXPECT_EQ(inspectorShown(), screen->RecordInspectors.value(QStringLiteral("Truck")));
}

TEST_P(AgriScreenLookups, LeavingATrailerTheListLacksClearsItsTare)
{
    screen->ActionEnableTareEditing->trigger();
    type(screen->cxDBLookupComboBoxTrailer1, QStringLiteral("TR1"));
    ASSERT_EQ(text(screen->FieldTrailer1Tare), QStringLiteral("1000"));
    focus(screen->cxDBLookupComboBoxTrailer1);
    Typing::Tab();
    EXPECT_EQ(text(screen->FieldTrailer1Tare), QStringLiteral("1000")) << "a listed trailer keeps its tare";
    type(screen->cxDBTextEditTrailer1Tare, QStringLiteral("1400"));
    ASSERT_EQ(text(screen->FieldTrailer1Tare), QStringLiteral("1400"));
    erase(screen->cxDBLookupComboBoxTrailer1);
    EXPECT_TRUE(screen->FieldTrailer1Tare->isNull());
}

TEST_P(AgriScreenLookups, EnteringTheTruckInspectorReadsTheTrucksFlags)
{
    ASSERT_NO_FATAL_FAILURE(pick(screen->cxDBLookupComboBoxTruckID, QStringLiteral("R9")));
    ASSERT_TRUE(screen->UseLastCustomer) << "leaving the truck sets the flags";
    Ui::VerticalGrid *truck = screen->RecordInspectors.value(QStringLiteral("Truck"));
    ASSERT_NE(truck, nullptr);
    EXPECT_TRUE(truck->gridMode);
    // R9 recalls no customer, and so neither order nor item, but the zone. A click into the
    // inspector puts the focus on its editor.
    // Back in the truck field its inspector shows; the operator clicks into it.
    focus(screen->cxDBLookupComboBoxTruckID);
    ASSERT_TRUE(truck->isVisible());
    QTest::mouseClick(truck->viewport(), Qt::LeftButton, {}, QPoint(truck->viewport()->width() * 3 / 4, 8));
    QApplication::processEvents();
    ASSERT_TRUE(QApplication::focusWidget() == truck || truck->isAncestorOf(QApplication::focusWidget()));
    EXPECT_FALSE(screen->UseLastCustomer);
    EXPECT_FALSE(screen->UseLastContract);
    EXPECT_FALSE(screen->UseLastContractItem);
    EXPECT_TRUE(screen->UseLastZone);
    focus(screen->cxDBMemoNote);
    EXPECT_TRUE(screen->UseLastCustomer && screen->UseLastContract && screen->UseLastContractItem && screen->UseLastZone);
}

// The captions take the room they need on one line, the values keep at least two fifths.
TEST_P(AgriScreenLookups, AnInspectorsCaptionsTakeTheRoomTheyNeed)
{
    focus(screen->cxDBLookupComboBoxCustomerID);
    auto *customer = qobject_cast<Ui::VerticalGrid *>(inspectorShown());
    ASSERT_NE(customer, nullptr);
    customer->setFixedWidth(301);
    QApplication::processEvents();
    ASSERT_EQ(customer->width(), 301);
    EXPECT_LE(customer->rowHeaderWidth(), 301 * 3 / 5);
    const QStringList faults = WindowFitFaults(customer->window(), customer->window()->screen()->geometry()).filter(QStringLiteral("broken"));
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// Every caption of the inspector shows whole, over more lines where its column is too narrow
// for it; the number of captions that take more than one line.
int CaptionsOverMoreLines(const Ui::VerticalGrid *inspector)
{
    const int margin = inspector->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, inspector) + 1;
    int longer = 0;
    QModelIndexList parents{QModelIndex()};
    while (!parents.isEmpty()) {
        const QModelIndex parent = parents.takeFirst();
        for (int row = 0; row < inspector->model()->rowCount(parent); ++row) {
            const QModelIndex caption = inspector->model()->index(row, 0, parent);
            parents << caption;
            const QString text = caption.data().toString();
            const QVariant font = caption.data(Qt::FontRole);
            const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : inspector->font());
            const QRect place = inspector->visualRect(caption);
            const int width = place.width() - 2 * margin;
            longer += metrics.horizontalAdvance(text) > width;
            const QRect needed = metrics.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, text);
            EXPECT_LE(needed.width(), width) << text.toStdString();
            EXPECT_LE(needed.height(), place.height()) << text.toStdString() << " in a row " << place.height() << " high";
        }
    }
    return longer;
}

TEST_P(AgriScreenLookups, TheTruckAndTrailerInspectorsShowEveryCaptionWhole)
{
    // Their two-field rows ("Vehicle Licence / Licence Expiry", "Tare Date / Days Since Tared")
    // are the longest; an inspector as narrow as 301 pixels leaves them three fifths at the most.
    for (QWidget *field : {static_cast<QWidget *>(screen->cxDBLookupComboBoxTruckID), static_cast<QWidget *>(screen->cxDBLookupComboBoxTrailer1)}) {
        SCOPED_TRACE(field->objectName().toStdString());
        focus(field);
        auto *inspector = qobject_cast<Ui::VerticalGrid *>(inspectorShown());
        ASSERT_NE(inspector, nullptr);
        ASSERT_TRUE(inspector->isVisible());
        QApplication::processEvents();
        CaptionsOverMoreLines(inspector);
        inspector->setFixedWidth(301);
        ASSERT_TRUE(WaitFor([&] { return inspector->rowHeaderWidth() <= 301 * 3 / 5; }, 20000));
        QApplication::processEvents();
        EXPECT_GT(CaptionsOverMoreLines(inspector), 0) << "some captions take two lines";
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, AgriScreenLookups, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

// The inspector area both weighing screens share: an inspector that fails to build is not kept,
// the place's layout update is ended, and the next focus builds it again.
TEST(RecordInspectorsTest, AFailedBuildKeepsNothingAndTheNextFocusBuildsAgain)
{
    QWidget keeper;
    Ui::LayoutControl layout(&keeper);
    Ui::LayoutItem *place = layout.root()->addItem(QStringLiteral("place"), QString(), nullptr);
    QHash<QString, Ui::VerticalGrid *> inspectors;
    int builds = 0;
    const auto failing = [&]() -> Ui::VerticalGrid * {
        ++builds;
        throw VdError(QStringLiteral("no customers"));
    };
    EXPECT_THROW(RecordInspectors::Show(&layout, place, &keeper, inspectors, QStringLiteral("Customer"), failing), VdError);
    EXPECT_TRUE(inspectors.isEmpty());
    EXPECT_EQ(place->control(), nullptr);
    const auto building = [&]() -> Ui::VerticalGrid * {
        ++builds;
        return new Ui::VerticalGrid;
    };
    Ui::VerticalGrid *made = RecordInspectors::Show(&layout, place, &keeper, inspectors, QStringLiteral("Customer"), building);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(place->control(), made);
    EXPECT_EQ(inspectors.value(QStringLiteral("Customer")), made);
    // The failed build's update was ended: this one is laid out in the layout's content at once.
    ASSERT_NE(layout.widget(), nullptr);
    EXPECT_TRUE(layout.widget()->isAncestorOf(made));
    RecordInspectors::Empty(place, &keeper);
    EXPECT_EQ(place->control(), nullptr);
    EXPECT_EQ(made->parent(), &keeper);
    delete made;
}

} // namespace
