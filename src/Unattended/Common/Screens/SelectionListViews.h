#pragma once

#include <functional>

class QObject;
class TWeighOutSettings;
namespace Data {
class DataSource;
}
namespace Ui {
class GridLayoutView;
class GridTableView;
} // namespace Ui

// A kiosk's selection list, shown two ways. Its cards: read only, a carousel with the site's
// scroll bars and carousel look. Its table: a navigator that only moves, incremental search, no
// appending, deleting or editing, and a find panel shown on demand. Either view's find panel,
// shown or hidden, is told to the station (findPanelChanged, run in the station's context), which
// folds its header and shows the keyboard for it as its own design says.
class TSelectionListViews {
public:
    using ButtonClick = std::function<void(int button, bool &handled)>;
    using FindPanelChanged = std::function<void(bool visible)>;

    static void BindCards(Ui::GridLayoutView *cards, Data::DataSource *source, const TWeighOutSettings &settings, QObject *station,
                          const FindPanelChanged &findPanelChanged);
    static void BindTable(Ui::GridTableView *table, Data::DataSource *source, QObject *station, const FindPanelChanged &findPanelChanged);
    // The buttons between the views: the table's first extra button ("Cards", 16) brings the
    // cards back, its second ("Table", 17) is hidden; the cards' second ("Table", named after the
    // view with "TableButton") shows the table, its first is hidden. Each view's navigator taps go
    // to its handler.
    static void AddSwitchButtons(Ui::GridLayoutView *cards, Ui::GridTableView *table, const ButtonClick &onTableButton, const ButtonClick &onCardsButton);
    // Both views bound to the list, with the buttons between them.
    static void BindBoth(Ui::GridLayoutView *cards, Ui::GridTableView *table, Data::DataSource *source, const TWeighOutSettings &settings, QObject *station,
                         const FindPanelChanged &findPanelChanged, const ButtonClick &onTableButton, const ButtonClick &onCardsButton);
};
