#include <QLabel>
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
        if (label != page.dxFormattedLabelURLOnlineDocs)
            EXPECT_FALSE(label->text().contains("README")) << label->text().toStdString();
}

TEST_F(FrameAboutTest, ProductLabelIsOneAndAHalfTimesThePageFont)
{
    TFrameAbout page;
    for (const auto [size, expected] : {std::pair{9, 13}, std::pair{10, 15}}) {
        QFont font = page.font();
        font.setPointSize(size);
        page.setFont(font);
        EXPECT_EQ(page.LabelProductName->font().pointSize(), expected);
    }
}

} // namespace
