#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

#include "Platform/Ui/Controls/FittingTabBar.h"
#include "support/Display/WindowFit.h"

namespace {

// A record's tabs, as a customer has them.
const char *const captions[] = {"General", "Primary Contact", "Additional Contacts", "Accounting", "Shipping", "Ticket Printing", "Map Location"};

void settle()
{
    for (int round = 0; round < 5; ++round)
        QApplication::processEvents();
}

// The width the style gives the tabs side by side, as a plain tab widget lays them out.
int naturalWidth()
{
    QTabWidget plain;
    for (const char *caption : captions)
        plain.addTab(new QWidget, QLatin1String(caption));
    plain.resize(3000, 200);
    plain.show();
    settle();
    const QTabBar *bar = plain.tabBar();
    return bar->tabRect(bar->count() - 1).right() + 1;
}

// The columns of the tab, within its edges, that its caption's letters are drawn in: from the
// first to the last that holds a dark pixel, as the eye reads how long the caption is.
int inkWidth(const QImage &bar, const QRect &tab)
{
    int first = -1, last = -1;
    for (int x = tab.left() + 2; x <= tab.right() - 2; ++x)
        for (int y = tab.top() + 3; y <= tab.bottom() - 3; ++y)
            if (qGray(bar.pixel(x, y)) < 100) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return first < 0 ? 0 : last - first + 1;
}

bool scrollArrowsShown(const QTabBar *bar)
{
    for (const QToolButton *arrow : bar->findChildren<QToolButton *>())
        if (arrow->isVisible())
            return true;
    return false;
}

// The same tabs in a tab widget, as the record editors have them, and in a bar of their own over
// a list, as the order's details have them; the window they are shown in and their bar.
struct Tabs {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    Ui::FittingTabBar *bar = nullptr;

    explicit Tabs(bool inATabWidget)
    {
        auto *row = new QHBoxLayout(window.get());
        row->setContentsMargins(0, 0, 0, 0);
        if (inATabWidget) {
            auto *tabs = new Ui::FittingTabWidget(window.get());
            for (const char *caption : captions)
                tabs->addTab(new QWidget, QLatin1String(caption));
            row->addWidget(tabs);
            bar = qobject_cast<Ui::FittingTabBar *>(tabs->tabBar());
        } else {
            bar = new Ui::FittingTabBar(window.get());
            bar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            for (const char *caption : captions)
                bar->addTab(QLatin1String(caption));
            row->addWidget(bar);
        }
    }
    void show(int width)
    {
        window->resize(width, 200);
        window->show();
        settle();
    }
};

// With room for the tabs as the style draws them, they are so drawn; a little short of it, they
// narrow and every caption shows whole in the row, no scroll arrows; far too short, they are
// drawn as the style draws them again and the bar scrolls, its last tabs named hidden. Wider
// again, they widen again. The same in a tab widget and in a bar of its own.
TEST(FittingTabBar, TabsNarrowToKeepEachCaptionWholeInARowALittleShortOfRoom)
{
    const int natural = naturalWidth();
    ASSERT_GT(natural, 600);
    const struct {
        int width;
        bool squeezed;
    } cases[] = {{natural + 40, false}, {natural - 40, true}, {natural - 70, true}, {natural / 2, false}, {natural + 40, false}};
    for (const bool inATabWidget : {true, false}) {
        Tabs tabs(inATabWidget);
        for (const auto &c : cases) {
            tabs.show(c.width);
            const std::string place = (inATabWidget ? "in a tab widget, " : "a bar of its own, ") + std::to_string(c.width) + " px";
            Ui::FittingTabBar *bar = tabs.bar;
            EXPECT_EQ(bar->squeeze() > 0, c.squeezed) << place << ": squeeze " << bar->squeeze();
            const QStringList faults = WindowFitFaults(tabs.window.get(), QRect(0, 0, 4000, 4000));
            if (c.width >= natural - 70) {
                EXPECT_FALSE(scrollArrowsShown(bar)) << place;
                EXPECT_LE(bar->tabRect(bar->count() - 1).right(), bar->width()) << place;
                EXPECT_TRUE(faults.isEmpty()) << place << ": " << faults.join('\n').toStdString();
                const QImage drawn = bar->grab().toImage();
                for (int index = 0; index < bar->count(); ++index) {
                    // As drawn: every letter, none clipped at the tab's narrower margins.
                    const int letters = bar->fontMetrics().boundingRect(bar->tabText(index)).width();
                    EXPECT_GE(inkWidth(drawn, bar->tabRect(index)), letters - 2) << place << ": " << captions[index] << " drawn";
                    const QRect caption = bar->captionRect(index);
                    EXPECT_GE(caption.width(), bar->fontMetrics().horizontalAdvance(bar->tabText(index))) << place << ": " << captions[index];
                    const QRect tab = bar->tabRect(index);
                    EXPECT_TRUE(caption.left() >= tab.left() && caption.right() <= tab.right()) << place << ": " << captions[index];
                }
            } else {
                EXPECT_TRUE(scrollArrowsShown(bar)) << place;
                EXPECT_TRUE(faults.join('\n').contains(QStringLiteral("hidden: ")) && faults.join('\n').contains(QStringLiteral("Map Location")))
                    << place << ": " << faults.join('\n').toStdString();
            }
        }
    }
}

} // namespace
