// A computer without the help file (the help is not shipped with every installation): each way
// the user asks for help answers, saying that the help cannot be shown and naming the whole path
// it was looked for in, instead of doing nothing.
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <functional>

#include "Accounting/Screens/FrameLayoutPostTickets.h"
#include "Helper/System/SystemHelpers.h"
#include "Platform/Sys/Files/KnownFolders.h"
#include "Platform/Ui/Navigation/TileControl.h"
#include "ProgramOnANewSite.h"

namespace {

class HelpWithoutItsFile : public testing::Test, public ProgramOnANewSite {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startProgram());
        settle();
    }
    void TearDown() override { stopProgram(); }

    // F1 as the user presses it: on whatever has the keyboard, which passes it on to its window.
    void pressF1()
    {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : static_cast<QWidget *>(form), Qt::Key_F1);
    }
    void open(Ui::TileItem *tile)
    {
        tile->click();
        settle();
        ASSERT_EQ(form->dxTileControl1->activeDetailItem(), tile) << tile->text().toStdString();
        if (QWidget *page = tile->detail())
            page->setFocus();
    }
};

TEST_F(HelpWithoutItsFile, EveryHelpSaysThatItCannotBeShownAndWhereItLooked)
{
    const QString topicsFile = Sys::ProgramFolder() + QStringLiteral("/vndrel30.chm");
    const QString programHelp = HtmlHelpFilePath(QString(), Ui::HelpFile());
    const struct {
        const char *name;
        QString looked;
        std::function<void()> ask;
    } cases[] = {
        {"F1 on the start screen", topicsFile, [&] { pressF1(); }},
        {"F1 on a page", topicsFile,
         [&] {
             ASSERT_NO_FATAL_FAILURE(open(form->dxTileControl1ItemEditorCustomer));
             pressF1();
         }},
        {"the Post Tickets wizard's Help", programHelp,
         [&] {
             ASSERT_NO_FATAL_FAILURE(open(form->dxTileControl1ItemPostTickets));
             auto *wizard = qobject_cast<TFrameLayoutPostTickets *>(form->dxTileControl1ItemPostTickets->detail());
             ASSERT_NE(wizard, nullptr);
             wizard->dxWizardControlPostTickets->button(Ui::WizardControl::Button::Help)->click();
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(QFileInfo::exists(c.looked)) << c.looked.toStdString();
        const qsizetype before = answers->texts().size();
        c.ask();
        settle();
        const QStringList told = answers->texts().mid(before);
        EXPECT_EQ(told, QStringList(QStringLiteral("The help cannot be shown: the help file \"%1\" is not installed.")
                                        .arg(QDir::toNativeSeparators(c.looked))));
        EXPECT_TRUE(QDir::isAbsolutePath(c.looked));
        form->ActionHome->trigger();
        settle();
    }
}

} // namespace
