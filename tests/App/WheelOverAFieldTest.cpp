// The settings window's Scale page is higher than a notebook's screen: its fields are reached by
// turning the wheel. A turn that meets a combo box, a number field or the page's tabs on the way
// scrolls on and leaves them as they were; only a control the user has chosen takes the turn.
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QWheelEvent>

#include "Platform/Ui/Navigation/NavBar.h"
#include "Platform/Ui/Navigation/TileControl.h"
#include "ProgramOnANewSite.h"
#include "support/WaitFor.h"
#include "Settings/Window/FrameSettings.h"

namespace {

class WheelOverAField : public testing::Test, public ProgramOnANewSite {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startProgram());
        form->resize(1024, 600);
        settle();
        form->dxTileControl1ItemSettings->click();
        settle();
        settings = qobject_cast<TFrameSettings *>(form->dxTileControl1ItemSettings->detail());
        ASSERT_NE(settings, nullptr);
        Ui::NavBarItem *scale = settings->dxNavBar1ItemScale;
        for (Ui::NavBarGroup *group : settings->dxNavBar1->groups())
            if (group->links().contains(scale))
                settings->dxNavBar1->setActiveGroup(group);
        settle();
        for (QToolButton *button : settings->dxNavBar1->findChildren<QToolButton *>())
            if (button->isVisible() && button->property("navBarItem").value<QObject *>() == scale)
                QTest::mouseClick(button, Qt::LeftButton);
        settle();
        ASSERT_EQ(settings->cxPageControl1->currentWidget()->objectName(), QStringLiteral("cxTabSheetScale"));
        for (QScrollArea *each : settings->cxPageControl1->currentWidget()->findChildren<QScrollArea *>())
            if (each->isVisible() && each->verticalScrollBar()->maximum() > 0)
                area = each;
        ASSERT_NE(area, nullptr) << "the Scale page fits the window and does not scroll";
    }
    void TearDown() override { stopProgram(); }

    // The first control of the kind on the page, scrolled to the view's top with more page below.
    template <typename Control>
    QWidget *shownNearTheTop()
    {
        for (Control *control : area->widget()->findChildren<Control *>()) {
            if (!control->isVisibleTo(area->widget()) || !control->isEnabled())
                continue;
            QScrollBar *bar = area->verticalScrollBar();
            bar->setValue(std::max(0, control->mapTo(area->widget(), QPoint(0, 0)).y() - 20));
            settle();
            const QRect view(QPoint(0, 0), area->viewport()->size());
            if (bar->value() < bar->maximum() && view.contains(QRect(control->mapTo(area->viewport(), QPoint(0, 0)), control->size())))
                return control;
        }
        return nullptr;
    }
    static void turn(QWidget *control, int by)
    {
        const QPointF at(control->width() / 2.0, control->height() / 2.0);
        QWheelEvent wheel(at, control->mapToGlobal(at), QPoint(), QPoint(0, by), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(control, &wheel);
        settle();
    }
    static QString standing(QWidget *control)
    {
        if (auto *combo = qobject_cast<QComboBox *>(control))
            return combo->currentText();
        if (auto *number = qobject_cast<QAbstractSpinBox *>(control))
            return number->text();
        return QString::number(qobject_cast<QTabBar *>(control)->currentIndex());
    }

    TFrameSettings *settings = nullptr;
    QScrollArea *area = nullptr;
};

TEST_F(WheelOverAField, ATurnOverAControlNotChosenScrollsThePageAndLeavesTheControlAsItWas)
{
    const struct {
        const char *kind;
        QWidget *(WheelOverAField::*find)();
    } cases[] = {
        {"combo box", &WheelOverAField::shownNearTheTop<QComboBox>},
        {"number field", &WheelOverAField::shownNearTheTop<QAbstractSpinBox>},
        {"tabs", &WheelOverAField::shownNearTheTop<QTabBar>},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        QWidget *control = (this->*c.find)();
        ASSERT_NE(control, nullptr) << "none on the page";
        settings->dxNavBar1->setFocus();
        settle();
        const int scrolled = area->verticalScrollBar()->value();
        const QString before = standing(control);
        turn(control, -120);
        EXPECT_EQ(standing(control), before);
        EXPECT_GT(area->verticalScrollBar()->value(), scrolled) << "the page did not scroll";
        EXPECT_FALSE(control->hasFocus());
    }
}

TEST_F(WheelOverAField, AComboBoxTheUserChoseTakesTheTurn)
{
    auto *combo = static_cast<QComboBox *>(shownNearTheTop<QComboBox>());
    ASSERT_NE(combo, nullptr);
    // A click gives the focus only in the active window. The user's click on the window makes it
    // active first; here the window system does it in its own time, and a window shown and gone
    // meanwhile (a notice) may have taken it.
    combo->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(combo->window(), 20000));
    QTest::mouseClick(combo, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 20000)) << "the click opened no list";
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    ASSERT_TRUE(WaitFor([&] { return !QApplication::activePopupWidget() && combo->hasFocus(); }, 20000))
        << "the list closed without leaving the focus on the combo box";
    const int scrolled = area->verticalScrollBar()->value();
    const int before = combo->currentIndex();
    const bool last = before + 1 == combo->count();
    turn(combo, last ? 120 : -120);
    EXPECT_EQ(combo->currentIndex(), last ? before - 1 : before + 1);
    EXPECT_EQ(area->verticalScrollBar()->value(), scrolled);
}

} // namespace
