// The on-screen keyboard of each station in the unattended tile, on the small touch screen and an
// office's monitor, driven as the driver drives it: opened with the station's own button, typed
// on key by key, closed again. The list's current card and the field typed in stay in sight, the
// page stays whole, and closing the keyboard puts the station back as it stood before (the
// staff's process log shown or not).
#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "EveryStationInTheTile.h"
#include "Platform/Ui/Controls/TouchKeyboard.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Grid/GridLayoutView.h"
#include "Platform/Ui/Grid/GridRecordCards.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Navigation/WizardControl.h"
#include "Unattended/Common/Screens/FrameUnattendedKiosk.h"

namespace {

// What the site sees of the station around the page: the header with the weight and the page's
// title, and the staff's process log.
struct Around {
    bool weight = false;
    bool title = false;
    bool log = false;
    bool operator==(const Around &) const = default;
};

QString Told(const Around &around)
{
    return QStringLiteral("weight %1, page title %2, process log %3")
        .arg(around.weight ? QStringLiteral("shown") : QStringLiteral("hidden"), around.title ? QStringLiteral("shown") : QStringLiteral("hidden"),
             around.log ? QStringLiteral("shown") : QStringLiteral("hidden"));
}

// The way the keyboard is closed again.
enum class Closing { KeyboardButton, FindPanelClose, PageTurned, StaffKey };
QString Told(Closing closing)
{
    switch (closing) {
    case Closing::KeyboardButton: return QStringLiteral("closed with its button");
    case Closing::FindPanelClose: return QStringLiteral("closed with the search field's close button");
    case Closing::PageTurned: return QStringLiteral("closed by turning the page");
    case Closing::StaffKey: return QStringLiteral("closed with the staff's key");
    }
    return {};
}

class TheKeyboardInTheTile : public EveryStationInTheTileFits {
protected:
    void SetUp() override
    {
        EveryStationInTheTileFits::SetUp();
        // The kiosk's touch monitor, where the fuel depot's Find brings the keyboard up.
        QTest::createTouchDevice();
    }
    static QPushButton *keyboardButtonOf(const TFrameUnattendedKiosk *kiosk)
    {
        return kiosk->findChild<QPushButton *>(QStringLiteral("dxWizardControl1CustomButton2"));
    }
    static QAction *logActionOf(const TFrameUnattendedKiosk *kiosk)
    {
        return kiosk->findChild<QAction *>(QStringLiteral("ActionProcessLogVisible"));
    }
    static const QWidget *logOf(const TFrameUnattendedKiosk *kiosk)
    {
        if (const QWidget *lines = kiosk->findChild<QWidget *>(QStringLiteral("cxGridLogDBTableView1")))
            return lines;
        return kiosk->findChild<QWidget *>(QStringLiteral("cxMemoProcessLog"));
    }
    static QAction *staffKeyOf(const TFrameUnattendedKiosk *kiosk)
    {
        return kiosk->findChild<QAction *>(QStringLiteral("ActionToggleTouchKeyboard"));
    }
    // The staff's keyboard key, pressed on the station's window.
    void pressStaffKey(TFrameUnattendedKiosk *kiosk)
    {
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        QTest::keySequence(kiosk, staffKeyOf(kiosk)->shortcut());
        waitForLayouts();
    }
    // The table view beside the page's list of cards, in the same list.
    static Ui::GridTableView *tableOf(const QWidget *page)
    {
        const auto *cards = page->findChild<Ui::GridLayoutView *>();
        const auto *grid = cards ? qobject_cast<const Ui::Grid *>(cards->parentWidget()) : nullptr;
        for (int level = 0; grid && level < grid->levelCount(); ++level)
            if (auto *table = qobject_cast<Ui::GridTableView *>(grid->levelView(level)))
                return table;
        return nullptr;
    }
    // The search field of the list on the page, in the view it shows: its cards' or its table's.
    static QLineEdit *searchFieldOf(const QWidget *page)
    {
        if (const auto *cards = page->findChild<Ui::GridLayoutView *>(); cards && cards->isVisible())
            return cards->findEdit();
        if (const Ui::GridTableView *table = tableOf(page); table && table->isVisible())
            if (const QWidget *panel = table->findChild<QWidget *>(QStringLiteral("FindPanel")))
                return panel->findChild<QLineEdit *>();
        return nullptr;
    }
    // The staff's shortcut, pressed on the station's window.
    void pressLogShortcut(TFrameUnattendedKiosk *kiosk)
    {
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        QTest::keySequence(kiosk, logActionOf(kiosk)->shortcut());
        waitForLayouts();
    }
    Around aroundOf(const TFrameUnattendedKiosk *kiosk) const
    {
        const QWidget *title = pagesOf(kiosk)->findChild<QWidget *>(QStringLiteral("WizardTitle"));
        return {WhollyShown(form, kiosk->dxGaugeControl1), title && title->isVisible(), logOf(kiosk)->isVisible()};
    }
    // The station as the tile opens it, its window in front as the driver's first touch brings it.
    TFrameUnattendedKiosk *openInFront(const TileStation &station)
    {
        TFrameUnattendedKiosk *kiosk = open(station);
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        return kiosk;
    }
    static void tap(QWidget *button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        waitForLayouts();
    }
    // The list pages where the station offers its keyboard (each shown in turn to ask).
    static QList<int> listPagesWithTheKeyboard(TFrameUnattendedKiosk *kiosk)
    {
        Ui::WizardControl *pages = pagesOf(kiosk);
        QList<int> lists;
        for (int page = 0; page < pages->pageCount(); ++page) {
            const auto *cards = pages->page(page)->findChild<Ui::GridLayoutView *>();
            if (!cards)
                continue;
            show(pages, page);
            if (cards->isVisible() && keyboardButtonOf(kiosk)->isEnabled())
                lists << page;
        }
        return lists;
    }
    // The keyboard open on the page: whole, with the page whole above it, the field the keys go
    // to and the list's current card in sight.
    QStringList keyboardFaults(const QString &place, const TFrameUnattendedKiosk *kiosk, const Ui::GridLayoutView *cards, const QString &shot)
    {
        QStringList faults = faultsOf(place, kiosk, shot);
        if (!WhollyShown(form, kiosk->TouchKeyboard1))
            faults << place + QStringLiteral(" | the keyboard is not whole: ") + PlaceIn(form, kiosk->TouchKeyboard1);
        for (const QPushButton *key : kiosk->TouchKeyboard1->findChildren<QPushButton *>())
            if (key->width() < key->fontMetrics().horizontalAdvance(key->text()))
                faults << place + QStringLiteral(" | the key \"%1\" is cut").arg(key->text());
        if (!cards)
            return faults;
        const QLineEdit *field = cards->findEdit();
        if (!WhollyShown(form, field))
            faults << place + QStringLiteral(" | the search field is not whole: ") + PlaceIn(form, field);
        // The current card, where the view shows cards (a single record is its own form).
        const int current = cards->records()->focusedRecordIndex();
        if (current >= 0 && cards->viewMode() != Ui::GridLayoutView::ViewMode::SingleRecord && !WhollyShown(form, cards->records()->card(current)))
            faults << place + QStringLiteral(" | the current card is hidden or cut: ") + PlaceIn(form, cards->records()->card(current));
        return faults;
    }
    void typeOnEachListPage(const TileStation &station);
    void closeEachWayOnEachPage(const TileStation &station);
    void typeInEachOtherView(const TileStation &station);
    QStringList typeAndClose(const QString &place, TFrameUnattendedKiosk *kiosk, int page, Closing closing, const QString &shot);
};

// On each list page where a station offers the keyboard: its button opens the keyboard and the
// search field; each key tapped shows in the field while the field, the current card, the keyboard
// and the page stay whole; Backspace takes the last one back; the button closes both again.
void TheKeyboardInTheTile::typeOnEachListPage(const TileStation &station)
{
    QStringList faults;
    if (TFrameUnattendedKiosk *kiosk = openInFront(station)) {
        Ui::WizardControl *pages = pagesOf(kiosk);
        QPushButton *keys = keyboardButtonOf(kiosk);
        ASSERT_NE(keys, nullptr) << station.name;
        const QList<int> lists = listPagesWithTheKeyboard(kiosk);
        EXPECT_FALSE(lists.isEmpty()) << station.name << ": no list page offers the keyboard";
        for (int page : lists) {
            show(pages, page);
            const QString name = pages->page(page)->objectName();
            const QString place = QStringLiteral("%1, %2, with the keyboard").arg(QString::fromLatin1(station.name), name);
            const Ui::GridLayoutView *cards = pages->page(page)->findChild<Ui::GridLayoutView *>();
            const int current = cards->records()->focusedRecordIndex();
            tap(keys);
            if (!kiosk->TouchKeyboard1->isVisible() || !cards->isFindPanelVisible()) {
                faults << place + QStringLiteral(" | the button opened no keyboard and search field");
                continue;
            }
            const QLineEdit *field = cards->findEdit();
            const QString shot = QStringLiteral("%1-keys-%2").arg(station.viewType).arg(name);
            faults << keyboardFaults(place, kiosk, cards, shot);
            // The start of the current card's first value, as the driver reads it on the card.
            QString typing = QStringLiteral("ab");
            if (current >= 0)
                if (const QLabel *line = cards->records()->card(current)->findChild<QLabel *>()) {
                    const QString value = line->text().section(QLatin1Char('\n'), 0, 0).section(QStringLiteral(": "), 1).toLower();
                    QString typeable;
                    for (const QChar c : value)
                        if (kiosk->TouchKeyboard1->key(QString(c)) && typeable.size() < 3)
                            typeable += c;
                    if (!typeable.isEmpty())
                        typing = typeable;
                }
            QString typed;
            for (const QChar c : typing) {
                tap(kiosk->TouchKeyboard1->key(QString(c)));
                typed += c;
                const QString after = place + QStringLiteral(", \"%1\" typed").arg(typed);
                if (field->text() != typed)
                    faults << after + QStringLiteral(" | the search field shows \"%1\"").arg(field->text());
                if (cards->records()->focusedRecordIndex() != current)
                    faults << after + QStringLiteral(" | the current row moved from %1 to %2").arg(current).arg(cards->records()->focusedRecordIndex());
                faults << keyboardFaults(after, kiosk, cards, shot + QStringLiteral("-") + typed);
            }
            tap(kiosk->TouchKeyboard1->key(QStringLiteral("Backspace")));
            typed.chop(1);
            if (field->text() != typed)
                faults << place + QStringLiteral(" | after Backspace the search field shows \"%1\", not \"%2\"").arg(field->text(), typed);
            tap(keys);
            if (kiosk->TouchKeyboard1->isVisible() || cards->isFindPanelVisible())
                faults << place + QStringLiteral(" | the button did not close the keyboard and the search field");
            faults << faultsOf(place + QStringLiteral(" closed again"), kiosk, shot + QStringLiteral("-closed"));
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// Every page that offers the keyboard (the list pages, the Generic terminal's other pages), with
// the process log hidden and shown, the keyboard closed each way the driver closes it: the page
// and the station around it are as they were before it opened, the header folded still while
// the log shows.
void TheKeyboardInTheTile::closeEachWayOnEachPage(const TileStation &station)
{
    QStringList faults;
    if (TFrameUnattendedKiosk *kiosk = openInFront(station)) {
        Ui::WizardControl *pages = pagesOf(kiosk);
        QPushButton *keys = keyboardButtonOf(kiosk);
        ASSERT_NE(keys, nullptr) << station.name;
        ASSERT_NE(logActionOf(kiosk), nullptr) << station.name;
        for (const bool logShown : {false, true}) {
            if (logShown)
                pressLogShortcut(kiosk);
            for (int page = 0; page < pages->pageCount(); ++page) {
                show(pages, page);
                if (!keys->isEnabled())
                    continue;
                const Ui::GridLayoutView *cards = pages->page(page)->findChild<Ui::GridLayoutView *>();
                const bool list = cards && cards->isVisible();
                // The page turned last (with Next, where the page offers it): the other ways leave
                // the page as it is.
                QPushButton *next = pages->button(Ui::WizardControl::Button::Next);
                for (const Closing closing : {Closing::KeyboardButton, Closing::FindPanelClose, Closing::PageTurned}) {
                    if (closing == Closing::FindPanelClose && !list)
                        continue;
                    if (closing == Closing::PageTurned && !(next->isVisible() && next->isEnabled()))
                        continue;
                    const QString name = pages->page(page)->objectName();
                    const QString place = QStringLiteral("%1, %2, log %3, keyboard %4")
                                              .arg(QString::fromLatin1(station.name), name, logShown ? QStringLiteral("shown") : QStringLiteral("hidden"), Told(closing));
                    const Around before = aroundOf(kiosk);
                    if (before.log != logShown)
                        faults << place + QStringLiteral(" | before the keyboard: ") + Told(before);
                    tap(keys);
                    if (!kiosk->TouchKeyboard1->isVisible()) {
                        faults << place + QStringLiteral(" | the button opened no keyboard");
                        continue;
                    }
                    const QString shot = QStringLiteral("%1-%2-log%3-%4").arg(station.viewType).arg(name).arg(int(logShown)).arg(int(closing));
                    faults << keyboardFaults(place + QStringLiteral(", open"), kiosk, list ? cards : nullptr, shot + QStringLiteral("-open"));
                    // Below a page on a low frame the keyboard takes the log's place; on a higher
                    // one both show.
                    if (logShown && kiosk->height() >= 768 && !WhollyShown(form, logOf(kiosk)))
                        faults << place + QStringLiteral(" | the keyboard took the log away: ") + PlaceIn(form, logOf(kiosk));
                    switch (closing) {
                    case Closing::KeyboardButton: tap(keys); break;
                    case Closing::FindPanelClose: tap(cards->findChild<QToolButton *>(QStringLiteral("FindPanelClose"))); break;
                    case Closing::PageTurned: tap(next); break;
                    case Closing::StaffKey: pressStaffKey(kiosk); break;
                    }
                    if (kiosk->TouchKeyboard1->isVisible())
                        faults << place + QStringLiteral(" | the keyboard stays");
                    if (const Around after = aroundOf(kiosk); after != before)
                        faults << place + QStringLiteral(" | before the keyboard: %1; after it: %2").arg(Told(before), Told(after));
                    faults << faultsOf(place + QStringLiteral(", closed"), kiosk, shot + QStringLiteral("-closed"));
                }
            }
            if (logShown)
                pressLogShortcut(kiosk);
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The keyboard opened on the page with the driver's button, two keys typed one by one into the
// list's search field, then closed as asked: the field shows each key, the keyboard and the page
// stay whole while it is open, and the keyboard, the search field and the header are as they
// were once it is closed.
QStringList TheKeyboardInTheTile::typeAndClose(const QString &place, TFrameUnattendedKiosk *kiosk, int page, Closing closing, const QString &shot)
{
    QStringList faults;
    Ui::WizardControl *pages = pagesOf(kiosk);
    const Around before = aroundOf(kiosk);
    tap(keyboardButtonOf(kiosk));
    QLineEdit *field = searchFieldOf(pages->page(page));
    if (!kiosk->TouchKeyboard1->isVisible() || !field || !field->isVisible())
        return {place + QStringLiteral(" | the button opened no keyboard and search field")};
    const auto *cards = pages->page(page)->findChild<Ui::GridLayoutView *>();
    QString typed;
    for (const QChar c : QStringLiteral("ab")) {
        tap(kiosk->TouchKeyboard1->key(QString(c)));
        typed += c;
        if (field->text() != typed)
            faults << place + QStringLiteral(", \"%1\" typed | the search field shows \"%2\"").arg(typed, field->text());
    }
    faults << keyboardFaults(place + QStringLiteral(", open"), kiosk, cards && cards->isVisible() ? cards : nullptr, shot + QStringLiteral("-open"));
    if (!WhollyShown(form, field))
        faults << place + QStringLiteral(" | the search field is not whole: ") + PlaceIn(form, field);
    // The close button beside the field, in the view shown: the cards' or the table's.
    QToolButton *closeField = field->parentWidget()->findChild<QToolButton *>(QStringLiteral("FindPanelClose"));
    if (closing == Closing::FindPanelClose && (!closeField || !WhollyShown(form, closeField)))
        return faults << place + QStringLiteral(" | the search field has no whole close button");
    switch (closing) {
    case Closing::KeyboardButton: tap(keyboardButtonOf(kiosk)); break;
    case Closing::FindPanelClose: tap(closeField); break;
    case Closing::PageTurned:
        // Next goes on with a row the driver sees: with the row the page stands on hidden by the
        // search it stays, so the driver erases the keys first.
        for (qsizetype erased = 0; erased < typed.size(); ++erased)
            tap(kiosk->TouchKeyboard1->key(QStringLiteral("Backspace")));
        tap(pages->button(Ui::WizardControl::Button::Next));
        break;
    case Closing::StaffKey: pressStaffKey(kiosk); break;
    }
    if (kiosk->TouchKeyboard1->isVisible())
        faults << place + QStringLiteral(" | the keyboard stays");
    if (field->isVisible())
        faults << place + QStringLiteral(" | the search field stays");
    if (const Around after = aroundOf(kiosk); after != before)
        faults << place + QStringLiteral(" | before the keyboard: %1; after it: %2").arg(Told(before), Told(after));
    faults << faultsOf(place + QStringLiteral(", closed"), kiosk, shot + QStringLiteral("-closed"));
    return faults;
}

// Each card view the lists' menu offers besides the carousel, and the table view each list's
// Table button shows: on every list page that offers the keyboard it opens, takes the keys and
// closes, each page closing it another way (the button, the search field's close button, the
// page turned, the staff's key).
void TheKeyboardInTheTile::typeInEachOtherView(const TileStation &station)
{
    QStringList faults;
    TFrameUnattendedKiosk *kiosk = openInFront(station);
    if (!kiosk)
        return;
    Ui::WizardControl *pages = pagesOf(kiosk);
    const QList<int> lists = listPagesWithTheKeyboard(kiosk);
    ASSERT_FALSE(lists.isEmpty()) << station.name;
    QList<QAction *> views = cardModesOf(kiosk);
    ASSERT_FALSE(views.isEmpty()) << station.name << ": no card views offered";
    views << nullptr; // the table view
    int turn = 0;
    for (QAction *mode : views) {
        const QString view = mode ? mode->text() : QStringLiteral("Table");
        if (mode && !chooseCardMode(kiosk, mode)) {
            faults << QStringLiteral("%1 | a right click over the cards opened no menu").arg(QString::fromLatin1(station.name));
            break;
        }
        for (int page : lists) {
            show(pages, page);
            const QString name = pages->page(page)->objectName();
            const QString place = QStringLiteral("%1, %2, %3").arg(QString::fromLatin1(station.name), view, name);
            const auto *cards = pages->page(page)->findChild<Ui::GridLayoutView *>();
            if (!mode) {
                // Switched as the driver switches it, with the list's Table button.
                auto *toTable = cards->findChild<QToolButton *>(cards->objectName() + QStringLiteral("TableButton"));
                if (!toTable || !WhollyShown(form, toTable)) {
                    faults << place + QStringLiteral(" | no whole Table button");
                    continue;
                }
                tap(toTable);
                const Ui::GridTableView *table = tableOf(pages->page(page));
                if (!table || !table->isVisible()) {
                    faults << place + QStringLiteral(" | the Table button showed no table");
                    continue;
                }
                faults << faultsOf(place, kiosk, QStringLiteral("%1-table-%2").arg(station.viewType).arg(name));
            }
            QList<Closing> ways{Closing::KeyboardButton, Closing::FindPanelClose};
            if (const QPushButton *next = pages->button(Ui::WizardControl::Button::Next); next->isVisible() && next->isEnabled())
                ways << Closing::PageTurned;
            if (staffKeyOf(kiosk))
                ways << Closing::StaffKey;
            // The table's first list closes with its search field's close button, as the cards' do.
            const Closing closing = !mode && page == lists.first() ? Closing::FindPanelClose : ways.at(turn++ % ways.size());
            faults << typeAndClose(place + QStringLiteral(", keyboard ") + Told(closing), kiosk, page, closing,
                                   QStringLiteral("%1-%2-%3-%4").arg(station.viewType).arg(mode ? mode->objectName() : QStringLiteral("table"), name).arg(int(closing)));
        }
    }
    home();
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// Each station on its own: a station's table of pages takes a minute or more on a loaded machine.
TEST_P(TheKeyboardInTheTile, TypedOnAtTheReferenceTerminal)
{
    if (!ranOnAScreenOfItsSize())
        typeOnEachListPage(TileStations[0]);
}
TEST_P(TheKeyboardInTheTile, TypedOnAtTheGenericTerminal)
{
    if (!ranOnAScreenOfItsSize())
        typeOnEachListPage(TileStations[1]);
}
TEST_P(TheKeyboardInTheTile, TypedOnAtTheFuelDepot)
{
    if (!ranOnAScreenOfItsSize())
        typeOnEachListPage(TileStations[2]);
}
TEST_P(TheKeyboardInTheTile, TypedOnAtTheSecondKiosk)
{
    if (!ranOnAScreenOfItsSize())
        typeOnEachListPage(TileStations[3]);
}
TEST_P(TheKeyboardInTheTile, ClosedAtTheReferenceTerminal)
{
    if (!ranOnAScreenOfItsSize())
        closeEachWayOnEachPage(TileStations[0]);
}
TEST_P(TheKeyboardInTheTile, ClosedAtTheGenericTerminal)
{
    if (!ranOnAScreenOfItsSize())
        closeEachWayOnEachPage(TileStations[1]);
}
TEST_P(TheKeyboardInTheTile, ClosedAtTheFuelDepot)
{
    if (!ranOnAScreenOfItsSize())
        closeEachWayOnEachPage(TileStations[2]);
}
TEST_P(TheKeyboardInTheTile, ClosedAtTheSecondKiosk)
{
    if (!ranOnAScreenOfItsSize())
        closeEachWayOnEachPage(TileStations[3]);
}

// Each station on its own, each view in turn.
TEST_P(TheKeyboardInTheTile, InEachOtherViewAtTheReferenceTerminal)
{
    if (!ranOnAScreenOfItsSize())
        typeInEachOtherView(TileStations[0]);
}
TEST_P(TheKeyboardInTheTile, InEachOtherViewAtTheFuelDepot)
{
    if (!ranOnAScreenOfItsSize())
        typeInEachOtherView(TileStations[2]);
}
TEST_P(TheKeyboardInTheTile, InEachOtherViewAtTheSecondKiosk)
{
    if (!ranOnAScreenOfItsSize())
        typeInEachOtherView(TileStations[3]);
}

// The warnings Qt gives while it lives, kept to be read; others go on to the handler before.
class QtWarnings {
public:
    explicit QtWarnings(QString about)
    {
        s_about = std::move(about);
        s_heard.clear();
        s_previous = qInstallMessageHandler(&QtWarnings::handle);
    }
    ~QtWarnings() { qInstallMessageHandler(s_previous); }
    QtWarnings(const QtWarnings &) = delete;
    QtWarnings &operator=(const QtWarnings &) = delete;
    const QStringList &heard() const { return s_heard; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (message.contains(s_about))
            s_heard << message;
        else if (s_previous)
            s_previous(type, context, message);
    }
    inline static QString s_about;
    inline static QStringList s_heard;
    inline static QtMessageHandler s_previous = nullptr;
};

// Each station opened (the reference terminal in the tile and in its own window), its cards in
// the carousel and in Multi Row with the keyboard open on the list pages: the buttons, messages, titles and cards made larger or smaller take a size in the
// unit their font is set in (the stations' are in pixels), with no warning of a point size of
// zero or less; on the small screen the cards did shrink.
TEST_P(TheKeyboardInTheTile, TheStationsScaleTheirFontsWithoutAWarning)
{
    if (ranOnAScreenOfItsSize())
        return;
    const QtWarnings warnings(QStringLiteral("QFont::setPointSizeF"));
    bool shrunk = false;
    // Each station in the tile, and the reference terminal in the window of its own, whose
    // font is set in pixels.
    QList<std::pair<TileStation, Placement>> stations;
    for (const TileStation &station : TileStations)
        stations.append({station, Placement::TileMaximised});
    stations.append({TileStations[0], Placement::OwnWindowFullScreen});
    for (const auto &[station, placement] : stations) {
        TFrameUnattendedKiosk *kiosk = open(station, placement);
        if (!kiosk)
            continue;
        kiosk->window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(kiosk->window()));
        Ui::WizardControl *pages = pagesOf(kiosk);
        // The carousel the station starts with, then Multi Row (the Generic terminal offers no
        // other view).
        QList<QAction *> views{nullptr};
        for (QAction *mode : cardModesOf(kiosk))
            if (station.viewType != 0 && mode->objectName() == QStringLiteral("ActionlvvmMultiRow"))
                views << mode;
        for (QAction *mode : views) {
            if (mode && !chooseCardMode(kiosk, mode))
                ADD_FAILURE() << station.name << ": a right click over the cards opened no menu";
            // The carousel's wheel on the first list page with the keyboard; the Multi Row cards on
            // each, those of the longest records shrinking into the room the keyboard leaves.
            const QList<int> lists = listPagesWithTheKeyboard(kiosk);
            for (int page : mode ? lists : lists.mid(0, 1)) {
                show(pages, page);
                tap(keyboardButtonOf(kiosk));
                const auto *cards = pages->page(page)->findChild<Ui::GridLayoutView *>();
                const int front = qMax(0, cards->records()->topRecordIndex());
                if (cards->records()->recordCount() > 0)
                    shrunk = shrunk || QFontInfo(cards->records()->card(front)->font()).pixelSize() < QFontInfo(cards->records()->font()).pixelSize();
                tap(keyboardButtonOf(kiosk));
            }
        }
        home(kiosk);
    }
    EXPECT_TRUE(warnings.heard().isEmpty()) << warnings.heard().join('\n').toStdString();
    if (GetParam() == SmallScreen) {
        EXPECT_TRUE(shrunk) << "no station's cards shrank with the keyboard open";
    }
}

// The staff's keyboard key (the card stations have one) on every list page: it opens the keyboard
// with the search field and closes both again, and it turns the keyboard over however the driver
// left it: opened with the key and closed with the driver's button, or opened and closed with the
// button, its next press opens the keyboard.
TEST_P(TheKeyboardInTheTile, TheStaffsKeyAtEachCardStation)
{
    if (ranOnAScreenOfItsSize())
        return;
    QStringList faults;
    for (const TileStation &station : TileStations) {
        if (station.viewType == 0)
            continue;
        TFrameUnattendedKiosk *kiosk = openInFront(station);
        if (!kiosk)
            continue;
        QAction *key = staffKeyOf(kiosk);
        ASSERT_NE(key, nullptr) << station.name;
        EXPECT_FALSE(key->shortcut().isEmpty()) << station.name << ": the staff have no key for the keyboard";
        Ui::WizardControl *pages = pagesOf(kiosk);
        for (int page : listPagesWithTheKeyboard(kiosk)) {
            show(pages, page);
            const QString place = QStringLiteral("%1, %2").arg(QString::fromLatin1(station.name), pages->page(page)->objectName());
            const Around before = aroundOf(kiosk);
            const QLineEdit *field = searchFieldOf(pages->page(page));
            pressStaffKey(kiosk);
            if (!kiosk->TouchKeyboard1->isVisible() || !field->isVisible()) {
                faults << place + QStringLiteral(" | the staff's key opened no keyboard and search field");
                continue;
            }
            tap(kiosk->TouchKeyboard1->key(QStringLiteral("a")));
            if (field->text() != QStringLiteral("a"))
                faults << place + QStringLiteral(" | \"a\" typed after the staff's key: the search field shows \"%1\"").arg(field->text());
            faults << keyboardFaults(place + QStringLiteral(", opened with the staff's key"), kiosk, pages->page(page)->findChild<Ui::GridLayoutView *>(),
                                     QStringLiteral("%1-staff-%2").arg(station.viewType).arg(page));
            pressStaffKey(kiosk);
            if (kiosk->TouchKeyboard1->isVisible() || field->isVisible())
                faults << place + QStringLiteral(" | the staff's key did not close the keyboard and the search field");
            if (const Around after = aroundOf(kiosk); after != before)
                faults << place + QStringLiteral(" | before the staff's key: %1; after it: %2").arg(Told(before), Told(after));
            // However the keyboard was closed, the key's next press opens it.
            pressStaffKey(kiosk);
            tap(keyboardButtonOf(kiosk));
            pressStaffKey(kiosk);
            if (!kiosk->TouchKeyboard1->isVisible())
                faults << place + QStringLiteral(" | opened with the staff's key and closed with the driver's button, the key's next press opened nothing");
            tap(keyboardButtonOf(kiosk));
            tap(keyboardButtonOf(kiosk));
            tap(keyboardButtonOf(kiosk));
            pressStaffKey(kiosk);
            if (!kiosk->TouchKeyboard1->isVisible())
                faults << place + QStringLiteral(" | opened and closed with the driver's button, the staff's key opened nothing");
            pressStaffKey(kiosk);
            if (kiosk->TouchKeyboard1->isVisible())
                faults << place + QStringLiteral(" | the staff's key left the keyboard open");
        }
        home();
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The staff show or hide the process log while the keyboard is open on a list: once the keyboard
// closes the header is as the log alone leaves it (folded while the log shows).
TEST_P(TheKeyboardInTheTile, TheLogShownOrHiddenWhileItIsOpen)
{
    if (ranOnAScreenOfItsSize())
        return;
    QStringList faults;
    for (const TileStation &station : TileStations) {
        TFrameUnattendedKiosk *kiosk = openInFront(station);
        if (!kiosk)
            continue;
        Ui::WizardControl *pages = pagesOf(kiosk);
        QPushButton *keys = keyboardButtonOf(kiosk);
        ASSERT_NE(keys, nullptr) << station.name;
        ASSERT_NE(logActionOf(kiosk), nullptr) << station.name;
        const QList<int> lists = listPagesWithTheKeyboard(kiosk);
        ASSERT_FALSE(lists.isEmpty()) << station.name;
        show(pages, lists.first());
        const Around without = aroundOf(kiosk);
        pressLogShortcut(kiosk);
        const Around with = aroundOf(kiosk);
        pressLogShortcut(kiosk);
        for (const bool shownMeanwhile : {true, false}) {
            const QString place = QStringLiteral("%1, %2, the log %3 while the keyboard is open")
                                      .arg(QString::fromLatin1(station.name), pages->page(lists.first())->objectName(),
                                           shownMeanwhile ? QStringLiteral("shown") : QStringLiteral("hidden"));
            if (!shownMeanwhile)
                pressLogShortcut(kiosk);
            tap(keys);
            pressLogShortcut(kiosk);
            tap(keys);
            if (kiosk->TouchKeyboard1->isVisible())
                faults << place + QStringLiteral(" | the keyboard stays");
            const Around expected = shownMeanwhile ? with : without;
            if (const Around after = aroundOf(kiosk); after != expected)
                faults << place + QStringLiteral(" | after the keyboard: %1; the log alone gives: %2").arg(Told(after), Told(expected));
            faults << faultsOf(place, kiosk, QStringLiteral("%1-log-meanwhile-%2").arg(station.viewType).arg(int(shownMeanwhile)));
            if (shownMeanwhile)
                pressLogShortcut(kiosk);
        }
        home();
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, TheKeyboardInTheTile, testing::Values(SmallScreen, OfficeScreen),
                         [](const testing::TestParamInfo<QSize> &info) { return QStringLiteral("%1x%2").arg(info.param.width()).arg(info.param.height()).toStdString(); });

} // namespace
