#pragma once

#include <QPointer>
#include <QSet>
#include <QWidget>
#include <functional>
#include <vector>

class QLabel;
class QToolButton;

namespace Data {
class DataSource;
}

namespace Ui {

// A record navigator over a data source: move, insert, append, delete, post and cancel, with an
// info panel that tells the current record and the record count. A click of one of its buttons
// is first offered to buttonsButtonClick, whose handler may take it over; an error of the
// button's work is shown to the user.
class DBNavigator : public QWidget {
    Q_OBJECT
public:
    enum class Button { First, PriorPage, Prior, Next, NextPage, Last, Insert, Delete, Edit, Post, Cancel, Refresh,
                        SaveBookmark, GotoBookmark, Filter, Append, Custom };
    // The index a button has in the click signal: the navigator's designed order, in which
    // Append stands after Insert and the first custom button is 16.
    static int indexOf(Button button);
    // How the info panel tells a place in a list ("Record 2 of 3"); the pages with a counter of
    // their own say it in the same words.
    static QString placeText(int row, int count);

    explicit DBNavigator(QWidget *parent = nullptr);
    Data::DataSource *dataSource() const { return m_source; }
    void setDataSource(Data::DataSource *source);
    // The rows a view shows of the dataset where it shows fewer or in another order (its filter,
    // its find text, its sorting): the dataset's rows (0-based) in the view's order, or null when
    // the view shows the dataset's rows as they are. The navigator then tells the current row's
    // place among them and their count, and moves among them; with no row shown it moves nothing
    // and deletes and edits nothing, so no row the user cannot see is touched.
    using ShownRows = std::function<const std::vector<int> *()>;
    void setShownRows(ShownRows rows);
    // The view's rows changed: the count and the buttons follow.
    void shownRowsChanged() { update(); }
    void setButtonVisible(Button button, bool visible);
    bool isButtonVisible(Button button) const;
    void setInfoPanelVisible(bool visible);
    void click(Button button);
    // A click as the user makes it: offered to buttonsButtonClick first, errors shown.
    void clickButton(Button button);
    // The word the button says: its name where the bar has room, its picture's tip where not.
    void setButtonHint(Button button, const QString &hint);
    // Delete asks "Delete record?" first.
    bool confirmDelete() const { return m_confirmDelete; }
    void setConfirmDelete(bool on) { m_confirmDelete = on; }
    // Whether Post and Cancel also have work in changes posted to the rows and not yet written
    // (a write the store refused, kept for the next Post): they stay live for them, and the
    // owner takes such a click over (buttonsButtonClick) to write or drop them.
    void setUnwrittenToPost(bool on);

    // As narrow as the buttons are with their pictures only: given less room than their names
    // need, the navigator shows the pictures (fitButtons), so a narrow window still holds it.
    QSize minimumSizeHint() const override;
    // As wide as the buttons are with their names side by side.
    QSize sizeHint() const override;

signals:
    // Before a button's work; setting *done skips it.
    void buttonsButtonClick(int index, bool *done);
    // Insert or Append made a new row, the dataset's current one.
    void rowAdded();
    // A move among the rows shown went to the dataset's current row (or stayed on it, as First
    // on the first): the view shows that row.
    void movedAmongShown();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The style's pictures, drawn in the palette's text colour when the background is dark
    // (the style's own are dark arrows, which a dark skin would all but hide).
    void refreshPictures();
    QHash<Button, int> m_pictures; // QStyle::StandardPixmap of each button
    void update();
    // Names on the buttons where they fit side by side, the style's pictures (with the names as
    // tips) where the navigator is narrower than that.
    void fitButtons(int width);
    // The room a button takes with its name beside the others.
    int namedWidth(Button button) const;
    // The room the buttons shown and the count take with the names.
    int namedRowWidth() const;
    mutable QHash<Button, int> m_namedWidths;
    // Where the current row stands among the rows shown (1-based, 0 when it is not shown) and
    // their count: the view's rows where one is set, the dataset's own otherwise.
    struct Place {
        int row = 0;
        int count = 0;
    };
    Place place() const;
    // A Delete or Edit of a current row the view does not show.
    bool touchesHiddenRow(Button button) const;
    // Moves among the view's rows; false when no view is set (the dataset moves itself).
    bool moveAmongShown(Button button);
    QPointer<Data::DataSource> m_source;
    ShownRows m_shownRows;
    QHash<Button, QToolButton *> m_buttons;
    QLabel *m_info = nullptr;
    bool m_confirmDelete = true;
    bool m_unwrittenToPost = false;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace Ui
