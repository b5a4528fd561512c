#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Settings/Folders/FolderLinks.h"
#include "support/TestEnvironment.h"

namespace {

const QChar Ellipsis(0x2026);

// The text the label shows, without the link's markup.
QString Shown(const Ui::MarkupLabel &label)
{
    QString text = label.markup();
    return text.remove(QStringLiteral("[URL]")).remove(QStringLiteral("[/URL]"));
}

// A deep folder on a row too narrow for it keeps the path's start and end, the middle left out,
// and gives it whole in its tool tip (with the server's hint where the folder is not here);
// where the row is wide enough it shows whole, and the tool tip says only the hint.
TEST(FolderLinks, ALongPathKeepsItsStartAndEndAndShowsWholeInItsToolTip)
{
    const QString here = TestEnvironment::privateHome() + QStringLiteral("/share/Orvane/Vendrel 3.2/SQLite/Reports/Charts/North Yard");
    ASSERT_TRUE(QDir().mkpath(here));
    const QString server = QStringLiteral("//scale-server/vendrel/share/Orvane/Vendrel 3.2/SQLite/Reports/Charts/North Yard");
    const QString hint = QStringLiteral("This folder is located on the Server");
    const struct {
        const char *what;
        QString folder;
        QString toolTipWhenCut;
        QString toolTipWhenWhole;
    } cases[] = {
        {"a folder on this computer", here, here, QString()},
        {"a folder on the server", server, server + QLatin1Char('\n') + hint, hint},
    };
    for (const auto &row : cases) {
        Ui::MarkupLabel label;
        label.resize(220, 24);
        label.show();
        SetFolderLink(row.folder, &label);
        const QString shown = Shown(label);
        const qsizetype mark = shown.indexOf(Ellipsis);
        ASSERT_GT(mark, 0) << row.what << ": " << shown.toStdString();
        EXPECT_TRUE(row.folder.startsWith(shown.left(mark)) && row.folder.endsWith(shown.mid(mark + 1)) && mark < shown.size() - 1)
            << row.what << ": " << shown.toStdString();
        EXPECT_LE(label.fontMetrics().horizontalAdvance(shown), label.contentsRect().width()) << row.what;
        EXPECT_EQ(label.toolTip(), row.toolTipWhenCut) << row.what;

        label.resize(label.fontMetrics().horizontalAdvance(row.folder) + 40, 24);
        QCoreApplication::processEvents();
        EXPECT_EQ(Shown(label), row.folder) << row.what << ": whole once the row is wide enough";
        EXPECT_EQ(label.toolTip(), row.toolTipWhenWhole) << row.what;
    }
}

} // namespace
