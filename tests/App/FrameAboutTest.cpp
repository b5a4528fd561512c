#include <QLabel>
#include <gtest/gtest.h>

#include "App/FrameAbout.h"
#include "AppFixture.h"
#include "Platform/Ui/MarkupLabel.h"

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
    for (const Ui::MarkupLabel *link : {page.dxFormattedLabelURLUpdate, page.dxFormattedLabelURLOnlineDocs})
        EXPECT_TRUE(link->markup().contains("README.md")) << "no outside addresses";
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
