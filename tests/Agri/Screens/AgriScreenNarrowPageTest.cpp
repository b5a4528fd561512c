// The agricultural screen on a page too narrow for its lists beside the ticket, as in a main
// window maximised on 1024 x 600, and on a wide one.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

#include "AgriScreenFixture.h"
#include "Platform/Ui/Layout/LayoutControl.h"

namespace {

class AgriScreenNarrowPage : public AgriScreenFixture {
protected:
    void SetUp() override
    {
        AgriScreenFixture::SetUp();
        if (IsSkipped())
            return;
        makeDatabase(TicketEngine::SQLite);
        changeSettings([](TWeighOutSettings &s) { s.AllowInOut = QStringLiteral("True"); });
    }
    static void settle()
    {
        for (int round = 0; round < 4; ++round)
            QApplication::processEvents();
    }
    QRect at(const QWidget *control) const { return QRect(control->mapTo(screen.get(), QPoint(0, 0)), control->size()); }
};

// The ticket's side comes first, its buttons and weights seen without scrolling sideways, and
// the lists follow below it; widened again, the two sides stand side by side as before, and the
// layout kept at the end is the one designed.
TEST_F(AgriScreenNarrowPage, TheListsGoBelowTheTicketAndComeBackBesideItWhenWide)
{
    makeScreen();
    for (const QSize place : {QSize(934, 534), QSize(1294, 690), QSize(934, 534), QSize(1294, 690)}) {
        SCOPED_TRACE(std::to_string(place.width()));
        screen->resize(place);
        screen->show();
        settle();
        const QWidget *lists = screen->findChild<QWidget *>(QStringLiteral("dxLayoutGroupLeft"));
        ASSERT_NE(lists, nullptr);
        const QWidget *viewport = screen->dxLayoutControlFrameLayout->viewport();
        EXPECT_LE(screen->dxLayoutControlFrameLayout->widget()->width(), viewport->width()) << "the screen scrolls sideways";
        const QRect seen(viewport->mapTo(screen.get(), QPoint(0, 0)), viewport->size());
        const QList<const QWidget *> controls{screen->cxButtonWeighIn, screen->cxButtonTare, screen->cxButtonPrint, screen->cxButtonScaleLockWeight,
                                              screen->LabelNetWtValue, screen->cxDBLookupComboBoxTruckID};
        for (const QWidget *control : controls)
            EXPECT_TRUE(seen.contains(at(control))) << control->objectName().toStdString() << " is not seen";
        const QRect ticketSide = at(screen->cxButtonPrint);
        const QRect listSide = at(lists);
        if (place.width() < 1000)
            EXPECT_GT(listSide.top(), ticketSide.bottom()) << "the lists below the ticket";
        else
            EXPECT_LT(listSide.right(), ticketSide.left()) << "the lists beside the ticket";
    }
    // The narrow arrangement is no change of the site's: what is kept on a narrow page is what is
    // kept on a wide one.
    const QString kept = QDir(TDMFolderUtils().GetLayoutFolder()).filePath(QStringLiteral("FrameTicketAgri/FrameTicketAgri_layout.ini"));
    const auto closedAt = [&](int width) {
        screen->ActionLayoutAllowCustomization->setChecked(true);
        screen->resize(width, 534);
        settle();
        screen.reset();
        QFile file(kept);
        const QByteArray layout = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        QFile::remove(kept);
        return layout;
    };
    // (A layout as designed is not written: on a wide page nothing is.)
    const QByteArray wide = closedAt(1294);
    makeScreen();
    screen->show();
    EXPECT_EQ(QString::fromUtf8(closedAt(934)).toStdString(), QString::fromUtf8(wide).toStdString()) << "the narrow arrangement kept as a customised layout";
}

} // namespace
