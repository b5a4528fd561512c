/*
 * Checks where the program places its data, settings, layout and log folders, how a command line
 * switch changes that, what a confirmed delete removes from a layout folder, how recently used
 * lists are kept on disk and which files are handed to the desktop. The tests work on real files
 * below the private home of TestEnvironment. A test that needs a switch sets the command line
 * before it makes a TDMFolderUtils, and the fixture resets it afterwards because the arguments
 * belong to the whole process. Where a dialog is expected, a DialogAnswerer is put in scope first
 * and records the texts.
 */
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <gtest/gtest.h>

#include "Platform/Sys/Program/CommandLine.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "support/Operator/Dialogs.h"
#include "support/Fakes/SmallDisk.h"
#include "support/TestEnvironment.h"

namespace {

QString home(const QString &sub = QString())
{
    return TestEnvironment::privateHome() + sub;
}

QString dataFolder()
{
    return home(QStringLiteral("/share/Orvane/Vendrel 3.2"));
}

// Makes the parent folders first, since opening a QFile creates the file but no folder. A failed
// ASSERT_TRUE leaves only this helper; the calling test goes on with the failure recorded.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

class FolderUtils : public testing::Test {
protected:
    void TearDown() override { Sys::ResetCommandLineArguments(); }
    // Element 0 stands for the program name, as in argv, so the switches under test start at index
    // 1.
    void arguments(const QStringList &args) { Sys::SetCommandLineArguments(QStringList{QStringLiteral("vendrel")} + args); }
};

TEST_F(FolderUtils, DataFolderIsNamedAfterMakerProductAndVersion)
{
    EXPECT_EQ(TDMFolderUtils().GetDataFolder(), dataFolder());
    EXPECT_TRUE(QFileInfo(dataFolder()).isDir());
    EXPECT_TRUE(QFileInfo(dataFolder() + QStringLiteral("/Settings")).isDir()) << "creating the module makes the settings folder";
    EXPECT_EQ(TDMFolderUtils().GetUserDataFolder(), home(QStringLiteral("/Documents/Orvane/Vendrel 3.2")));
    EXPECT_EQ(TDMFolderUtils().GetAppDataFolder(), home(QStringLiteral("/machine/Orvane/Vendrel 3.2")));
}

TEST_F(FolderUtils, DataFolderFallsBackToTheDocumentsFolderWhenItCannotBeMade)
{
    // A plain file where the maker's folder belongs makes every folder below it impossible to
    // create. The answer is then the parent, /share, without maker or product.
    touch(home(QStringLiteral("/share/Orvane")));
    EXPECT_EQ(TDMFolderUtils().GetDataFolder(), home(QStringLiteral("/share")));
}

struct SwitchCase {
    const char *title;
    QStringList arguments;
    QString expected; // below the private home; empty: the data folder's Settings
};

// googletest finds this overload by argument-dependent lookup and prints the title of a case
// instead of the bytes of the struct.
void PrintTo(const SwitchCase &c, std::ostream *os)
{
    *os << c.title;
}

class SettingsFolderSwitch : public FolderUtils, public testing::WithParamInterface<SwitchCase> {};

TEST_P(SettingsFolderSwitch, YieldsTheNamedFolderOrTheDefault)
{
    qputenv("VENDREL_TEST_SITE", "north");
    qputenv("VENDREL_TEST_EMPTY", "");
    QStringList args;
    // Each argument is taken as a copy, because replace() changes the string in place and
    // GetParam() is const.
    for (QString a : GetParam().arguments)
        args.append(a.replace(QStringLiteral("<home>"), home()));
    arguments(args);
    // In the percent variable case VENDREL_TEST_SITE becomes north, so the expected folder is the
    // private home plus /sites/north/settings.
    const QString expected = GetParam().expected.isEmpty() ? dataFolder() + QStringLiteral("/Settings") : home(GetParam().expected);
    EXPECT_EQ(TDMFolderUtils().GetSettingsFolder(), expected) << GetParam().title;
    EXPECT_TRUE(QFileInfo(expected).isDir()) << GetParam().title;
}

// The first six cases vary dashes, letter case, separator and variables and must reach the named
// folder. The other five must give the default. Under /proc no folder can be made, not even by
// root, which is why it serves as the uncreatable one.
INSTANTIATE_TEST_SUITE_P(
    Forms, SettingsFolderSwitch,
    testing::Values(
        SwitchCase{"colon", {"-settings-folder:<home>/site"}, "/site"},
        SwitchCase{"next argument", {"--settings-folder", "<home>/site"}, "/site"},
        SwitchCase{"capitals", {"-SETTINGS-FOLDER", "<home>/site"}, "/site"},
        SwitchCase{"among others", {"--name", "n", "--Settings-Folder:<home>/site", "--home", "disabled"}, "/site"},
        SwitchCase{"percent variable, created with its parents", {"--settings-folder", "<home>/sites/%VENDREL_TEST_SITE%/settings"}, "/sites/north/settings"},
        SwitchCase{"dollar variable", {"--settings-folder", "<home>/${VENDREL_TEST_SITE}"}, "/north"},
        SwitchCase{"last, without value", {"--name", "n", "--settings-folder"}, ""},
        SwitchCase{"followed by a switch", {"--settings-folder", "--name", "n"}, ""},
        SwitchCase{"uncreatable folder", {"--settings-folder", "/proc/vendrel-test/settings"}, ""},
        SwitchCase{"variable that expands to nothing", {"--settings-folder", "%VENDREL_TEST_EMPTY%"}, ""},
        SwitchCase{"absent", {"--log-folder", "<home>/logs"}, ""}));

TEST_F(FolderUtils, UncreatableSwitchFolderFallsBackToTheDefault)
{
    // The blocker is a file, so the folder named beneath it cannot be created.
    touch(dataFolder() + QStringLiteral("/blocker"));
    arguments({QStringLiteral("--layout-folder"), dataFolder() + QStringLiteral("/blocker/layouts")});
    EXPECT_EQ(TDMFolderUtils().GetLayoutFolder(), dataFolder() + QStringLiteral("/Layout"));
}

TEST_F(FolderUtils, RelativeSwitchValueIsKeptAsGiven)
{
    // The current directory belongs to the process, so it is saved here and restored at the end.
    // The checks between are EXPECTs, so a failure still reaches the restoring line.
    const QString previous = QDir::currentPath();
    QDir().mkpath(home(QStringLiteral("/work")));
    QDir::setCurrent(home(QStringLiteral("/work")));
    arguments({QStringLiteral("--log-folder"), QStringLiteral("logs/today")});
    EXPECT_EQ(TDMFolderUtils().GetLogFolder(), QStringLiteral("logs/today"));
    EXPECT_TRUE(QFileInfo(home(QStringLiteral("/work/logs/today"))).isDir());
    QDir::setCurrent(previous);
}

TEST_F(FolderUtils, DefaultSettingsFolderIgnoresTheSwitchAndFallsBackToTheMachineFolder)
{
    arguments({QStringLiteral("--settings-folder"), home(QStringLiteral("/site"))});
    // The switch names a folder that could be created, so this answer shows that the switch is not
    // consulted, rather than that it failed.
    EXPECT_EQ(TDMFolderUtils().GetDefaultSettingsFolder(), dataFolder() + QStringLiteral("/Settings"));

    Sys::ResetCommandLineArguments();
    TDMFolderUtils().GetDataFolder();
    // The folder has to go before touch() can put a file in its place. With the name Settings
    // taken by a file, the answer is the machine folder itself, without a Settings part.
    QDir(dataFolder() + QStringLiteral("/Settings")).removeRecursively();
    touch(dataFolder() + QStringLiteral("/Settings"));
    EXPECT_EQ(TDMFolderUtils().GetDefaultSettingsFolder(), home(QStringLiteral("/machine/Orvane/Vendrel 3.2")));
}

// A layout folder as a user might point the switch at: the program's frame folders beside the
// user's own files.
class DeleteLayoutFolder : public FolderUtils {
protected:
    // Three files lie in folders named after their frame and one lies straight in the layout
    // folder, so the delete is tried on both arrangements.
    void SetUp() override
    {
        layouts = home(QStringLiteral("/mine"));
        arguments({QStringLiteral("--layout-folder"), layouts});
        touch(layouts + QStringLiteral("/FrameTicket/FrameTicket_layout.ini"));
        touch(layouts + QStringLiteral("/FrameTicket/FrameTicket_ui.ini"));
        touch(layouts + QStringLiteral("/FrameOrders/FrameOrders_ui.ini"));
        touch(layouts + QStringLiteral("/FrameSettings_layout.ini"));
    }
    // Some of these come close to what may be deleted: Photos_notes.txt starts with its folder's
    // name, as the frame files do, and notes.txt shares a folder with a frame file that must go.
    void addUsersFiles()
    {
        touch(layouts + QStringLiteral("/thesis.odt"));
        touch(layouts + QStringLiteral("/Photos/2024/beach.jpg"));
        touch(layouts + QStringLiteral("/Photos/Photos_notes.txt"));
        touch(layouts + QStringLiteral("/FrameOrders/notes.txt"));
    }
    // Looks one level deep into three named subfolders, so Photos/2024/beach.jpg never appears
    // here and needs a check of its own. A subfolder that is gone adds nothing. Sorting makes two
    // results comparable.
    QStringList remaining() const
    {
        QStringList files;
        for (const QFileInfo &info : QDir(layouts).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
            files.append(info.fileName());
        for (const QString &sub : {QStringLiteral("FrameTicket"), QStringLiteral("FrameOrders"), QStringLiteral("Photos")}) {
            for (const QString &name : QDir(layouts + QLatin1Char('/') + sub).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
                files.append(sub + QLatin1Char('/') + name);
        }
        files.sort();
        return files;
    }
    QString layouts;
};

TEST_F(DeleteLayoutFolder, AsksFirstAndDeletesNothingWithoutYes)
{
    addUsersFiles();
    const QStringList before = remaining();
    DialogAnswerer no(Ui::mbNo);
    TDMFolderUtils().ActionDeleteFolderLayout->trigger();
    // Stops the test when no dialog came up, because first() needs a non-empty list.
    ASSERT_EQ(no.texts().size(), 1);
    EXPECT_TRUE(no.texts().first().contains(layouts));
    EXPECT_EQ(remaining(), before);
}

TEST_F(DeleteLayoutFolder, DeletesOnlyTheProgramsLayoutFiles)
{
    addUsersFiles();
    DialogAnswerer yes(Ui::mbYes);
    TDMFolderUtils().ActionDeleteFolderLayoutExecute();
    // FrameOrders survives because notes.txt is still in it; FrameTicket, emptied of both its
    // files, is gone.
    EXPECT_EQ(remaining(), (QStringList{QStringLiteral("FrameOrders"), QStringLiteral("FrameOrders/notes.txt"), QStringLiteral("Photos"),
                               QStringLiteral("Photos/2024"), QStringLiteral("Photos/Photos_notes.txt"), QStringLiteral("thesis.odt")}));
    EXPECT_TRUE(QFileInfo::exists(layouts + QStringLiteral("/Photos/2024/beach.jpg")));
    // The first text is the question, the second the report, which must not claim that the
    // contents are gone while the user's files remain.
    ASSERT_EQ(yes.texts().size(), 2);
    EXPECT_FALSE(yes.texts().at(1).contains(QStringLiteral("contents of the Layout folder")));
}

TEST_F(DeleteLayoutFolder, LeavesAnEmptyLayoutFolderAndSaysSoOnce)
{
    DialogAnswerer yes(Ui::mbYes);
    TDMFolderUtils().ActionDeleteFolderLayoutExecute();
    EXPECT_TRUE(QFileInfo(layouts).isDir());
    EXPECT_TRUE(remaining().isEmpty());
    ASSERT_EQ(yes.texts().size(), 2);
    EXPECT_EQ(yes.texts().at(1), QStringLiteral("The contents of the Layout folder have been deleted."));
}

TEST_F(FolderUtils, RecentlyUsedListsLiveInTheDefaultSettingsFolder)
{
    arguments({QStringLiteral("--settings-folder"), home(QStringLiteral("/site"))});
    EXPECT_EQ(GetMRUFileName(QStringLiteral("cxEditRepositoryDBMRUServer")), dataFolder() + QStringLiteral("/Settings/cxEditRepositoryDBMRUServer.txt"));

    // With false as the last argument the empty text and the second alpha are left out, giving
    // alpha, beta. With true beta is added although it is already there, giving alpha, beta, beta.
    QStringList servers;
    for (const char *value : {"alpha", "", "beta", "alpha"})
        AddMRUItem(servers, QString::fromLatin1(value), false);
    AddMRUItem(servers, QStringLiteral("beta"), true);
    EXPECT_EQ(servers, (QStringList{QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("beta")}));
    SaveMRUItems(QStringLiteral("cxEditRepositoryDBMRUServer"), servers);

    // The list starts with an entry that was never saved, so equality with servers shows that
    // loading replaces the list instead of adding to it.
    QStringList loaded{QStringLiteral("old")};
    LoadMRUItems(QStringLiteral("cxEditRepositoryDBMRUServer"), loaded);
    EXPECT_EQ(loaded, servers);
    LoadMRUItems(QStringLiteral("cxEditRepositoryDBMRUMissing"), loaded);
    EXPECT_EQ(loaded, servers) << "a missing file leaves the list as it was";
}

TEST_F(FolderUtils, ARecentlyUsedListOnAFullDiskKeepsItsFileAndTellsOnce)
{
    const QString settingsFolder = TDMFolderUtils().GetDefaultSettingsFolder();
    SmallDisk disk(settingsFolder, 1024);
    VENDREL_REQUIRE_SMALL_DISK(disk);
    // Saved while there is still room; this one entry is what must survive the failing saves.
    SaveMRUItems(QStringLiteral("cxEditRepositoryDBMRUFilenames"), {QStringLiteral("/data/site.sqlite")});
    disk.fill();
    DialogAnswerer answer(Ui::mbClose);
    for (int i = 0; i < 2; ++i)
        SaveMRUItems(QStringLiteral("cxEditRepositoryDBMRUFilenames"), {QStringLiteral("/data/site.sqlite"), QStringLiteral("/data/other.sqlite")});
    ASSERT_EQ(answer.texts().size(), 1);
    EXPECT_TRUE(answer.texts()[0].contains(QStringLiteral("the disk is full"))) << answer.texts()[0].toStdString();

    // Read while the disk is still full: a failed save must leave the earlier file whole, neither
    // truncated nor half written.
    QStringList loaded;
    LoadMRUItems(QStringLiteral("cxEditRepositoryDBMRUFilenames"), loaded);
    EXPECT_EQ(loaded, QStringList{QStringLiteral("/data/site.sqlite")});
    disk.free();
}

// Receives the URLs that would otherwise go to the desktop. setUrlHandler calls the slot by its
// name, so the class needs Q_OBJECT, and the moc output is included at the end because the class
// is defined in a .cpp file.
class UrlCatcher : public QObject {
    Q_OBJECT
public slots:
    void open(const QUrl &url) { urls.append(url); }

public:
    QList<QUrl> urls;
};

TEST_F(FolderUtils, OpensOnlyFilesOfAKnownType)
{
    UrlCatcher catcher;
    // The handler is registered for the whole process and is therefore taken back at the end of
    // the test.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    for (const QString &name : {QStringLiteral("README"), QStringLiteral("ticket.qqzzv"), QStringLiteral("ticket.txt")})
        touch(home(QLatin1Char('/') + name));
    OpenFileWithAssociatedApplication(home(QStringLiteral("/README")), false);
    OpenFileWithAssociatedApplication(home(QStringLiteral("/ticket.qqzzv")), false);
    EXPECT_TRUE(catcher.urls.isEmpty());
    OpenFileWithAssociatedApplication(home(QStringLiteral("/ticket.txt")), false);
    {
        // Passing true asks first. The answer is No, so the list checked below still holds just
        // the URL from the call before.
        DialogAnswerer no(Ui::mbNo);
        OpenFileWithAssociatedApplication(home(QStringLiteral("/ticket.txt")), true);
        EXPECT_EQ(no.texts(), QStringList{QStringLiteral("Do you want to open the file with its associated application?")});
    }
    EXPECT_EQ(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(home(QStringLiteral("/ticket.txt")))});
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

} // namespace

#include "FolderUtilsTest.moc"
