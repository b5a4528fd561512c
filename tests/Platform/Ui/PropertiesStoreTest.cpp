/*
 * Round-trips the listed properties of named objects, and one value reached through a getter and a
 * setter, through an ini file in a temporary folder. Each fixture registers the same sections and
 * keys on its own store, so a second fixture on the same path plays the next start of the program.
 * The other cases cover odd spelling, unreadable or missing values, an unchanged file and a path
 * that cannot be written.
 */
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "Platform/Sys/Program/VdError.h"
#include "Platform/Sys/Files/IniFile.h"
#include "Platform/Ui/Core/PropertiesStore.h"

namespace {

class Component : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Collapsed MEMBER collapsed)
    Q_PROPERTY(int Width MEMBER width)
    Q_PROPERTY(QString Caption MEMBER caption)
    Q_PROPERTY(QFont Font MEMBER font)
public:
    explicit Component(const QString &name) { setObjectName(name); }
    bool collapsed = false;
    int width = 180;
    QString caption = "Home";
    QFont font;
};

struct Fixture {
    // The object name serves as the ini section, so these properties are looked up under
    // dxNavBar1.
    Component bar{"dxNavBar1"};
    Component other{"FontDialog1"};
    int windowState = 0;
    // Declared last so that it is destroyed first, before the components and the value it was
    // given access to.
    Ui::PropertiesStore store;

    explicit Fixture(const QString &file)
    {
        store.setStorageName(file);
        store.addProperties(&bar, {"Collapsed", "Width", "Caption"});
        store.addProperty(&other, "Font");
        store.addProperty("FormMain", "WindowState", [this] { return QVariant(windowState); },
                          [this](const QVariant &v) { windowState = v.toInt(); });
    }
};

TEST(PropertiesStore, StoresAndRestoresTheListedPropertiesOfEachComponent)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("FormMain_settings.ini");
    {
        // The inner scope ends this fixture before the second is built, so the restored values can
        // only come from the file.
        Fixture saved(file);
        saved.bar.collapsed = true;
        saved.bar.width = 222;
        saved.bar.caption = "Start";
        saved.other.font = QFont("DejaVu Serif", 17);
        saved.windowState = 2;
        saved.store.StoreTo();
    }
    const Sys::IniFile ini = Sys::IniFile::load(file);
    EXPECT_EQ(ini.value("dxNavBar1", "Collapsed"), "True");
    EXPECT_EQ(ini.value("FormMain", "WindowState"), "2");

    Fixture restored(file);
    restored.store.RestoreFrom();
    EXPECT_TRUE(restored.bar.collapsed);
    EXPECT_EQ(restored.bar.width, 222);
    EXPECT_EQ(restored.bar.caption, "Start");
    EXPECT_EQ(restored.other.font.pointSize(), 17);
    EXPECT_EQ(restored.windowState, 2);
}

TEST(PropertiesStore, KeysWrittenInOtherCaseAndUnreadableValuesAreHandled)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("x.ini");
    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::WriteOnly));
    // Section and key differ in case from the registered names, width holds a word, and Caption is
    // absent.
    raw.write("[DXNAVBAR1]\ncollapsed=true\nwidth=wide\n");
    raw.close();

    Fixture fixture(file);
    fixture.store.RestoreFrom();
    EXPECT_TRUE(fixture.bar.collapsed);
    EXPECT_EQ(fixture.bar.width, 180) << "a value that is not a number leaves the designed one";
    EXPECT_EQ(fixture.bar.caption, "Home") << "a missing key leaves the designed value";
}

// A store that says what its file says already leaves the file as it is; a changed value is
// written.
TEST(PropertiesStore, AFileThatSaysTheSameIsNotWrittenAgain)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("TDMEmailSettings_settings.ini");
    Fixture fixture(file);
    fixture.store.StoreTo();
    // Backdated so that a rewrite shows: two stores in a row could fall within the same second,
    // which the comparison could not tell apart.
    const QDateTime longAgo = QDateTime::currentDateTime().addDays(-3);
    {
        QFile written(file);
        // ReadWrite keeps the content, where WriteOnly alone would truncate the file and the next
        // store would find a difference.
        ASSERT_TRUE(written.open(QIODevice::ReadWrite));
        ASSERT_TRUE(written.setFileTime(longAgo, QFileDevice::FileModificationTime));
    }
    fixture.store.StoreTo();
    EXPECT_EQ(QFileInfo(file).lastModified().toSecsSinceEpoch(), longAgo.toSecsSinceEpoch());

    fixture.bar.width = 240;
    fixture.store.StoreTo();
    EXPECT_EQ(Sys::IniFile::load(file).value("dxNavBar1", "Width"), "240");
    EXPECT_NE(QFileInfo(file).lastModified().toSecsSinceEpoch(), longAgo.toSecsSinceEpoch());
}

TEST(PropertiesStore, MissingFileRestoresNothingAndAFailedWriteRaises)
{
    Fixture fixture("/nonexistent/folder/x.ini");
    // Differs from the designed 180, so a restore that reset values to their defaults would be
    // noticed.
    fixture.bar.width = 99;
    fixture.store.RestoreFrom();
    EXPECT_EQ(fixture.bar.width, 99);
    EXPECT_THROW(fixture.store.StoreTo(), VdError);
    EXPECT_FALSE(fixture.store.StoreToQuietly());
}

} // namespace

#include "PropertiesStoreTest.moc"
