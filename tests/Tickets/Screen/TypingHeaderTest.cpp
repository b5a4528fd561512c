/*
 * Types a truck id into the ticket header's editable combo one key at a time, checks that the
 * focus never leaves it, then tabs out and expects the id in the ticket's truck field.
 */
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "Platform/Data/Dataset/Field.h"
#include "ScreenFixture.h"

namespace {

class TypingHeaderTest : public ScreenFixture {};

TEST_F(TypingHeaderTest, ATruckTypedKeyByKeyStaysInItsFieldAndReachesTheTicket)
{
    makeScreen();
    screen->resize(1280, 720);
    screen->show();
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    QComboBox *truck = screen->cxDBLookupComboBoxTruckID;
    ASSERT_TRUE(truck->isEditable());
    truck->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), truck) << "the field keeps the focus it was given";
    // Each key goes to whatever holds the focus at that moment, so a focus lost midway sends the
    // remaining letters elsewhere and the text check fails.
    for (const QChar key : QStringLiteral("T100")) {
        QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
        QApplication::processEvents();
    }
    EXPECT_EQ(truck->currentText(), QStringLiteral("T100"));
    EXPECT_EQ(QApplication::focusWidget(), truck) << "the focus stays in the field while it is typed";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(screen->FieldTruckID->asString(), QStringLiteral("T100"));
}

} // namespace
