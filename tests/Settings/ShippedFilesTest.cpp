#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "Settings/ShippedFiles.h"
#include "support/TestEnvironment.h"

namespace {

void writeFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST(ShippedFiles, MissingFilesAreCopiedAndSiteEditsAreKept)
{
    const QString shipped = TestEnvironment::privateHome() + QStringLiteral("/program/data");
    const QString data = TestEnvironment::privateHome() + QStringLiteral("/site-data");
    writeFile(shipped + QStringLiteral("/SQLite/app-settings.sqlite/Schema/app_settings_Create.sql"), "CREATE TABLE app_settings (x);");
    writeFile(shipped + QStringLiteral("/SQL/DMCustomer/QueryCustomer.sql"), "SELECT 1");
    QFile::setPermissions(shipped + QStringLiteral("/SQL/DMCustomer/QueryCustomer.sql"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    writeFile(data + QStringLiteral("/SQL/DMCustomer/QueryCustomer.sql"), "SELECT 2 -- edited by the site");

    EXPECT_TRUE(InstallShippedFiles(shipped, data).isEmpty());
    EXPECT_EQ(readFile(data + QStringLiteral("/SQLite/app-settings.sqlite/Schema/app_settings_Create.sql")), "CREATE TABLE app_settings (x);");
    EXPECT_EQ(readFile(data + QStringLiteral("/SQL/DMCustomer/QueryCustomer.sql")), "SELECT 2 -- edited by the site");

    QFile::remove(data + QStringLiteral("/SQL/DMCustomer/QueryCustomer.sql"));
    EXPECT_TRUE(InstallShippedFiles(shipped, data).isEmpty());
    EXPECT_EQ(readFile(data + QStringLiteral("/SQL/DMCustomer/QueryCustomer.sql")), "SELECT 1");
    EXPECT_TRUE(QFileInfo(data + QStringLiteral("/SQL/DMCustomer/QueryCustomer.sql")).permissions() & QFileDevice::WriteOwner)
        << "the site's copy is writable even when the installed file is not";
}

} // namespace
