#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "Settings/Store/AppSettings.h"
#include "Settings/Store/DBSettings.h"
#include "Settings/Store/FDConnectionSettings.h"
#include "Settings/SettingsFixture.h"

namespace {

// One settings class: its group and one text key, how an owner changes that key and saves, and
// the key's text as a reader takes it over (moved out of a temporary).
struct SettingsClass {
    const char *name;
    const char *group;
    const char *key;
    // Makes an instance and keeps it alive as an opaque holder.
    std::function<std::shared_ptr<void>()> make;
    // Sets the key on a holder made by make (nothing saved).
    std::function<void(void *, const QString &)> set;
    std::function<void(void *)> save;
    std::function<QString()> takeFromTemporary;
};

template <typename T>
SettingsClass settingsClass(const char *name, const char *group, const char *key, QString T::*member)
{
    return {name,
            group,
            key,
            [] { return std::static_pointer_cast<void>(std::make_shared<T>()); },
            [member](void *holder, const QString &value) { static_cast<T *>(holder)->*member = value; },
            [](void *holder) { static_cast<T *>(holder)->Save(); },
            [member] { return QString(T().*member); }};
}

const SettingsClass settingsClasses[] = {
    settingsClass<TAppSettings>("app", "App", "DefaultCompany", &TAppSettings::DefaultCompany),
    settingsClass<TDBSettings>("database behaviour", "DB", "BackupFolder", &TDBSettings::BackupFolder),
    settingsClass<TFDConnectionSettings>("data source", "DataSource", "Server", &TFDConnectionSettings::Server),
};

class SettingsReaders : public SettingsFixture {
protected:
    void TearDown() override
    {
        FreeAppSettings();
        SettingsFixture::TearDown();
    }
    QString storedKey(const SettingsClass &c) { return stored(QString::fromLatin1(c.group), QString::fromLatin1(c.key)); }
};

// Two computers on one settings store: the office stores a new value while the scale house
// reads. Whether the scale house reads through an instance that outlives the office's save,
// through a temporary whose text it takes over, or through a long-lived instance that saves
// a change of its own elsewhere, the office's value stands.
TEST_F(SettingsReaders, AReaderNeverUndoesAnotherWritersChange)
{
    for (const SettingsClass &c : settingsClasses) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.make()) << "the group exists with its defaults";
        const std::shared_ptr<void> longLived = c.make();
        countWrites();
        QString takenOver;
        {
            const std::shared_ptr<void> scaleHouse = c.make();
            {
                const std::shared_ptr<void> office = c.make();
                c.set(office.get(), QStringLiteral("North Yard"));
                c.save(office.get());
            }
            ASSERT_EQ(storedKey(c), QStringLiteral("North Yard"));
            ASSERT_EQ(writes(), 1) << "the office's key alone";
            takenOver = c.takeFromTemporary();
        }
        EXPECT_EQ(takenOver, QStringLiteral("North Yard"));
        EXPECT_EQ(storedKey(c), QStringLiteral("North Yard")) << "the readers went without writing";
        c.save(longLived.get());
        EXPECT_EQ(storedKey(c), QStringLiteral("North Yard")) << "a save of an unchanged key writes nothing";
        EXPECT_EQ(writes(), 1);
    }
}

// A change reaches the store when its owner saves, never when the instance goes away.
TEST_F(SettingsReaders, AChangeIsStoredBySaveAlone)
{
    for (const SettingsClass &c : settingsClasses) {
        SCOPED_TRACE(c.name);
        c.make();
        const QString before = storedKey(c);
        {
            const std::shared_ptr<void> dropped = c.make();
            c.set(dropped.get(), QStringLiteral("Dropped"));
        }
        EXPECT_EQ(storedKey(c), before) << "dropped unsaved";
        const std::shared_ptr<void> owner = c.make();
        c.set(owner.get(), QStringLiteral("Kept"));
        c.save(owner.get());
        EXPECT_EQ(storedKey(c), QStringLiteral("Kept"));
        EXPECT_EQ(c.takeFromTemporary(), QStringLiteral("Kept"));
    }
}

} // namespace
