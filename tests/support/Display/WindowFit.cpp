#include "support/Display/WindowFit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include "support/Display/CaptionWords.h"
#include "support/Display/ControlTextFit.h"
#include "support/Display/DrawnTextFit.h"
#include "support/Display/FitReport.h"
#include "support/Display/FitTexts.h"
#include "support/Display/ItemViewFit.h"
#include "support/Display/PlaceFit.h"
#include "support/Display/PrivateXServer.h"
#include "support/Display/RunOnX.h"
#include "Platform/Ui/Controls/Gauge.h"
#include "Platform/Ui/Core/WindowManagerFrame.h"
#include "Platform/Ui/Navigation/TileControl.h"
#include "Platform/Ui/Pivot/PivotGrid.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"

using namespace Fit;

namespace {

// One window looked at: its own size and title, then each widget it shows, by the family of
// checks its kind has.
class FitCheck {
public:
    FitCheck(const QWidget *window, const QRect &screen) : m_report(window, screen) {}

    QStringList faults()
    {
        checkSize();
        // An inspector looked at on its own.
        if (const auto *inspector = qobject_cast<const Ui::VerticalGrid *>(m_report.window()))
            m_lists.checkInspectorCaptions(inspector, QModelIndex());
        for (const QWidget *widget : m_report.window()->findChildren<QWidget *>()) {
            if (widget->window() != m_report.window() || !widget->isVisibleTo(m_report.window()))
                continue;
            checkText(widget);
            checkWords(widget);
            m_place.checkPlace(widget);
            m_place.checkFieldInView(widget);
            m_place.checkCaptionInView(widget);
            // A scroll area over a drawn surface (a picture, a report page being designed) shows
            // data, as an item view does; one over controls is a page.
            if (const auto *area = qobject_cast<const QScrollArea *>(widget);
                area && area->horizontalScrollBar()->isVisible() && !(area->widget() && area->widget()->findChildren<QWidget *>().isEmpty()))
                m_report.add(QStringLiteral("scroll bar"), widget, QString(), QStringLiteral("the page scrolls sideways"));
        }
        for (const QString &caption : CaptionWordFaults(m_report.window()->windowTitle()))
            m_report.add(QStringLiteral("words"), m_report.window(), m_report.window()->windowTitle(), caption);
        if (const QString bare = BareVerbTitleFault(m_report.window()->windowTitle()); !bare.isEmpty())
            m_report.add(QStringLiteral("words"), m_report.window(), m_report.window()->windowTitle(), bare);
        for (const QString &caption : LowerCaseFieldCaptions(m_fieldCaptions))
            m_report.add(QStringLiteral("words"), m_report.window(), caption, QStringLiteral("a field's caption in lower case among capitalised ones"));
        return m_report.faults();
    }

private:
    // The room windows have: the screen less what its panels take.
    QRect available() const
    {
        const QScreen *screen = m_report.window()->screen();
        return screen && screen->geometry() == m_report.screen() ? screen->availableGeometry() : m_report.screen();
    }

    // A window no larger than the room. One the window manager maximised fills the room with
    // what it shows; its border may stand past the screen's edge (openbox puts it a pixel past
    // each), which hides nothing.
    void checkSize()
    {
        const QRect room = available();
        const QRect frame = m_report.window()->frameGeometry();
        const QRect client = m_report.window()->geometry();
        if (m_report.window()->isMaximized() && !m_report.window()->isFullScreen()) {
            if (!room.contains(client))
                m_report.add(QStringLiteral("too large"), m_report.window(), m_report.window()->windowTitle(),
                    QStringLiteral("maximised, it shows %1 x %2 at %3,%4 beyond the room of %5 x %6 at %7,%8")
                        .arg(client.width()).arg(client.height()).arg(client.x()).arg(client.y())
                        .arg(room.width()).arg(room.height()).arg(room.x()).arg(room.y()));
        } else if (frame.width() > room.width() || frame.height() > room.height())
            m_report.add(QStringLiteral("too large"), m_report.window(), m_report.window()->windowTitle(),
                QStringLiteral("%1 x %2 on a screen of %3 x %4").arg(frame.width()).arg(frame.height()).arg(room.width()).arg(room.height()));
        else
            checkTitleBar(frame, client);
    }

    // A window narrower than its title: the window manager shortens the title in its middle
    // ("Saving...endrel"). The bar shows the title as Qt hands it over, the program's name after
    // it, in a bold face, beside the window's icon and its buttons, each about as wide as the
    // bar is high.
    void checkTitleBar(const QRect &frame, const QRect &client)
    {
        const int barHeight = client.top() - frame.top();
        if (barHeight <= 0)
            return;
        const QString title = Ui::TitleAsHanded(m_report.window());
        QFont bold = m_report.window()->font();
        bold.setBold(true);
        const int needed = QFontMetrics(bold).horizontalAdvance(title) + 4 * barHeight;
        if (needed > frame.width())
            m_report.add(QStringLiteral("cut"), m_report.window(), title, QStringLiteral("the title bar needs %1 px, the window is %2 wide").arg(needed).arg(frame.width()));
    }

    // The words of each caption the widget shows; the fields' captions are kept to be read
    // together, once the whole window is seen.
    void checkWords(const QWidget *widget)
    {
        for (const QString &caption : CaptionsOf(widget)) {
            for (const QString &fault : CaptionWordFaults(caption))
                m_report.add(QStringLiteral("words"), widget, caption, fault);
            if (qobject_cast<const QLabel *>(widget))
                m_fieldCaptions << caption;
        }
    }

    void checkText(const QWidget *widget)
    {
        m_controls.checkSaysSomething(widget);
        if (const auto *label = qobject_cast<const QLabel *>(widget))
            m_controls.checkLabel(label);
        else if (const auto *button = qobject_cast<const QPushButton *>(widget))
            m_controls.checkPushButton(button);
        else if (const auto *tool = qobject_cast<const QToolButton *>(widget))
            m_controls.checkToolButton(tool);
        else if (qobject_cast<const QCheckBox *>(widget) || qobject_cast<const QRadioButton *>(widget))
            m_controls.checkIndicatorButton(static_cast<const QAbstractButton *>(widget));
        else if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
            m_controls.checkLineEdit(edit);
        else if (const auto *combo = qobject_cast<const QComboBox *>(widget); combo && !combo->isEditable())
            m_controls.checkComboBox(combo);
        else if (const auto *group = qobject_cast<const QGroupBox *>(widget))
            m_controls.checkGroupBox(group);
        else if (const auto *tabs = qobject_cast<const QTabBar *>(widget))
            m_controls.checkTabBar(tabs);
        else if (const auto *header = qobject_cast<const QHeaderView *>(widget); header && header->orientation() == Qt::Horizontal)
            m_controls.checkHeader(header);
        else if (const auto *tile = qobject_cast<const Ui::TileItem *>(widget))
            m_drawn.checkTile(tile);
        else if (const auto *inspector = qobject_cast<const Ui::VerticalGrid *>(widget)) {
            m_lists.checkCells(inspector);
            m_lists.checkInspectorCaptions(inspector, QModelIndex());
        } else if (qobject_cast<const QTableView *>(widget) || qobject_cast<const QTreeView *>(widget)) {
            m_lists.checkCells(static_cast<const QAbstractItemView *>(widget));
            if (const auto *table = qobject_cast<const QTableView *>(widget))
                m_lists.checkColumnsWithinSharedWidth(table);
            if (const auto *pivot = qobject_cast<const Ui::PivotGrid *>(widget->parentWidget()); pivot && pivot->table() == widget)
                m_lists.checkPivotAmountsInSight(pivot);
        }
        else if (const auto *bar = qobject_cast<const QToolBar *>(widget))
            m_controls.checkToolBar(bar);
        else if (const auto *gauge = qobject_cast<const Ui::GaugeControl *>(widget))
            m_drawn.checkGauge(gauge);
        else if (const auto *chart = qobject_cast<const QChartView *>(widget))
            m_drawn.checkChartTexts(chart);
    }

    FitReport m_report;
    ControlTextFit m_controls{m_report};
    ItemViewFit m_lists{m_report};
    DrawnTextFit m_drawn{m_report};
    PlaceFit m_place{m_report};
    QStringList m_fieldCaptions;
};

} // namespace

// A layout carried out can ask its parent's for another, hence a few rounds.
void SettlePendingLayouts()
{
    for (int round = 0; round < 4; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

QStringList WindowFitFaults(const QWidget *window, const QRect &screen)
{
    SettlePendingLayouts();
    return FitCheck(window, screen).faults();
}

QStringList ShownWindowsFitFaults(const QRect &screen)
{
    QStringList faults;
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || window->windowType() == Qt::ToolTip || window->windowType() == Qt::Popup)
            continue;
        const QString title = window->windowTitle().isEmpty() ? NameOf(window) : window->windowTitle();
        for (const QString &fault : WindowFitFaults(window, screen))
            faults << title + QStringLiteral(": ") + fault;
    }
    return faults;
}

QSize ScreenSize()
{
    return QGuiApplication::primaryScreen()->geometry().size();
}

ScreenSizeRun RunCurrentTestOnScreen(QSize screen)
{
    const PrivateXServer x(PrivateXServer::WindowManager::Openbox, screen);
    if (x.display().isEmpty()) {
        ScreenSizeRun run;
        run.output = x.errorText();
        return run;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), x.display());
    return RunCurrentTestInChild(environment);
}
