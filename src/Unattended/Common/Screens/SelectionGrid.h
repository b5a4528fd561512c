#pragma once

#include <QList>
#include <QString>

class QWidget;
namespace Ui {
class Grid;
class GridLayoutView;
class GridTableView;
class PropertiesStore;
} // namespace Ui

// The grid of a station's selection page: its cards (the first level) and, where the station has
// one, its table (the second level, hidden until the driver asks for it), each with the list's
// columns. The views are named after the grid ("...DBLayoutView1", "...DBTableView1", and the
// levels "...Level1" and "...Level2"); the station binds them to their list.
class TSelectionGrid {
public:
    struct Column {
        const char *field;
        const char *caption;
        // Whether Find looks in it, the table shows it and the cards show it.
        bool searched = true;
        bool inTable = true;
        bool onCards = true;
    };
    struct Views {
        Ui::Grid *grid = nullptr;
        Ui::GridLayoutView *cards = nullptr;
        // None without a table.
        Ui::GridTableView *table = nullptr;
    };
    // The place of a page's list among the station's selection pages, each of which names its page
    // number in `page`; -1 for a page without a list.
    template <class SelectionPage>
    static int IndexOfPage(const QList<SelectionPage> &pages, int page)
    {
        for (int i = 0; i < pages.size(); ++i)
            if (pages.at(i).page == page)
                return i;
        return -1;
    }
    static Views Make(QWidget *host, const QString &name, const QList<Column> &columns, bool withTable);
    // Which of the two views the grid showed is kept in the station's settings file.
    static void KeepShownView(Ui::PropertiesStore *store, Ui::Grid *grid);
};
