/*
 * Asks UiProbe about real Qt widgets with JSON requests and compares its answers with what the
 * widgets themselves say. The fixture tests call the static UiProbe::Answer in the test's own
 * thread, with no socket between, against one shown window that is built afresh for each test. The
 * socket tests go through a UiProbe object instead: where it listens, who may open the path, and
 * one request and reply as lines of text. The stall tests hold the thread on purpose, by a sleep
 * or a vfork, and read how long the probe says it was held. There the order of questions matters,
 * since asking for a stall also starts some of the figures again.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocalSocket>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTime>
#include <QVBoxLayout>
#include <QWidget>
#include <ctime>
#include <gtest/gtest.h>
#include <memory>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "App/UiProbe.h"

namespace {

// A small window of the kind the program shows: a button with a mnemonic, a check box, an edit,
// tabs, a table; and a dialog over it.
class ProbedWindow : public testing::Test {
protected:
    // Ends by waiting for the window to be exposed, because the tests compare places on the
    // screen, which are settled only once the window is shown and laid out. A failed ASSERT here
    // makes gtest skip the test's body.
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->setWindowTitle(QStringLiteral("Vendrel - Tickets"));
        auto *layout = new QVBoxLayout(window.get());
        post = new QPushButton(QStringLiteral("&Post"), window.get());
        post->setObjectName(QStringLiteral("ButtonPost"));
        // A disabled button must still be found; the answer only says that it is not enabled.
        post->setEnabled(false);
        layout->addWidget(post);
        export_ = new QCheckBox(QStringLiteral("After Posting, create an import file for:"), window.get());
        export_->setObjectName(QStringLiteral("cxCheckBoxExport"));
        export_->setChecked(true);
        layout->addWidget(export_);
        // The first tab added becomes the current one, so the edit put on the second page below
        // exists in the widget tree but is not visible.
        auto *tabs = new QTabWidget(window.get());
        tabs->addTab(new QWidget, QStringLiteral("General"));
        auto *hidden = new QLineEdit(QStringLiteral("on the second tab"));
        hidden->setObjectName(QStringLiteral("cxTextEditHidden"));
        tabs->addTab(hidden, QStringLiteral("Accounting"));
        layout->addWidget(tabs);
        edit = new QLineEdit(QStringLiteral("1000"), window.get());
        edit->setObjectName(QStringLiteral("cxTextEditNextInvoiceNumber"));
        layout->addWidget(edit);
        // The name is on the widget around the table, not on the table, so a request for
        // cxGridTickets is answered only if the probe looks inside the named widget for a view.
        auto *grid = new QWidget(window.get());
        grid->setObjectName(QStringLiteral("cxGridTickets"));
        auto *gridLayout = new QVBoxLayout(grid);
        table = new QTableView(grid);
        model.setHorizontalHeaderLabels({QStringLiteral("Ticket #"), QStringLiteral("Material ID"), QStringLiteral("Net")});
        // Ticket 17 becomes row 0 and ticket 18 row 1; the rows and columns expected in the tests
        // count from zero in this order. The model takes ownership of the items.
        for (const auto &[ticket, material, net] : {std::tuple{"17", "GRAVEL", "22000"}, std::tuple{"18", "SAND", "31400"}})
            model.appendRow({new QStandardItem(QLatin1String(ticket)), new QStandardItem(QLatin1String(material)),
                             new QStandardItem(QLatin1String(net))});
        // The view does not own the model. The fixture's members are destroyed in reverse order,
        // so the model goes before the window, and a Qt view lets go of a model that is destroyed.
        table->setModel(&model);
        gridLayout->addWidget(table);
        layout->addWidget(grid);
        window->resize(600, 500);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    static QJsonObject ask(const QJsonObject &request) { return UiProbe::Answer(QJsonDocument(request).toJson(QJsonDocument::Compact)); }
    // A missing "items" gives an empty array, so an error and a search without a hit look the same
    // here. A test that must tell them apart calls ask and reads "ok".
    static QJsonArray items(const QJsonObject &request) { return ask(request).value(QStringLiteral("items")).toArray(); }

    // Owns every widget of the fixture through Qt's parent and child tree; the plain pointers
    // below only point into it and must not be deleted.
    std::unique_ptr<QWidget> window;
    QPushButton *post = nullptr;
    QCheckBox *export_ = nullptr;
    QLineEdit *edit = nullptr;
    QTableView *table = nullptr;
    QStandardItemModel model;
};

TEST_F(ProbedWindow, FindsAWidgetByItsNameOrItsShownTextWhereItIsOnTheScreen)
{
    const QJsonArray byName = items({{QStringLiteral("q"), QStringLiteral("find")}, {QStringLiteral("name"), QStringLiteral("ButtonPost")}});
    ASSERT_EQ(byName.size(), 1);
    const QJsonObject button = byName.first().toObject();
    // The expected place comes from the widget itself in global coordinates, so the test holds
    // wherever the window manager puts the window.
    const QRect onScreen(post->mapToGlobal(QPoint(0, 0)), post->size());
    EXPECT_EQ(button.value(QStringLiteral("x")).toInt(), onScreen.x());
    EXPECT_EQ(button.value(QStringLiteral("y")).toInt(), onScreen.y());
    EXPECT_EQ(button.value(QStringLiteral("w")).toInt(), onScreen.width());
    // QRect::center rounds in whole pixels from the inclusive edges: a width of 80 starting at 0
    // has its centre at 39, not 40. The probe has to round the same way.
    EXPECT_EQ(button.value(QStringLiteral("cx")).toInt(), onScreen.center().x());
    EXPECT_EQ(button.value(QStringLiteral("text")).toString(), QStringLiteral("Post")) << "the text as a person reads it";
    EXPECT_FALSE(button.value(QStringLiteral("enabled")).toBool());
    EXPECT_EQ(button.value(QStringLiteral("window")).toString(), QStringLiteral("Vendrel - Tickets"));

    // The check box's text, "After Posting, ...", also contains "Post". One hit therefore shows
    // that without "contains" the whole text has to match, with the mnemonic's ampersand left out.
    const QJsonArray byText = items({{QStringLiteral("q"), QStringLiteral("find")}, {QStringLiteral("text"), QStringLiteral("Post")}});
    ASSERT_EQ(byText.size(), 1);
    EXPECT_EQ(byText.first().toObject().value(QStringLiteral("name")).toString(), QStringLiteral("ButtonPost"));
    // With "contains" a fragment from the middle of the text is enough.
    const QJsonArray box = items({{QStringLiteral("q"), QStringLiteral("find")}, {QStringLiteral("text"), QStringLiteral("create an import file")},
                                  {QStringLiteral("contains"), true}});
    ASSERT_EQ(box.size(), 1);
    EXPECT_TRUE(box.first().toObject().value(QStringLiteral("checked")).toBool());
    // A check box stretched over the window is clicked on its box and text, where it takes clicks.
    const int middle = box.first().toObject().value(QStringLiteral("cx")).toInt();
    // The size hint is the width that the box and its text need, so its right end, taken to the
    // screen, is the limit for the place to click.
    EXPECT_LT(middle, export_->mapToGlobal(QPoint(export_->sizeHint().width(), 0)).x());
    // The answer is in screen coordinates and QTest::mouseClick wants the widget's own, hence the
    // mapping back. SetUp ticked the box, so one click that lands leaves it unticked.
    QTest::mouseClick(export_, Qt::LeftButton, {}, export_->mapFromGlobal(QPoint(middle, box.first().toObject().value(QStringLiteral("cy")).toInt())));
    EXPECT_FALSE(export_->isChecked()) << "a click at the place the probe names toggles it";
}

TEST_F(ProbedWindow, SeesOnlyWhatIsShownTabsIncluded)
{
    EXPECT_TRUE(items({{QStringLiteral("q"), QStringLiteral("find")}, {QStringLiteral("name"), QStringLiteral("cxTextEditHidden")}}).isEmpty())
        << "a widget on a tab that is not shown";
    // A tab's label is painted by the tab bar and is no widget of its own, so the probe has to
    // report it as a separate kind of item, with "checked" telling whether it is the current tab.
    const QJsonArray tab = items({{QStringLiteral("q"), QStringLiteral("find")}, {QStringLiteral("text"), QStringLiteral("Accounting")}});
    ASSERT_EQ(tab.size(), 1);
    EXPECT_EQ(tab.first().toObject().value(QStringLiteral("kind")).toString(), QStringLiteral("tab"));
    EXPECT_FALSE(tab.first().toObject().value(QStringLiteral("checked")).toBool()) << "not the current tab";
    // The button is visible and is found when no window is given. No window titled Information is
    // open in this test, so the restriction must leave nothing.
    EXPECT_TRUE(items({{QStringLiteral("q"), QStringLiteral("find")}, {QStringLiteral("name"), QStringLiteral("ButtonPost")},
                       {QStringLiteral("window"), QStringLiteral("^Information$")}})
                    .isEmpty())
        << "only within the windows named";
}

TEST_F(ProbedWindow, FindsACellByItsColumnHeaderAndTheTextShownInIt)
{
    // The header picks the column and the match picks the row: "Ticket #" is column 0, and "18"
    // stands in row 1 of it.
    const QJsonObject answer = ask({{QStringLiteral("q"), QStringLiteral("cell")}, {QStringLiteral("name"), QStringLiteral("cxGridTickets")},
                                    {QStringLiteral("header"), QStringLiteral("Ticket #")}, {QStringLiteral("match"), QStringLiteral("18")}});
    ASSERT_TRUE(answer.value(QStringLiteral("ok")).toBool()) << answer.value(QStringLiteral("error")).toString().toStdString();
    const QJsonObject found = answer.value(QStringLiteral("items")).toArray().first().toObject();
    EXPECT_EQ(found.value(QStringLiteral("row")).toInt(), 1);
    // visualRect counts from the viewport, which begins below the column header. Mapping it
    // through the table instead of the viewport would put the expected place too high.
    const QRect cell = table->visualRect(model.index(1, 0));
    EXPECT_EQ(found.value(QStringLiteral("cy")).toInt(), table->viewport()->mapToGlobal(cell.center()).y());
    EXPECT_TRUE(found.value(QStringLiteral("inView")).toBool());

    // The header comes apart from the rows, so at(1) is ticket 18 and at(2) within it is the Net
    // column, 31400.
    const QJsonObject listed = ask({{QStringLiteral("q"), QStringLiteral("rows")}, {QStringLiteral("name"), QStringLiteral("cxGridTickets")}});
    EXPECT_EQ(listed.value(QStringLiteral("header")).toArray().at(1).toString(), QStringLiteral("Material ID"));
    EXPECT_EQ(listed.value(QStringLiteral("rows")).toArray().at(1).toArray().at(2).toString(), QStringLiteral("31400"));

    // A cell that no row matches is an error and not an "ok" with an empty list.
    EXPECT_FALSE(ask({{QStringLiteral("q"), QStringLiteral("cell")}, {QStringLiteral("name"), QStringLiteral("cxGridTickets")},
                      {QStringLiteral("header"), QStringLiteral("Ticket #")}, {QStringLiteral("match"), QStringLiteral("99")}})
                     .value(QStringLiteral("ok"))
                     .toBool());
}

TEST_F(ProbedWindow, FindsTheValueBesideACaptionInATreesBranch)
{
    // Declared in the test and not owned by the tree, so it is gone before the fixture's window
    // is.
    QStandardItemModel inspector;
    inspector.setHorizontalHeaderLabels({QStringLiteral("Field"), QStringLiteral("Value")});
    for (const char *category : {"General", "Material", "Weights"}) {
        auto *branch = new QStandardItem(QLatin1String(category));
        inspector.appendRow({branch, new QStandardItem});
        // Only the third branch gets a child, which is why the expected cell is read below as
        // item(2), then child(0, 1).
        if (QLatin1String(category) == QLatin1String("Weights"))
            branch->appendRow({new QStandardItem(QStringLiteral("Gross")), new QStandardItem(QStringLiteral("36100"))});
    }
    auto *tree = new QTreeView(window.get());
    tree->setObjectName(QStringLiteral("cxDBVerticalGrid"));
    tree->setModel(&inspector);
    // Has to come after the model is set and filled. A line inside a collapsed branch has an empty
    // visualRect, and the place checked below would mean nothing.
    tree->expandAll();
    window->layout()->addWidget(tree);
    // A widget added to the layout of a window already shown becomes visible only when events run,
    // so the test waits before it asks. The same holds for the other tests that add widgets.
    QTRY_VERIFY(tree->isVisible());

    // "header" and "match" find the line by its caption, and "of" names the column whose cell is
    // wanted: "Gross" under Field leads to 36100 under Value.
    const QJsonObject answer = ask({{QStringLiteral("q"), QStringLiteral("cell")}, {QStringLiteral("name"), QStringLiteral("cxDBVerticalGrid")},
                                    {QStringLiteral("header"), QStringLiteral("Field")}, {QStringLiteral("match"), QStringLiteral("Gross")},
                                    {QStringLiteral("of"), QStringLiteral("Value")}});
    ASSERT_TRUE(answer.value(QStringLiteral("ok")).toBool()) << answer.value(QStringLiteral("error")).toString().toStdString();
    const QJsonObject gross = answer.value(QStringLiteral("items")).toArray().first().toObject();
    EXPECT_EQ(gross.value(QStringLiteral("text")).toString(), QStringLiteral("36100"));
    const QRect value = tree->visualRect(inspector.item(2)->child(0, 1)->index());
    EXPECT_EQ(gross.value(QStringLiteral("cx")).toInt(), tree->viewport()->mapToGlobal(value.center()).x());

    const QJsonArray lines = ask({{QStringLiteral("q"), QStringLiteral("rows")}, {QStringLiteral("name"), QStringLiteral("cxDBVerticalGrid")}})
                                 .value(QStringLiteral("rows"))
                                 .toArray();
    // Lines come in the order the tree shows them, top to bottom: General, Material, Weights, then
    // Gross as the child of Weights at index 3.
    ASSERT_EQ(lines.size(), 4) << "the branches and their field";
    EXPECT_EQ(lines.at(3).toArray().at(0).toString(), QStringLiteral("Gross"));
}

TEST_F(ProbedWindow, FindsTheItemsOfAnOpenDropDownAndOfACheckList)
{
    auto *customers = new QComboBox(window.get());
    customers->addItems({QStringLiteral("C100"), QStringLiteral("C200"), QStringLiteral("C300")});
    auto *terms = new QListWidget(window.get());
    terms->setObjectName(QStringLiteral("cxCheckListBoxPaymentTerms"));
    for (const char *term : {"Invoice", "Net 30 days"}) {
        auto *item = new QListWidgetItem(QLatin1String(term), terms);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // One item is ticked and the other is not, so an answer that is the same for both fails
        // one of the checks.
        item->setCheckState(QLatin1String(term) == QLatin1String("Net 30 days") ? Qt::Checked : Qt::Unchecked);
    }
    window->layout()->addWidget(customers);
    window->layout()->addWidget(terms);
    QTRY_VERIFY(terms->isVisible());
    // Gives the first matching cell, or an empty object if there is none. The column is given by
    // number, since these lists show no header to name it by.
    const auto cellOf = [](const QString &view, const QString &text) {
        return ask({{QStringLiteral("q"), QStringLiteral("cell")}, {QStringLiteral("name"), view}, {QStringLiteral("column"), 0},
                    {QStringLiteral("match"), text}})
            .value(QStringLiteral("items"))
            .toArray()
            .first()
            .toObject();
    };
    EXPECT_TRUE(cellOf(QStringLiteral("cxCheckListBoxPaymentTerms"), QStringLiteral("Net 30 days")).value(QStringLiteral("ticked")).toBool());
    // The default of true makes a missing "ticked" fail here, just as the default of false does in
    // the check above. Both checks therefore need the field to be there.
    EXPECT_FALSE(cellOf(QStringLiteral("cxCheckListBoxPaymentTerms"), QStringLiteral("Invoice")).value(QStringLiteral("ticked")).toBool(true));

    // No view is named, so the request is for whatever drop-down is open. The closed combo box
    // already holds C300, but its list is not shown and must not be found.
    EXPECT_TRUE(cellOf(QString(), QStringLiteral("C300")).isEmpty()) << "no drop-down is open";
    customers->showPopup();
    QTRY_VERIFY(QApplication::activePopupWidget());
    const QJsonObject item = cellOf(QString(), QStringLiteral("C300"));
    // The items count from zero: C100, C200, C300, so the last is row 2.
    EXPECT_EQ(item.value(QStringLiteral("row")).toInt(), 2) << "the open drop-down's list";
    customers->hidePopup();
}

TEST_F(ProbedWindow, NamesTheWindowsAndTheOneWithTheFocus)
{
    // On the stack although it has a parent: it is destroyed at the end of the test, before the
    // window, and takes itself out of the parent's children, so it is not deleted twice.
    QDialog box(window.get());
    box.setWindowTitle(QStringLiteral("Information"));
    auto *ok = new QPushButton(QStringLiteral("OK"), &box);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    box.activateWindow();
    ok->setFocus();
    // Activation is only a request to the window system. The question about the focus makes sense
    // once the dialog has really become the active window.
    QTRY_VERIFY(box.isActiveWindow());

    QStringList titles;
    for (const QJsonValue &item : items({{QStringLiteral("q"), QStringLiteral("windows")}}))
        titles << item.toObject().value(QStringLiteral("title")).toString();
    EXPECT_TRUE(titles.contains(QStringLiteral("Vendrel - Tickets")));
    EXPECT_TRUE(titles.contains(QStringLiteral("Information")));
    const QJsonObject focus = ask({{QStringLiteral("q"), QStringLiteral("focus")}});
    EXPECT_EQ(focus.value(QStringLiteral("window")).toString(), QStringLiteral("Information"));
    EXPECT_EQ(focus.value(QStringLiteral("widget")).toObject().value(QStringLiteral("text")).toString(), QStringLiteral("OK"));
    // The dialog's button is the dialog's, not a part of the window behind it.
    EXPECT_TRUE(items({{QStringLiteral("q"), QStringLiteral("find")}, {QStringLiteral("text"), QStringLiteral("OK")},
                       {QStringLiteral("window"), QStringLiteral("^Vendrel")}})
                    .isEmpty());
}

TEST_F(ProbedWindow, APasswordShowsAsItsDots)
{
    auto *password = new QLineEdit(QStringLiteral("vendrel-test"), window.get());
    password->setObjectName(QStringLiteral("cxTextEditPassword"));
    password->setEchoMode(QLineEdit::Password);
    window->layout()->addWidget(password);
    QTRY_VERIFY(password->isVisible());
    const QJsonArray found = items({{QStringLiteral("q"), QStringLiteral("find")}, {QStringLiteral("name"), QStringLiteral("cxTextEditPassword")}});
    // Shows that the field itself can be found, so the empty result of the search by its text
    // below comes from the text and not from a hidden widget.
    ASSERT_EQ(found.size(), 1);
    EXPECT_FALSE(found.first().toObject().value(QStringLiteral("text")).toString().contains(QStringLiteral("vendrel")));
    // The search must compare with the text as shown too; otherwise a request could confirm a
    // password that the answer does not spell out.
    EXPECT_TRUE(items({{QStringLiteral("q"), QStringLiteral("find")}, {QStringLiteral("text"), QStringLiteral("vendrel-test")}}).isEmpty());
}

TEST_F(ProbedWindow, ChangesNothingItIsAskedAbout)
{
    // The requests are written out as raw JSON and must all succeed, since a refused request would
    // leave the window unchanged for the wrong reason.
    for (const char *request : {R"({"q":"find","name":"cxTextEditNextInvoiceNumber"})", R"({"q":"rows","name":"cxGridTickets"})",
                                R"({"q":"cell","name":"cxGridTickets","row":0,"column":1})", R"({"q":"focus"})"})
        EXPECT_TRUE(UiProbe::Answer(request).value(QStringLiteral("ok")).toBool()) << request;
    EXPECT_EQ(edit->text(), QStringLiteral("1000"));
    EXPECT_TRUE(export_->isChecked());
    EXPECT_EQ(model.item(0, 1)->text(), QStringLiteral("GRAVEL"));
    // An invalid index means that no cell is current: looking up row 0, column 1 must not select
    // it or move to it.
    EXPECT_EQ(table->currentIndex(), QModelIndex());
}

TEST(UiProbeRequests, AnUnreadableOrUnknownRequestIsAnsweredWithAnError)
{
    // Three ways to fail: text that is no JSON, JSON that is an array and not an object, and a
    // proper object whose "q" is no known question. Each needs a reason in "error".
    for (const char *request : {"not json", "[1, 2]", R"({"q":"click","name":"ButtonPost"})"}) {
        const QJsonObject answer = UiProbe::Answer(request);
        EXPECT_FALSE(answer.value(QStringLiteral("ok")).toBool()) << request;
        EXPECT_FALSE(answer.value(QStringLiteral("error")).toString().isEmpty()) << request;
    }
}

TEST(UiProbeSocket, ListensOnlyWhenTheEnvironmentNamesAPathAndOnlyForThisUser)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("probe"));
    {
        // Cleared first, so that a value from the surroundings of the test run cannot make this
        // probe listen.
        qunsetenv("VENDREL_UI_PROBE");
        UiProbe probe;
        probe.ListenWhereTheEnvironmentSays();
        EXPECT_FALSE(QFileInfo::exists(path));
    }
    qputenv("VENDREL_UI_PROBE", path.toLocal8Bit());
    UiProbe probe;
    probe.ListenWhereTheEnvironmentSays();
    // Cleared before the first ASSERT, which may leave the test early, so that the variable does
    // not stay set for later tests in this process.
    qunsetenv("VENDREL_UI_PROBE");
    ASSERT_TRUE(QFileInfo::exists(path)) << probe.ErrorText().toStdString();
    // Reading and writing by the group and by others; the mask leaves the owner's bits out of the
    // comparison. On Linux, connecting to a socket file needs write permission on it.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    EXPECT_EQ(QFileInfo(path).permissions() & others, QFile::Permissions()) << "a socket only this user may open";

    QLocalSocket client;
    client.connectToServer(path);
    ASSERT_TRUE(client.waitForConnected(5000));
    // The newline ends the request, and the answer is awaited as one line too.
    client.write("{\"q\":\"windows\"}\n");
    // qWaitFor keeps this thread's events running while it waits, so that objects living on the
    // thread can take part in the exchange.
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.canReadLine(); }, 5000));
    EXPECT_TRUE(QJsonDocument::fromJson(client.readLine()).object().value(QStringLiteral("ok")).toBool());
}

TEST(UiProbeSocket, LeavesWhatIsAtThePathAlone)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("notes.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("kept");
    file.close();
    UiProbe probe;
    // A probe that cleared the path before listening would succeed here and destroy the file. So
    // both the refusal and the unchanged bytes are checked.
    EXPECT_FALSE(probe.Listen(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("kept"));
}

} // namespace

namespace {

// The probe measures how long the window's thread ran no events: a thread held for 1.2 s says
// so once, and a thread that runs its events says it answered.
TEST(UiProbeStall, TellsTheLongestTimeTheWindowsThreadRanNoEventsOnce)
{
    QTemporaryDir folder;
    UiProbe probe;
    ASSERT_TRUE(probe.Listen(folder.filePath(QStringLiteral("probe")))) << probe.ErrorText().toStdString();
    // Each call reads the longest stall since the call before and starts it again, so the calls
    // below cannot be reordered or doubled. A missing figure becomes -1, which the check for the
    // held thread refuses.
    const auto longest = [] { return UiProbe::Answer("{\"q\":\"stall\"}").value(QStringLiteral("longestMs")).toInteger(-1); };
    QTest::qWait(200);
    EXPECT_LT(longest(), 500);
    // Unlike qWait, msleep runs no events, so this is the stall to be measured. The qWait after it
    // lets events run again, so the stall is over before it is asked about.
    QThread::msleep(1200);
    QTest::qWait(100);
    // The limits leave room for timing: 1100 is 100 ms under the sleep, and 500 lies well above
    // ordinary event handling but far below the held time.
    EXPECT_GE(longest(), 1100) << "the held thread";
    QTest::qWait(300);
    EXPECT_LT(longest(), 500) << "read once, the figure starts again";
}

// A thread held by the program's own work counts as its own stall; the run's worst stays for
// the end of a road to ask, with when it ended.
TEST(UiProbeStall, KeepsTheRunsWorstOwnStallWithWhenItEndedInEveryAnswer)
{
    QTemporaryDir folder;
    UiProbe probe;
    ASSERT_TRUE(probe.Listen(folder.filePath(QStringLiteral("probe")))) << probe.ErrorText().toStdString();
    const auto ask = [] { return UiProbe::Answer("{\"q\":\"stall\"}"); };
    // Before a window shows there is nothing to answer.
    QThread::msleep(600);
    QTest::qWait(100);
    // The thread was just held for 600 ms, so a figure under 300 shows that time without a window
    // is not counted as an own stall.
    EXPECT_LT(ask().value(QStringLiteral("longestOwnMs")).toInteger(), 300) << "no window was shown";
    QWidget window;
    window.show();
    QTest::qWait(200);
    // The answer is thrown away; asking starts the figure again, so that showing the window does
    // not count in the one read after the sleep.
    ask();
    QThread::msleep(1200);
    QTest::qWait(100);
    const QJsonObject held = ask();
    EXPECT_GE(held.value(QStringLiteral("longestOwnMs")).toInteger(), 1100) << "a thread held by its own work";
    const QJsonObject worst = held.value(QStringLiteral("worst")).toObject();
    EXPECT_GE(worst.value(QStringLiteral("ms")).toInteger(), 1100);
    // The end is counted from some moment before the sleep, so it cannot be less than the 1200 ms
    // of the sleep itself.
    EXPECT_GE(worst.value(QStringLiteral("endedAtMs")).toInteger(), 1200);
    EXPECT_GE(worst.value(QStringLiteral("waiting")).toObject().value(QStringLiteral("ms")).toInteger(), 1100)
        << "a sleep is a wait without running";
    EXPECT_LT(worst.value(QStringLiteral("disk")).toObject().value(QStringLiteral("ms")).toInteger(), 100)
        << "a sleep is no wait on the disk";
    EXPECT_TRUE(QTime::fromString(worst.value(QStringLiteral("endedAt")).toString(), QStringLiteral("HH:mm:ss.zzz")).isValid());
    QTest::qWait(300);
    const QJsonObject later = ask();
    EXPECT_LT(later.value(QStringLiteral("longestOwnMs")).toInteger(), 500) << "read once, the figure since the question starts again";
    // Compared as a whole object, so neither a question nor a shorter stall may change its length,
    // its end or its split into kinds of waiting.
    EXPECT_EQ(later.value(QStringLiteral("worst")).toObject(), worst) << "the run's worst stays";
}

// The window's thread held in the kernel's uninterruptible wait, the state of a thread that waits
// on the disk (a lock file synced on a busy shared disk): told as a wait on the disk, and not as
// a wait on a server, the network or another program. The uninterruptible wait is the one a
// parent takes while the child it made by vfork has not yet gone (the child sleeps 1.2 s).
TEST(UiProbeStall, TellsAWaitOnTheDiskApartFromOtherWaits)
{
    QTemporaryDir folder;
    UiProbe probe;
    ASSERT_TRUE(probe.Listen(folder.filePath(QStringLiteral("probe")))) << probe.ErrorText().toStdString();
    const auto ask = [] { return UiProbe::Answer("{\"q\":\"stall\"}"); };
    QWidget window;
    window.show();
    QTest::qWait(200);
    ask();
    // The child sleeps 1 s and 200,000,000 ns, 1.2 s together, while the parent's thread stands
    // still inside vfork. It leaves by _exit because a normal exit would run the parent's exit
    // handlers and flush its buffers.
    const pid_t child = ::vfork();
    if (child == 0) {
        // Only system calls here: the child runs on the parent's memory until it ends.
        const timespec held{1, 200'000'000};
        ::syscall(SYS_nanosleep, &held, nullptr);
        ::_exit(0);
    }
    // Only the parent gets here; a vfork that failed gives -1, and then no stall was made to
    // measure.
    ASSERT_GT(child, 0);
    // The child has already ended when vfork returns in the parent, so waitpid adds no real wait
    // of its own and only clears the ended child away.
    int status = 0;
    ::waitpid(child, &status, 0);
    QTest::qWait(100);
    const QJsonObject worst = ask().value(QStringLiteral("worst")).toObject();
    EXPECT_GE(worst.value(QStringLiteral("ms")).toInteger(), 1100) << "the held thread is an own stall";
    // The two limits split the same 1.2 s: at least 900 ms must count as disk and less than 300 ms
    // as other waiting, so the stall cannot pass as both.
    EXPECT_GE(worst.value(QStringLiteral("disk")).toObject().value(QStringLiteral("ms")).toInteger(), 900) << "a wait on the disk";
    EXPECT_LT(worst.value(QStringLiteral("waiting")).toObject().value(QStringLiteral("ms")).toInteger(), 300)
        << "not a wait on a server, the network or another program";
}

} // namespace
