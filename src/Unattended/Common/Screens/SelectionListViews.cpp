/*
 * Points a card view and a table view at one data source and gives each navigator a button that
 * leads to the other view. BindBoth sets up the cards, then the table, and adds the buttons last.
 * Nothing is kept here: the handlers passed in are handed on to the views and to Qt connections.
 */
#include "Unattended/Common/Screens/SelectionListViews.h"

#include <QIcon>
#include <QObject>
#include <QToolButton>

#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Grid/GridLayoutView.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Tickets/Settings/WeighOutSettings.h"

void TSelectionListViews::BindCards(Ui::GridLayoutView *cards, Data::DataSource *source, const TWeighOutSettings &settings, QObject *station,
                                    const FindPanelChanged &findPanelChanged)
{
    cards->navigatorInfoPanel = false;
    cards->setReadOnly(true);
    cards->setDataSource(source);
    cards->setViewMode(Ui::GridLayoutView::ViewMode::Carousel);
    cards->setScrollBars(settings.ScrollBars);
    cards->setCarouselOptions(settings.CarouselRecordCount, settings.CarouselStartScale, settings.CarouselEndScale, settings.CarouselAlphaLevel);
    // The station is the connection's context, so Qt drops the connection when the station or the
    // view is destroyed and the callback may use the station.
    QObject::connect(cards, &Ui::GridLayoutView::findPanelVisibilityChanged, station, findPanelChanged);
}

void TSelectionListViews::BindTable(Ui::GridTableView *table, Data::DataSource *source, QObject *station, const FindPanelChanged &findPanelChanged)
{
    table->setNavigatorVisible(true);
    using NavigatorButton = Ui::DBNavigator::Button;
    // Only the kinds named here are hidden; a kind left out keeps the visibility it has.
    for (NavigatorButton kind : {NavigatorButton::Insert, NavigatorButton::Delete, NavigatorButton::Edit, NavigatorButton::Post, NavigatorButton::Cancel,
                                 NavigatorButton::Refresh, NavigatorButton::SaveBookmark, NavigatorButton::GotoBookmark, NavigatorButton::Filter,
                                 NavigatorButton::Append})
        table->navigator()->setButtonVisible(kind, false);
    table->setDataSource(source);
    table->options.incrementalSearch = true;
    table->options.appending = false;
    table->options.deleting = false;
    table->options.editing = false;
    table->setFindPanelDisplayMode(Ui::GridFindPanelDisplayMode::Manual);
    // Closed where the driver typed, as the cards' search is.
    table->setFindPanelCloseButton(true);
    // The options are set one by one as members; this call after the last of them tells the view
    // to take them up.
    table->optionsChanged();
    QObject::connect(table, &Ui::GridTableView::findPanelVisibilityChanged, station, findPanelChanged);
}

void TSelectionListViews::AddSwitchButtons(Ui::GridLayoutView *cards, Ui::GridTableView *table, const ButtonClick &onTableButton,
                                           const ButtonClick &onCardsButton)
{
    table->addNavigatorCustomButton(QObject::tr("Cards"), QIcon());
    table->addNavigatorCustomButton(QObject::tr("Table"), QIcon());
    // Both views add Cards first and Table second. The table hides its spare button by number, the
    // cards through the button the add call returns.
    table->setNavigatorCustomButtonVisible(17, false);
    table->onNavigatorButtonClick = onTableButton;
    cards->addNavigatorCustomButton(QObject::tr("Cards"), QIcon())->hide();
    QToolButton *toTable = cards->addNavigatorCustomButton(QObject::tr("Table"), QIcon());
    // Built from the view's own name, so the cards must be named before this runs: a view named
    // Trucks gives TrucksTableButton.
    toTable->setObjectName(cards->objectName() + QStringLiteral("TableButton"));
    cards->onNavigatorButtonClick = onCardsButton;
}

void TSelectionListViews::BindBoth(Ui::GridLayoutView *cards, Ui::GridTableView *table, Data::DataSource *source, const TWeighOutSettings &settings,
                                   QObject *station, const FindPanelChanged &findPanelChanged, const ButtonClick &onTableButton,
                                   const ButtonClick &onCardsButton)
{
    BindCards(cards, source, settings, station, findPanelChanged);
    BindTable(table, source, station, findPanelChanged);
    AddSwitchButtons(cards, table, onTableButton, onCardsButton);
}
