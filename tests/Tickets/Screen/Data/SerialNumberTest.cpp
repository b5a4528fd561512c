/*
 * Checks which texts the serial number dialog accepts and how its buttons follow them. Each change
 * of the edit updates SerialNumber, whether OK is enabled and which button is the default. Enter
 * presses the default button, so the same rule decides whether the dialog ends as accepted or
 * rejected.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "Tickets/Screen/Dialogs/SerialNumber.h"

namespace {

TEST(SerialNumberTest, OnlyAWholeNumberOfOneOrMoreEnablesOkAndMakesItTheDefault)
{
    struct Case {
        const char *text;
        int serialNumber;
        bool ok;
    };
    // SerialNumber alone does not tell whether a text is valid: "-5" is kept as -5 with OK
    // disabled. "2147483648" is one more than a 32-bit int holds and gives 0, like text that is no
    // number.
    const Case cases[] = {
        {"17", 17, true},  {"1", 1, true},      {"", 0, false},          {"0", 0, false},
        {"-5", -5, false}, {"12a", 0, false},   {"1, 6-9", 0, false},    {"2147483648", 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        TSerialNumber dialog;
        // -1 means that nothing was typed yet; after a change, unusable text gives 0 instead.
        EXPECT_EQ(dialog.SerialNumber, -1);
        EXPECT_FALSE(dialog.cxButtonOk->isEnabled());
        EXPECT_TRUE(dialog.cxButtonCancel->isDefault());
        dialog.TextEditSerialNumber->setText(QString::fromLatin1(c.text));
        // An empty text is no change of an empty edit; type and take back one character.
        if (!*c.text) {
            dialog.TextEditSerialNumber->setText(QStringLiteral("x"));
            dialog.TextEditSerialNumber->clear();
        }
        EXPECT_EQ(dialog.SerialNumber, c.serialNumber);
        EXPECT_EQ(dialog.cxButtonOk->isEnabled(), c.ok);
        EXPECT_EQ(dialog.cxButtonOk->isDefault(), c.ok);
        EXPECT_EQ(dialog.cxButtonCancel->isDefault(), !c.ok);
    }
}

TEST(SerialNumberTest, DeletingTheNumberDisablesOkAgain)
{
    TSerialNumber dialog;
    QTest::keyClicks(dialog.TextEditSerialNumber, QStringLiteral("17"));
    EXPECT_TRUE(dialog.cxButtonOk->isEnabled());
    // The first Backspace leaves "1", which is still valid; only the second empties the edit.
    QTest::keyClick(dialog.TextEditSerialNumber, Qt::Key_Backspace);
    QTest::keyClick(dialog.TextEditSerialNumber, Qt::Key_Backspace);
    EXPECT_EQ(dialog.SerialNumber, 0);
    EXPECT_FALSE(dialog.cxButtonOk->isEnabled());
    EXPECT_TRUE(dialog.cxButtonCancel->isDefault());
}

// Enter in the edit presses the default button of the shown dialog.
int pressEnterAfterTyping(TSerialNumber &dialog, const QString &text)
{
    // exec blocks, so the typing is queued to run once its event loop has started.
    QTimer::singleShot(0, &dialog, [&] {
        QTest::keyClicks(dialog.TextEditSerialNumber, text);
        QTest::keyClick(dialog.TextEditSerialNumber, Qt::Key_Return);
    });
    // Ends the dialog after five seconds if Enter did not, so that a failure cannot hang the run.
    QTimer::singleShot(5000, &dialog, &QDialog::reject);
    return dialog.exec();
}

TEST(SerialNumberTest, EnterConfirmsANumberAndCancelsAnythingElse)
{
    {
        TSerialNumber dialog;
        EXPECT_EQ(pressEnterAfterTyping(dialog, QStringLiteral("17")), QDialog::Accepted);
        EXPECT_EQ(dialog.SerialNumber, 17);
    }
    {
        TSerialNumber dialog;
        EXPECT_EQ(pressEnterAfterTyping(dialog, QStringLiteral("1, 6-9")), QDialog::Rejected);
    }
}

} // namespace
