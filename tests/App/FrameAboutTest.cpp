#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSysInfo>
#include <gtest/gtest.h>

#include "App/FrameAbout.h"
#include "AppFixture.h"
#include "Platform/Ui/Controls/MarkupLabel.h"

namespace {

class FrameAboutTest : public AppFixture {};

TEST_F(FrameAboutTest, ShowsTheVersionFactsOfTheProgramFile)
{
    TFrameAbout page;
    EXPECT_EQ(page.LabelProductName->text(), GetProductName() + " " + GetProductVersion());
    EXPECT_EQ(page.LabelFileVersion->text(), "Build " + GetFileVersion());
    EXPECT_TRUE(page.LabelProductName->font().bold());
    EXPECT_FALSE(page.dxLayoutImageSQLite->text().trimmed() == "SQLite") << "the settings store's engine version is shown";
    EXPECT_EQ(page.Notices.size(), 5);
    EXPECT_TRUE(page.dxFormattedLabelURLOnlineDocs->markup().contains("README.md")) << "no outside addresses";
    // No page speaks of a file to read for updates or support: there is neither.
    for (const Ui::MarkupLabel *none : {page.dxFormattedLabelURLUpdate, page.dxFormattedLabelURLSupportForum})
        EXPECT_FALSE(none->isVisibleTo(&page));
    for (const QLabel *label : page.findChildren<QLabel *>())
        if (label != page.dxFormattedLabelURLOnlineDocs) {
            EXPECT_FALSE(label->text().contains("README")) << label->text().toStdString();
        }
}

TEST_F(FrameAboutTest, ProductLabelIsOneAndAHalfTimesThePageFont)
{
    TFrameAbout page;
    for (const auto &[size, expected] : {std::pair{9, 13}, std::pair{10, 15}}) {
        QFont font = page.font();
        font.setPointSize(size);
        page.setFont(font);
        EXPECT_EQ(page.LabelProductName->font().pointSize(), expected);
    }
}

// The program's icon on the page is the way to the operating system's About, as on Windows.
TEST_F(FrameAboutTest, TheIconOpensTheOperatingSystemsAbout)
{
    TFrameAbout page;
    page.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(page.ImageAppIcon->toolTip(), "About the system...");
    page.ImageAppIcon->click();
    QCoreApplication::processEvents();
    QMessageBox *box = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("OperatingSystemAbout") && window->isVisible())
            box = qobject_cast<QMessageBox *>(window);
    ASSERT_NE(box, nullptr) << "the icon opened nothing";
    EXPECT_EQ(box->windowTitle(), "About the Operating System");
    EXPECT_TRUE(box->text().contains(QStringLiteral("Architecture: ") + QSysInfo::currentCpuArchitecture())) << box->text().toStdString();
    box->close();
}

} // namespace
