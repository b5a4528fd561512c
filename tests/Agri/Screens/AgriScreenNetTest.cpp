// "Net:" beside the gauge of the agricultural screen shows a net only once both its weights
// exist: a tare typed key by key on an empty scale is no net (nor its negative), the weight on
// the scale less the tare once a truck is on it, nothing again when the tare is erased.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "AgriScreenFixture.h"
#include "Devices/Scale/DMScale.h"
#include "Tickets/Screen/Typing.h"
#include "support/Operator/ScreenPicture.h"

namespace {

class AgriScreenNet : public AgriScreenFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        AgriScreenFixture::SetUp();
        if (IsSkipped())
            return;
        makeDatabase(GetParam());
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(openOnScale(0));
        ASSERT_TRUE(waitUntil([&] { return screen->ScaleModule()->HasWeight(); }, 10000)) << "the empty scale's first reading";
        screen->resize(1366, 768);
        screen->show();
        screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    }
    QString net() const { return screen->LabelNetWtValue->text(); }
    void weighNow(int weight)
    {
        ASSERT_NO_FATAL_FAILURE(sendWeight(weight));
        ASSERT_TRUE(waitUntil([&] { return screen->CurrentWeight == weight; }, 10000)) << "the screen shows " << weight;
    }
};

TEST_P(AgriScreenNet, ANetShowsOnlyOnceTheWeightAndTheTareExist)
{
    screen->ActionTicketNew->trigger();
    EXPECT_EQ(net(), QString()) << "an empty scale and no tare";
    if (!screen->ActionEnableTareEditing->isChecked())
        screen->ActionEnableTareEditing->trigger();

    QStringList whileTyping;
    Typing::FocusOn(screen.get(), screen->cxDBTextEditTare);
    screen->cxDBTextEditTare->selectAll();
    for (const QChar key : QStringLiteral("14250")) {
        QTest::keyClick(screen->cxDBTextEditTare, key.toLatin1(), Qt::NoModifier, 20);
        QApplication::processEvents();
        whileTyping << net();
    }
    Typing::Tab();
    EXPECT_EQ(screen->FieldTare->asInteger(), 14250);
    EXPECT_EQ(screen->LabelTareValue->text(), QStringLiteral("14250"));
    EXPECT_EQ(whileTyping, QStringList(5, QString())) << "the tare alone is no net, key after key";
    if (GetParam() == TicketEngine::SQLite)
        KeepWindowPictures(screen.get(), QStringLiteral("net-grain-tare-on-an-empty-scale"));

    ASSERT_NO_FATAL_FAILURE(weighNow(40000));
    EXPECT_EQ(net(), QStringLiteral("25750"));
    if (GetParam() == TicketEngine::SQLite)
        KeepWindowPictures(screen.get(), QStringLiteral("net-grain-truck-on-the-scale"));
    // Print takes the weight as the gross and refuses a lighter one: the panel says so first.
    ASSERT_NO_FATAL_FAILURE(weighNow(10000));
    EXPECT_EQ(net(), QStringLiteral("-4250"));

    ASSERT_NO_FATAL_FAILURE(weighNow(40000));
    Typing::FocusOn(screen.get(), screen->cxDBTextEditTare);
    screen->cxDBTextEditTare->selectAll();
    QTest::keyClick(screen->cxDBTextEditTare, Qt::Key_Delete);
    Typing::Tab();
    EXPECT_EQ(screen->LabelTareValue->text(), QStringLiteral("0"));
    EXPECT_EQ(net(), QString()) << "the weight alone is no net either";
}

INSTANTIATE_TEST_SUITE_P(Engines, AgriScreenNet, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
