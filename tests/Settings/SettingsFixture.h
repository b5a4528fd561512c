/*
 * Gives settings tests a prepared data folder and helpers that read and change the app_settings
 * table through a second SQLite connection named probe. The connection opens on first use and is
 * then shared by the helpers; its file lies in dataFolder, which SetUp has to fill first.
 */
#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <gtest/gtest.h>

#include "Platform/Sys/Program/CommandLine.h"
#include "support/Data/DataFolder.h"

// A test of the settings store: the data folder holds the shipped scripts, and a connection of
// the test's own looks into app-settings.sqlite behind the store's back.
class SettingsFixture : public testing::Test {
protected:
    void SetUp() override { dataFolder = PrepareTestDataFolder(); }
    void TearDown() override
    {
        closeProbe();
        Sys::ResetCommandLineArguments();
    }

    QString storeFile() const { return dataFolder + QStringLiteral("/app-settings.sqlite"); }

    QSqlDatabase probe()
    {
        // Qt keeps connections by name for the whole process, so later calls get the open one
        // back.
        if (!QSqlDatabase::contains(QStringLiteral("probe"))) {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("probe"));
            db.setDatabaseName(storeFile());
            db.open();
        }
        return QSqlDatabase::database(QStringLiteral("probe"));
    }
    void closeProbe()
    {
        if (QSqlDatabase::contains(QStringLiteral("probe"))) {
            // The temporary handle is gone at the end of this statement, before the name is
            // removed; Qt warns when a connection is removed while still in use.
            QSqlDatabase::database(QStringLiteral("probe")).close();
            QSqlDatabase::removeDatabase(QStringLiteral("probe"));
        }
    }
    void exec(const QString &sql)
    {
        QSqlQuery q(probe());
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
    }
    // The stored value of a key (exact letter case), or "<missing>".
    QString stored(const QString &group, const QString &id)
    {
        // GROUP is an SQL keyword, hence the double quotes around the column name.
        QSqlQuery q(probe());
        q.prepare(QStringLiteral("SELECT value FROM app_settings WHERE \"group\" = ? AND id = ?"));
        q.addBindValue(group);
        q.addBindValue(id);
        return q.exec() && q.next() ? q.value(0).toString() : QStringLiteral("<missing>");
    }
    // Returns -1 for a failed statement or an empty result, a value no count(*) can give.
    int scalar(const QString &sql)
    {
        QSqlQuery q(probe());
        return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
    }
    int rowsOf(const QString &group)
    {
        return scalar(QStringLiteral("SELECT count(*) FROM app_settings WHERE \"group\" = '%1'").arg(group));
    }
    // Counts the statements that change app_settings from here on.
    void countWrites()
    {
        // SQLite fires these triggers once per inserted or updated row; deletions are not counted.
        // Repeated calls keep the triggers and start again from zero.
        exec(QStringLiteral("CREATE TABLE IF NOT EXISTS writes (n INTEGER)"));
        exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS count_updates AFTER UPDATE ON app_settings BEGIN INSERT INTO writes VALUES (1); END"));
        exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS count_inserts AFTER INSERT ON app_settings BEGIN INSERT INTO writes VALUES (1); END"));
        exec(QStringLiteral("DELETE FROM writes"));
    }
    int writes() { return scalar(QStringLiteral("SELECT count(*) FROM writes")); }

    QString dataFolder;
};
